#include "dwengine/dw_graph.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>

#include "dwengine/dw_expressions.h"
#include "dwengine/dw_units.h"
#include "dwsyntax/dw_text.h"

namespace pbrt::dwengine {
namespace {

using dwsyntax::EqualsNoCase;

enum class EReduce { None, Sum, Count, Avg, Min, Max, First, Last };

// What the values expression asks: the per-row expression and how the rows
// of one category and series become one value.
struct CValuesPlan {
  std::string RowExpression;
  EReduce Reduce = EReduce::None;
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// "sum(amount for graph)" -> amount, Sum. Quotes and nested parentheses are
// skipped so that "for graph" is found only at the call's own level.
CValuesPlan PlanValues(std::string_view values) {
  CValuesPlan plan;
  plan.RowExpression = std::string(Trim(values));
  std::string_view text = Trim(values);
  size_t open = text.find('(');
  if (open == std::string_view::npos || text.back() != ')') return plan;
  std::string_view function = Trim(text.substr(0, open));
  static const std::pair<const char*, EReduce> kFunctions[] = {
      {"sum", EReduce::Sum}, {"count", EReduce::Count}, {"avg", EReduce::Avg},  {"min", EReduce::Min},
      {"max", EReduce::Max}, {"first", EReduce::First}, {"last", EReduce::Last}};
  EReduce reduce = EReduce::None;
  for (const auto& entry : kFunctions) {
    if (EqualsNoCase(function, entry.first)) reduce = entry.second;
  }
  if (reduce == EReduce::None) return plan;
  std::string_view inside = text.substr(open + 1, text.size() - open - 2);
  int depth = 0;
  char quote = 0;
  size_t forAt = std::string_view::npos;
  for (size_t i = 0; i < inside.size(); ++i) {
    char c = inside[i];
    if (quote != 0) {
      if (c == '~' && i + 1 < inside.size()) {
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth < 0) return plan;  // "sum(a) + (b)": not one call
    } else if (depth == 0 && i > 0 && std::isspace(static_cast<unsigned char>(inside[i - 1])) &&
               EqualsNoCase(inside.substr(i, 3), "for") && i + 3 < inside.size() &&
               std::isspace(static_cast<unsigned char>(inside[i + 3]))) {
      forAt = i;
    }
  }
  if (forAt == std::string_view::npos) return plan;
  std::string_view range = Trim(inside.substr(forAt + 3));
  if (!EqualsNoCase(range, "graph")) return plan;
  plan.RowExpression = std::string(Trim(inside.substr(0, forAt)));
  plan.Reduce = reduce;
  return plan;
}

// The leading decimal integer of an attribute ("1600~tif(...)" gives 1600).
long LeadingNumber(std::string_view text, long fallback = 0) {
  text = Trim(text);
  if (text.empty()) return fallback;
  char* end = nullptr;
  std::string copy(text);
  long value = std::strtol(copy.c_str(), &end, 10);
  return end == copy.c_str() ? fallback : value;
}

double LeadingDouble(std::string_view text) {
  std::string copy(Trim(text));
  return std::strtod(copy.c_str(), nullptr);
}

std::string ValueAsLabel(const expr::CDwValue& value) { return value.IsNull() ? std::string() : DwValueText(value); }

size_t IndexOf(std::vector<std::string>& names, const std::string& name) {
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return static_cast<size_t>(it - names.begin());
  names.push_back(name);
  return names.size() - 1;
}

struct CAccumulator {
  double Value = 0;
  long Count = 0;  // rows that gave a value
};

void Accumulate(CAccumulator& acc, EReduce reduce, double value) {
  switch (reduce) {
    case EReduce::Sum:
    case EReduce::Avg:
      acc.Value += value;
      break;
    case EReduce::Min:
      acc.Value = acc.Count == 0 ? value : std::min(acc.Value, value);
      break;
    case EReduce::Max:
      acc.Value = acc.Count == 0 ? value : std::max(acc.Value, value);
      break;
    case EReduce::First:
      if (acc.Count == 0) acc.Value = value;
      break;
    case EReduce::Count:
      break;
    case EReduce::None:
    case EReduce::Last:
      acc.Value = value;
      break;
  }
  ++acc.Count;
}

double Reduced(const CAccumulator& acc, EReduce reduce) {
  if (reduce == EReduce::Count) return static_cast<double>(acc.Count);
  if (reduce == EReduce::Avg) return acc.Value / static_cast<double>(acc.Count);
  return acc.Value;
}

void ReadLooks(const dwsyntax::CDwModel& model, const dwsyntax::CDwAttributes& a, CDwGraph& out) {
  out.Type = static_cast<int>(LeadingNumber(a.Text("graphtype"), kGraphColumn));
  if (out.Type < kGraphArea || out.Type > kGraphPie3D) out.Type = kGraphColumn;
  out.Title = std::string(a.Text("title"));
  out.CategoryLabel = std::string(a.Text("category.label"));
  out.ValuesLabel = std::string(a.Text("values.label"));
  out.SeriesLabel = std::string(a.Text("series.label"));
  if (out.CategoryLabel == "(None)") out.CategoryLabel.clear();
  if (out.ValuesLabel == "(None)") out.ValuesLabel.clear();
  if (out.SeriesLabel == "(None)") out.SeriesLabel.clear();
  out.Legend = static_cast<int>(LeadingNumber(a.Text("legend"), kLegendNone));
  if (out.Legend < kLegendNone || out.Legend > kLegendBottom) out.Legend = kLegendNone;
  out.ValueFormat = std::string(a.Text("values.dispattr.format"));
  std::string_view face = a.Text("title.dispattr.font.face");
  if (!face.empty()) out.FontFace = std::string(face);
  out.BackColor = ResolveDwColor(LeadingNumber(a.Text("backcolor"), 1073741824));
  out.TextColor = ResolveDwColor(LeadingNumber(a.Text("color"), 33554432));
  out.TitleColor = ResolveDwColor(LeadingNumber(a.Text("title.dispattr.textcolor"), 33554432));
  out.Border = static_cast<int>(LeadingNumber(a.Text("border")));
  out.AutoScale = LeadingNumber(a.Text("values.autoscale"), 1) != 0;
  out.MinimumValue = LeadingDouble(a.Text("values.minimumvalue"));
  out.MaximumValue = LeadingDouble(a.Text("values.maximumvalue"));
  int units = static_cast<int>(LeadingNumber(model.DataWindow.Text("units")));
  out.Width = std::max(0, DwUnitsToPixels(LeadingNumber(a.Text("width")), units, true));
  out.Height = std::max(0, DwUnitsToPixels(LeadingNumber(a.Text("height")), units, false));
}

void ReadData(const CDwDataWindow& dw, const dwsyntax::CDwAttributes& a, long row, CDwGraph& out) {
  long first = 1, last = dw.RowCount();
  long range = LeadingNumber(a.Text("range"));
  if (range > 0 && !dw.EvalState().GroupRows(dw, static_cast<int>(range), row, first, last)) return;
  std::string category(Trim(a.Text("category")));
  std::string series(Trim(a.Text("series")));
  CValuesPlan values = PlanValues(a.Text("values"));
  if (category.empty() || values.RowExpression.empty()) return;

  std::vector<std::string> seriesNames;
  std::map<std::pair<size_t, size_t>, CAccumulator> cells;  // (series, category)
  for (long r = first; r <= last; ++r) {
    expr::CDwValue value;
    if (!EvaluateDwExpression(dw, category, r, value)) continue;
    size_t c = IndexOf(out.Categories, ValueAsLabel(value));
    if (c == out.CategoryNumbers.size()) {
      out.CategoryNumbers.push_back(value.Kind() == expr::EDwValueKind::Number ? value.AsNumber()
                                                                               : LeadingDouble(ValueAsLabel(value)));
    }
    std::string seriesName = out.ValuesLabel;
    if (!series.empty()) {
      if (!EvaluateDwExpression(dw, series, r, value)) continue;
      seriesName = ValueAsLabel(value);
    }
    size_t s = IndexOf(seriesNames, seriesName);
    if (!EvaluateDwExpression(dw, values.RowExpression, r, value) || value.IsNull()) continue;
    double number = value.Kind() == expr::EDwValueKind::Number ? value.AsNumber() : 0;
    if (values.Reduce != EReduce::Count && value.Kind() != expr::EDwValueKind::Number) continue;
    Accumulate(cells[{s, c}], values.Reduce, number);
  }
  for (const std::string& name : seriesNames) {
    CDwGraphSeries entry;
    entry.Name = name;
    entry.Values.assign(out.Categories.size(), 0);
    entry.HasValue.assign(out.Categories.size(), false);
    out.Series.push_back(std::move(entry));
  }
  for (const auto& cell : cells) {
    CDwGraphSeries& entry = out.Series[cell.first.first];
    entry.Values[cell.first.second] = Reduced(cell.second, values.Reduce);
    entry.HasValue[cell.first.second] = true;
  }
}

}  // namespace

bool CDwGraph::IsBar() const { return Type >= kGraphBar && Type <= kGraphBarStacked3DObj; }

bool CDwGraph::IsStacked() const {
  return Type == kGraphBarStacked || Type == kGraphBarStacked3DObj || Type == kGraphColumnStacked ||
         Type == kGraphColumnStacked3DObj;
}

bool CDwGraph::Is3D() const {
  switch (Type) {
    case kGraphBar3D:
    case kGraphBar3DObj:
    case kGraphBarStacked3DObj:
    case kGraphColumn3D:
    case kGraphColumn3DObj:
    case kGraphColumnStacked3DObj:
    case kGraphArea3D:
    case kGraphLine3D:
    case kGraphPie3D:
      return true;
    default:
      return false;
  }
}

bool IsDwGraphObject(const dwsyntax::CDwObject& object) { return EqualsNoCase(object.Type, "graph"); }

bool ReadDwGraph(const CDwDataWindow& dw, const dwsyntax::CDwObject& object, long row, CDwGraph& out) {
  if (!IsDwGraphObject(object)) return false;
  out = CDwGraph();
  ReadLooks(dw.Model(), object.Attributes, out);
  ReadData(dw, object.Attributes, row, out);
  return true;
}

std::uint32_t ResolveDwColor(long color) {
  switch (color) {
    case 536870912:   // transparent
    case 1073741824:  // window background
      return 0xFFFFFF;
    case 33554432:  // window text
      return 0;
    case 67108864:  // button face
      return GetSysColor(COLOR_BTNFACE);
    default:
      break;
  }
  if (color >= 134217728 && color < 134217728 + 64) return GetSysColor(static_cast<int>(color - 134217728));
  return static_cast<std::uint32_t>(color) & 0xFFFFFF;
}

}  // namespace pbrt::dwengine
