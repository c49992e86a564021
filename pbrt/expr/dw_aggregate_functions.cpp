#include "expr/dw_aggregate_functions.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "expr/dw_function_support.h"
#include "expr/dw_value_compare.h"

namespace pbrt::expr {

namespace {

enum class EAggregate { Sum, Avg, Count, Max, Min, First, Last, CumulativeSum, CumulativePercent, Percent };

// Orders DISTINCT keys of values of any kinds: value by value, by kind,
// then as compared.
struct CKeyLess {
  bool operator()(const std::vector<CDwValue>& a, const std::vector<CDwValue>& b) const {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (a[i].Kind() != b[i].Kind()) return a[i].Kind() < b[i].Kind();
      EDwOrder order = CompareDwValues(a[i], b[i]);
      if (order == EDwOrder::Less || order == EDwOrder::Greater) return order == EDwOrder::Less;
    }
    return a.size() < b.size();
  }
};

// The rows of one aggregate that DISTINCT has already seen the like of.
class CDistinctRows {
 public:
  CDistinctRows(CDwCall& call, bool distinct) : Call(call), Distinct(distinct) {}
  // repeated: row's key was seen at an earlier row. False when the key
  // cannot be evaluated.
  bool Seen(long row, bool& repeated) {
    repeated = false;
    if (!Distinct) return true;
    if (!Call.DistinctKey(row, Key)) return false;
    repeated = !SeenKeys.insert(Key).second;
    return true;
  }

 private:
  CDwCall& Call;
  bool Distinct;
  std::vector<CDwValue> Key;
  std::set<std::vector<CDwValue>, CKeyLess> SeenKeys;
};

// A sum kept as a double and, while every value fits a decimal, exactly: a
// sum of decimals is a decimal.
class CExactSum {
 public:
  void Add(const CDwValue& v) {
    Approximate += v.AsNumber();
    CDwDecimalNumber x;
    SawDecimal |= v.IsDecimal();
    Exact = Exact && DwAsDecimal(v, x) && CDwDecimalNumber::Add(Total, x, Total);
  }
  bool IsDecimal() const { return Exact && SawDecimal; }
  const CDwDecimalNumber& Decimal() const { return Total; }
  double Number() const { return Approximate; }

