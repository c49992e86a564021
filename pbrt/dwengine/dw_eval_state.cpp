#include "dwengine/dw_eval_state.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

#include "dwengine/dw_code_table.h"
#include "dwengine/dw_crosstab.h"
#include "dwengine/dw_data_window.h"
#include "dwengine/dw_describe.h"
#include "dwengine/dw_display_value.h"
#include "dwengine/dw_expressions.h"
#include "dwengine/dw_group_breaks.h"
#include "dwengine/dw_item_source.h"
#include "expr/dw_evaluator.h"

namespace pbrt::dwengine {
namespace {

// Expression texts kept per DataWindow; past it the idle ones are dropped.
constexpr std::size_t kMaxExpressions = 512;

// What the row-context functions and the aggregates ask of the DataWindow.
// The stand-in has no cursor: the current row is the first.
class CEngineContext : public expr::IDwEvalContext {
 public:
  CEngineContext(const CDwDataWindow& dw, CDwEvalState& state) : Dw(dw), State(state) {}

  long CurrentRow() const override { return Dw.RowCount() > 0 ? 1 : 0; }

  bool RowHeight(long row, double& height) const override {
    int band = Dw.Model().FindBand("detail");
    if (row < 1 || row > Dw.RowCount() || band < 0) return false;
    std::string text(Dw.Model().Bands[band].Attributes.Text("height", "0"));
    height = std::strtod(text.c_str(), nullptr);
    return true;
  }

  bool LookUpDisplay(int column, long row, std::string& text) const override {
    return LookUpDwDisplay(Dw, column, row, text);
  }

  bool Describe(std::string_view request, std::string& answer) const override {
    answer = DescribeDw(Dw, request);
    return true;
  }

  bool GroupRows(int level, long row, long& first, long& last) const override {
    return State.GroupRows(Dw, level, row, first, last);
  }

  int CurrentColumn() const override { return DwFocusColumn(Dw.Model()); }

  bool DateText(const expr::CDwValue& value, std::string& text) const override {
    text = DwValueTextWithoutFormat(value);
    return true;
  }

 private:
  const CDwDataWindow& Dw;
  CDwEvalState& State;
};

struct CEntry {
  expr::CDwExpression expression;
  expr::CDwEvaluator evaluator;
  bool ready = false;  // compiled and bound
  bool busy = false;   // being evaluated (a computed field that reaches itself finds it so)
};

}  // namespace

struct CDwEvalState::CImpl {
  std::recursive_mutex mutex;
  const CDwDataWindow* dw = nullptr;
  unsigned long generation = 0;
  int depth = 0;  // evaluations under way, nested through computed fields
  std::unique_ptr<CDwItemSource> items;
  std::unique_ptr<CEngineContext> context;
  bool breaks_built = false;
  CDwGroupBreaks breaks;
  bool crosstab_built = false;
  std::shared_ptr<const CDwCrosstabView> crosstab;
  std::unordered_map<std::string, std::unique_ptr<CEntry>> entries;  // by default group and text

  // Drops what was kept for other rows or another DataWindow; never what an
  // evaluation under way uses (nothing changes during one).
  void Refresh(const CDwDataWindow& for_dw, unsigned long for_generation, CDwEvalState& state) {
    if (dw == &for_dw && generation == for_generation) return;
    if (depth > 0) return;
    entries.clear();
    breaks_built = false;
    crosstab_built = false;
    crosstab.reset();
    generation = for_generation;
    if (dw != &for_dw) {
      context.reset();
      items = std::make_unique<CDwItemSource>(for_dw);
      context = std::make_unique<CEngineContext>(for_dw, state);
      dw = &for_dw;
    }
  }

  const CDwGroupBreaks& Breaks(const CDwDataWindow& for_dw, unsigned long for_generation, CDwEvalState& state) {
    Refresh(for_dw, for_generation, state);
    if (!breaks_built) {
      breaks.Build(for_dw);
      breaks_built = true;
    }
    return breaks;
  }

