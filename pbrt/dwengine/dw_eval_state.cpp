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
#include "dwsyntax/dw_text.h"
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
  expr::CDwExpression Expression;
  expr::CDwEvaluator Evaluator;
  bool Ready = false;  // compiled and bound
  bool Busy = false;   // being evaluated (a computed field that reaches itself finds it so)
};

}  // namespace

struct CDwEvalState::CImpl {
  std::recursive_mutex Mutex;
  const CDwDataWindow* CachedDw = nullptr;
  unsigned long CachedGeneration = 0;
  int Depth = 0;  // evaluations under way, nested through computed fields
  std::unique_ptr<CDwItemSource> Items;
  std::unique_ptr<CEngineContext> Context;
  bool GroupBreaksBuilt = false;
  CDwGroupBreaks GroupBreaks;
  bool CrosstabBuilt = false;
  std::shared_ptr<const CDwCrosstabView> Crosstab;
  std::unordered_map<std::string, std::unique_ptr<CEntry>> Entries;  // by default group and text

  // Drops what was kept for other rows or another DataWindow; never what an
  // evaluation under way uses (nothing changes during one).
  void Refresh(const CDwDataWindow& forDw, unsigned long forGeneration, CDwEvalState& state) {
    if (CachedDw == &forDw && CachedGeneration == forGeneration) return;
    if (Depth > 0) return;
    Entries.clear();
    GroupBreaksBuilt = false;
    CrosstabBuilt = false;
    Crosstab.reset();
    CachedGeneration = forGeneration;
    if (CachedDw != &forDw) {
      Context.reset();
      Items = std::make_unique<CDwItemSource>(forDw);
      Context = std::make_unique<CEngineContext>(forDw, state);
      CachedDw = &forDw;
    }
  }

  const CDwGroupBreaks& Breaks(const CDwDataWindow& forDw, unsigned long forGeneration, CDwEvalState& state) {
    Refresh(forDw, forGeneration, state);
    if (!GroupBreaksBuilt) {
      GroupBreaks.Build(forDw);
      GroupBreaksBuilt = true;
    }
    return GroupBreaks;
  }

  void DropIdle() {
    for (auto it = Entries.begin(); it != Entries.end();) {
      it = it->second->Busy ? std::next(it) : Entries.erase(it);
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

bool CDwEvalState::Evaluate(const CDwDataWindow& dw, std::string_view text, int defaultGroup, long row,
                            expr::CDwValue& out) {
  try {
    std::lock_guard<std::recursive_mutex> lock(Impl->Mutex);
    CImpl& impl = *Impl;
    impl.Refresh(dw, Generation, *this);
    std::string key = std::to_string(defaultGroup);
    key += '|';
    key.append(text);
    auto found = impl.Entries.find(key);
    if (found == impl.Entries.end()) {
      if (impl.Entries.size() >= kMaxExpressions) impl.DropIdle();
      auto entry = std::make_unique<CEntry>();
      entry->Ready = CompileDwExpression(text, entry->Expression) &&
                     entry->Evaluator.Bind(entry->Expression, *impl.Items, nullptr);
      entry->Evaluator.SetContext(impl.Context.get());
      entry->Evaluator.SetDefaultGroup(defaultGroup);
      found = impl.Entries.emplace(std::move(key), std::move(entry)).first;
    }
    CEntry& entry = *found->second;
    if (!entry.Ready || entry.Busy) return false;
    struct CBusy {
      CEntry& Entry;
      int& Depth;
      CBusy(CEntry& e, int& d) : Entry(e), Depth(d) {
        Entry.Busy = true;
        ++Depth;
      }
      ~CBusy() {
        Entry.Busy = false;
        --Depth;
      }
    } busy(entry, impl.Depth);
    const expr::CDwValue* value = entry.Evaluator.Evaluate(row);
    if (value == nullptr) return false;
    out = *value;
    return true;
  } catch (...) {
    return false;  // out of memory: the expression cannot be evaluated
  }
}

bool CDwEvalState::GroupRows(const CDwDataWindow& dw, int level, long row, long& first, long& last) {
  try {
    std::lock_guard<std::recursive_mutex> lock(Impl->Mutex);
    return Impl->Breaks(dw, Generation, *this).Rows(level, row, first, last);
  } catch (...) {
    return false;
  }
}

long CDwEvalState::NextGroupBreak(const CDwDataWindow& dw, int level, long row) {
  try {
    std::lock_guard<std::recursive_mutex> lock(Impl->Mutex);
    return Impl->Breaks(dw, Generation, *this).NextBreak(level, row);
  } catch (...) {
    return -1;
  }
}

std::shared_ptr<const CDwCrosstabView> CDwEvalState::CrosstabView(const CDwDataWindow& dw) {
  try {
    std::lock_guard<std::recursive_mutex> lock(Impl->Mutex);
    CImpl& impl = *Impl;
    impl.Refresh(dw, Generation, *this);
    if (!impl.CrosstabBuilt) {
      impl.Crosstab = MakeDwCrosstabView(dw);
      impl.CrosstabBuilt = true;
    }
    return impl.Crosstab;
  } catch (...) {
    return nullptr;
  }
}

int DwComputeGroupLevel(const dwsyntax::CDwObject& compute) {
  std::string band = dwsyntax::ToLowerAscii(compute.Band());
  std::size_t digits = 0;
  if (dwsyntax::StartsWith(band, "header.")) {
    digits = 7;
  } else if (dwsyntax::StartsWith(band, "trailer.")) {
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