 private:
  double Approximate = 0;
  CDwDecimalNumber Total;
  bool Exact = true;
  bool SawDecimal = false;
};

// Sum, Avg, Count, Max or Min of argument 0 over the rows [first, last].
bool Summarize(CDwCall& call, EAggregate kind, long first, long last, bool distinct, CDwValue& out) {
  CDistinctRows seen(call, distinct);
  CExactSum sum;
  long count = 0;
  CDwValue best;
  for (long row = first; row <= last; ++row) {
    const CDwValue* v = call.ArgAt(0, row);
    bool repeated = false;
    if (!v || (!v->IsNull() && !seen.Seen(row, repeated))) return false;
    if (v->IsNull() || repeated) continue;
    if (kind == EAggregate::Max || kind == EAggregate::Min) {
      EDwOrder order = count == 0 ? EDwOrder::Less : CompareDwValues(*v, best);
      if (order == EDwOrder::Mismatch) return false;
      if (count == 0 || order == (kind == EAggregate::Max ? EDwOrder::Greater : EDwOrder::Less)) best = *v;
    } else if (kind != EAggregate::Count) {
      if (v->Kind() != EDwValueKind::Number) return false;
      sum.Add(*v);
    }
    ++count;
  }
  switch (kind) {
    case EAggregate::Count:
      out.SetNumber(static_cast<double>(count));
      return true;
    case EAggregate::Max:
    case EAggregate::Min:
      out = best;  // null when there was no value
      return true;
    default:
      if (count == 0) {
        out.SetNull();
        return true;
      }
      CDwDecimalNumber average;
      if (sum.IsDecimal() && (kind != EAggregate::Avg ||
                              CDwDecimalNumber::Divide(sum.Decimal(), CDwDecimalNumber::FromLong(count), average))) {
        out.SetDecimal(kind == EAggregate::Avg ? average : sum.Decimal());
        return true;
      }
      double value = sum.Number();
      if (kind == EAggregate::Avg) value /= static_cast<double>(count);
      out.SetNumber(value);
      return std::isfinite(value);
  }
}

// The running totals of argument 0 over the rows [first, last], and in
// memo.value their Sum.
bool RunningTotals(CDwCall& call, long first, long last, bool distinct, CDwAggregateMemo& memo) {
  CDistinctRows seen(call, distinct);
  memo.Running.assign(static_cast<std::size_t>(last - first + 1), 0.0);
  memo.ExactRunning.assign(memo.Running.size(), CDwDecimalNumber{});
  memo.FirstValue = memo.Running.size();
  CExactSum sum;
  for (long row = first; row <= last; ++row) {
    const CDwValue* v = call.ArgAt(0, row);
    bool repeated = false;
    if (!v || (!v->IsNull() && !seen.Seen(row, repeated))) return false;
    auto i = static_cast<std::size_t>(row - first);
    if (!v->IsNull() && !repeated) {
      if (v->Kind() != EDwValueKind::Number) return false;
      sum.Add(*v);
      if (memo.FirstValue == memo.Running.size()) memo.FirstValue = i;
    }
    memo.Running[i] = sum.Number();
    memo.ExactRunning[i] = sum.Decimal();
  }
  if (!std::isfinite(sum.Number())) return false;
  if (memo.FirstValue == memo.Running.size()) {
    memo.Value.SetNull();
  } else if (sum.IsDecimal()) {
    memo.Value.SetDecimal(sum.Decimal());
  } else {
    memo.Value.SetNumber(sum.Number());
  }
  if (!sum.IsDecimal()) memo.ExactRunning.clear();
  return true;
}

bool Divide(double a, double b, CDwValue& result) {
  if (b == 0) return false;
  result.SetNumber(a / b);
  return std::isfinite(a / b);
}

bool EvaluateAggregate(EAggregate kind, CDwCall& call, CDwValue& result) {
  long first = 0;
  long last = 0;
  if (!call.RangeRows(first, last)) return false;
  if (kind == EAggregate::First || kind == EAggregate::Last) {
    if (first > last) {
      result.SetNull();
      return true;
    }
    const CDwValue* v = call.ArgAt(0, kind == EAggregate::First ? first : last);
    if (!v) return false;
    result = *v;
    return true;
  }
  bool cumulative = kind == EAggregate::CumulativeSum || kind == EAggregate::CumulativePercent;
  CDwAggregateMemo& memo = call.Memo(first, last);
  if (!memo.Done) {
    bool distinct = call.Range().Distinct;
    memo.Valid = cumulative ? RunningTotals(call, first, last, distinct, memo)
                            : Summarize(call, kind == EAggregate::Percent ? EAggregate::Sum : kind, first, last,
                                        distinct, memo.Value);
    memo.Done = true;
  }
  if (!memo.Valid) return false;
  long row = call.Row();
  if (cumulative) {
    if (row < first || row > last) return false;
    auto i = static_cast<std::size_t>(row - first);
    if (i < memo.FirstValue) {
      result.SetNull();
      return true;
    }
    if (kind == EAggregate::CumulativeSum) {
      if (memo.ExactRunning.empty()) {
        result.SetNumber(memo.Running[i]);
      } else {
        result.SetDecimal(memo.ExactRunning[i]);
      }
      return true;
    }
    return Divide(memo.Running[i], memo.Value.AsNumber(), result);
  }
  if (kind == EAggregate::Percent) {
    const CDwValue* v = call.ArgAt(0, row);
    if (!v) return false;
    if (v->IsNull() || memo.Value.IsNull()) {
      result.SetNull();
      return true;
    }
    if (v->Kind() != EDwValueKind::Number) return false;
    return Divide(v->AsNumber(), memo.Value.AsNumber(), result);
  }
  result = memo.Value;
  return true;
}

// Max(a, b) and Min(a, b) of two numbers; null when either is null.
bool ScalarExtreme(bool max, CDwCall& call, CDwValue& result) {
  if (call.Range().Kind != EDwRangeKind::None) return false;
  const CDwValue* a = call.Arg(0);
  if (!a) return false;
  EDwValueKind kindA = a->Kind();
  double x = a->AsNumber();
  const CDwValue* b = call.Arg(1);
  if (!b) return false;
  if (kindA == EDwValueKind::Null || b->IsNull()) {
    result.SetNull();
    return true;
  }
  if (kindA != EDwValueKind::Number || b->Kind() != EDwValueKind::Number) return false;
  double y = b->AsNumber();
  result.SetNumber(max ? (x >= y ? x : y) : (x <= y ? x : y));
  return true;
}

// Large(returnexp, sortexp, n) and Small(...): returnexp at the row whose
// sortexp is the nth largest (smallest) over the range; rows whose sortexp is
// null take no place, and equal ones keep their row order. Null past the last
// place.
bool EvaluateRanked(bool large, CDwCall& call, CDwValue& result) {
  long first = 0;
  long last = 0;
  if (!call.RangeRows(first, last)) return false;
  const CDwValue* n = call.Arg(2);
  if (!n) return false;
  if (n->IsNull()) {
    result.SetNull();
    return true;
  }
  long long place = 0;
  if (n->Kind() != EDwValueKind::Number || !DwWholeNumber(n->AsNumber(), place) || place < 1) return false;
  CDwAggregateMemo& memo = call.Memo(first, last);
  if (!memo.Done) {
    memo.Done = true;
    memo.Valid = false;
    std::vector<CDwValue> keys;
    std::vector<long> rows;
    CDistinctRows seen(call, call.Range().Distinct);
    for (long row = first; row <= last; ++row) {
      const CDwValue* v = call.ArgAt(1, row);
      bool repeated = false;
      if (!v || (!v->IsNull() && !seen.Seen(row, repeated))) return false;
      if (v->IsNull() || repeated) continue;
      keys.push_back(*v);
      rows.push_back(row);
    }
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    bool comparable = true;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      EDwOrder o = CompareDwValues(keys[a], keys[b]);
      if (o == EDwOrder::Mismatch) comparable = false;
      return o == (large ? EDwOrder::Greater : EDwOrder::Less);
    });
    if (!comparable) return false;
    memo.Ranked.clear();
    for (std::size_t i : order) memo.Ranked.push_back(rows[i]);
    memo.Valid = true;
  }
  if (!memo.Valid) return false;
  if (place > static_cast<long long>(memo.Ranked.size())) {
    result.SetNull();
    return true;
  }
  const CDwValue* v = call.ArgAt(0, memo.Ranked[static_cast<std::size_t>(place - 1)]);
  if (!v) return false;
  result = *v;
  return true;
}

}  // namespace