  void DropIdle() {
    for (auto it = entries.begin(); it != entries.end();) {
      it = it->second->busy ? std::next(it) : entries.erase(it);
    }
  }
};

CDwEvalState::CDwEvalState() : Impl(std::make_unique<CImpl>()) {}

CDwEvalState::~CDwEvalState() = default;

CDwEvalState::CDwEvalState(const CDwEvalState&) : Impl(std::make_unique<CImpl>()) {}

CDwEvalState& CDwEvalState::operator=(const CDwEvalState& other) {
  if (this != &other) {
    Impl = std::make_unique<CImpl>();
    Forget();
  }
  return *this;
}

bool CDwEvalState::Evaluate(const CDwDataWindow& dw, std::string_view text, int default_group, long row,
                            expr::CDwValue& out) {
  try {
    std::lock_guard<std::recursive_mutex> lock(Impl->mutex);
    CImpl& impl = *Impl;
    impl.Refresh(dw, Generation, *this);
    std::string key = std::to_string(default_group);
    key += '|';
    key.append(text);
    auto found = impl.entries.find(key);
    if (found == impl.entries.end()) {
      if (impl.entries.size() >= kMaxExpressions) impl.DropIdle();
      auto entry = std::make_unique<CEntry>();
      entry->ready = CompileDwExpression(text, entry->expression) &&
                     entry->evaluator.Bind(entry->expression, *impl.items, nullptr);
      entry->evaluator.SetContext(impl.context.get());
      entry->evaluator.SetDefaultGroup(default_group);
      found = impl.entries.emplace(std::move(key), std::move(entry)).first;
    }
    CEntry& entry = *found->second;
    if (!entry.ready || entry.busy) return false;
    struct CBusy {
      CEntry& entry;
      int& depth;
      CBusy(CEntry& e, int& d) : entry(e), depth(d) {
        entry.busy = true;
        ++depth;
      }
      ~CBusy() {
        entry.busy = false;
        --depth;
      }
    } busy(entry, impl.depth);
    const expr::CDwValue* value = entry.evaluator.Evaluate(row);
    if (value == nullptr) return false;
    out = *value;
    return true;
  } catch (...) {
    return false;  // out of memory: the expression cannot be evaluated
  }
}

bool CDwEvalState::GroupRows(const CDwDataWindow& dw, int level, long row, long& first, long& last) {
  try {
    std::lock_guard<std::recursive_mutex> lock(Impl->mutex);
    return Impl->Breaks(dw, Generation, *this).Rows(level, row, first, last);
  } catch (...) {
    return false;
  }
}

long CDwEvalState::NextGroupBreak(const CDwDataWindow& dw, int level, long row) {
  try {
    std::lock_guard<std::recursive_mutex> lock(Impl->mutex);
    return Impl->Breaks(dw, Generation, *this).NextBreak(level, row);
  } catch (...) {
    return -1;
  }
}

std::shared_ptr<const CDwCrosstabView> CDwEvalState::CrosstabView(const CDwDataWindow& dw) {
  try {
    std::lock_guard<std::recursive_mutex> lock(Impl->mutex);
    CImpl& impl = *Impl;
    impl.Refresh(dw, Generation, *this);
    if (!impl.crosstab_built) {
      impl.crosstab = MakeDwCrosstabView(dw);
      impl.crosstab_built = true;
    }
    return impl.crosstab;
  } catch (...) {
    return nullptr;
  }
}

int DwComputeGroupLevel(const dwsyntax::CDwObject& compute) {
  std::string band = dwsyntax::ToLowerAscii(compute.Band());
  std::size_t digits = 0;
  if (band.compare(0, 7, "header.") == 0) {
    digits = 7;
  } else if (band.compare(0, 8, "trailer.") == 0) {
    digits = 8;
  } else {
    return 0;
  }
  if (digits == band.size() || band.size() - digits > 4) return 0;
  int level = 0;
  for (std::size_t i = digits; i < band.size(); ++i) {
    if (band[i] < '0' || band[i] > '9') return 0;
    level = level * 10 + (band[i] - '0');
  }
  return level;
}

bool EvaluateDwCompute(const CDwDataWindow& dw, const dwsyntax::CDwObject& compute, long row, expr::CDwValue& out) {
  return dw.EvalState().Evaluate(dw, compute.Attributes.Text("expression"), DwComputeGroupLevel(compute), row, out);
}

}  // namespace pbrt::dwengine