CDwSignature DwAggregateSignature(int maxArgs, const char* params, char result) {
  CDwSignature signature;
  signature.MinArgs = 1;
  signature.MaxArgs = maxArgs;
  signature.Params = params;
  signature.Result = result;
  signature.TakesRange = true;
  return signature;
}

bool EvaluateDwNumberAggregate(CDwCall& call, FDwNumberReduce reduce, CDwValue& result) {
  long first = 0;
  long last = 0;
  if (!call.RangeRows(first, last)) return false;
  CDwAggregateMemo& memo = call.Memo(first, last);
  if (!memo.Done) {
    memo.Done = true;
    memo.Valid = false;
    CDistinctRows seen(call, call.Range().Distinct);
    std::vector<double> values;
    for (long row = first; row <= last; ++row) {
      const CDwValue* v = call.ArgAt(0, row);
      bool repeated = false;
      if (!v || (!v->IsNull() && !seen.Seen(row, repeated))) return false;
      if (v->IsNull() || repeated) continue;
      if (v->Kind() != EDwValueKind::Number) return false;
      values.push_back(v->AsNumber());
    }
    if (values.empty()) {
      memo.Value.SetNull();
    } else if (!reduce(values, memo.Value)) {
      return false;
    }
    memo.Valid = true;
  }
  if (!memo.Valid) return false;
  result = memo.Value;
  return true;
}

void RegisterDwAggregateFunctions(CDwFunctionRegistry& registry) {
  static const struct {
    const char* Name;
    EAggregate Kind;
    const char* Params;
    char Result;
  } kAggregates[] = {
      {"sum", EAggregate::Sum, "n", 'n'},
      {"avg", EAggregate::Avg, "n", 'n'},
      {"count", EAggregate::Count, "*", 'n'},
      {"first", EAggregate::First, "*", '*'},
      {"last", EAggregate::Last, "*", '*'},
      {"cumulativesum", EAggregate::CumulativeSum, "n", 'n'},
      {"cumulativepercent", EAggregate::CumulativePercent, "n", 'n'},
      {"percent", EAggregate::Percent, "n", 'n'},
  };
  for (const auto& a : kAggregates) {
    EAggregate kind = a.Kind;
    registry.Register(a.Name, DwAggregateSignature(1, a.Params, a.Result),
                      [kind](CDwCall& call, CDwValue& result) { return EvaluateAggregate(kind, call, result); });
  }
  for (bool max : {true, false}) {
    EAggregate kind = max ? EAggregate::Max : EAggregate::Min;
    registry.Register(
        max ? "max" : "min", DwAggregateSignature(2, "n", '*'), [max, kind](CDwCall& call, CDwValue& result) {
          return call.ArgCount() == 2 ? ScalarExtreme(max, call, result) : EvaluateAggregate(kind, call, result);
        });
  }
  for (bool large : {true, false}) {
    CDwSignature signature = DwAggregateSignature(3, "**n", '*');
    signature.MinArgs = 3;
    registry.Register(large ? "large" : "small", signature,
                      [large](CDwCall& call, CDwValue& result) { return EvaluateRanked(large, call, result); });
  }
  RegisterDwStatisticFunctions(registry);
}

}  // namespace pbrt::expr
