#include "expr/dw_aggregate_functions.h"

#include <cmath>
#include <set>

#include "expr/dw_value_compare.h"

namespace pbrt::expr {

namespace {

enum class EAggregate { Sum, Avg, Count, Max, Min, First, Last, CumulativeSum, CumulativePercent, Percent };

// Orders values of any kinds, for DISTINCT: by kind, then as compared.
struct CValueLess {
  bool operator()(const CDwValue& a, const CDwValue& b) const {
    if (a.Kind() != b.Kind()) return a.Kind() < b.Kind();
    return CompareDwValues(a, b) == EDwOrder::Less;
  }
};

// Sum, Avg, Count, Max or Min of argument 0 over the rows [first, last].
bool Summarize(CDwCall& call, EAggregate kind, long first, long last, bool distinct, CDwValue& out) {
  std::set<CDwValue, CValueLess> seen;
  double sum = 0;
  long count = 0;
  CDwValue best;
  for (long row = first; row <= last; ++row) {
    const CDwValue* v = call.ArgAt(0, row);
    if (!v) return false;
    if (v->IsNull() || (distinct && !seen.insert(*v).second)) continue;
    if (kind == EAggregate::Max || kind == EAggregate::Min) {
      EDwOrder order = count == 0 ? EDwOrder::Less : CompareDwValues(*v, best);
      if (order == EDwOrder::Mismatch) return false;
      if (count == 0 || order == (kind == EAggregate::Max ? EDwOrder::Greater : EDwOrder::Less)) best = *v;
    } else if (kind != EAggregate::Count) {
      if (v->Kind() != EDwValueKind::Number) return false;
      sum += v->AsNumber();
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
      if (kind == EAggregate::Avg) sum /= static_cast<double>(count);
      out.SetNumber(sum);
      return std::isfinite(sum);
  }
}

// The running totals of argument 0 over the rows [first, last], and in
// memo.value their Sum.
bool RunningTotals(CDwCall& call, long first, long last, bool distinct, CDwAggregateMemo& memo) {
  std::set<CDwValue, CValueLess> seen;
  memo.running.assign(static_cast<std::size_t>(last - first + 1), 0.0);
  memo.first_value = memo.running.size();
  double sum = 0;
  for (long row = first; row <= last; ++row) {
    const CDwValue* v = call.ArgAt(0, row);
    if (!v) return false;
    auto i = static_cast<std::size_t>(row - first);
    if (!v->IsNull() && (!distinct || seen.insert(*v).second)) {
      if (v->Kind() != EDwValueKind::Number) return false;
      sum += v->AsNumber();
      if (memo.first_value == memo.running.size()) memo.first_value = i;
    }
    memo.running[i] = sum;
  }
  if (!std::isfinite(sum)) return false;
  if (memo.first_value == memo.running.size()) {
    memo.value.SetNull();
  } else {
    memo.value.SetNumber(sum);
  }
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
  if (!memo.done) {
    bool distinct = call.Range().distinct;
    memo.valid = cumulative ? RunningTotals(call, first, last, distinct, memo)
                            : Summarize(call, kind == EAggregate::Percent ? EAggregate::Sum : kind, first, last,
                                        distinct, memo.value);
    memo.done = true;
  }
  if (!memo.valid) return false;
  long row = call.Row();
  if (cumulative) {
    if (row < first || row > last) return false;
    auto i = static_cast<std::size_t>(row - first);
    if (i < memo.first_value) {
      result.SetNull();
      return true;
    }
    if (kind == EAggregate::CumulativeSum) {
      result.SetNumber(memo.running[i]);
      return true;
    }
    return Divide(memo.running[i], memo.value.AsNumber(), result);
  }
  if (kind == EAggregate::Percent) {
    const CDwValue* v = call.ArgAt(0, row);
    if (!v) return false;
    if (v->IsNull() || memo.value.IsNull()) {
      result.SetNull();
      return true;
    }
    if (v->Kind() != EDwValueKind::Number) return false;
    return Divide(v->AsNumber(), memo.value.AsNumber(), result);
  }
  result = memo.value;
  return true;
}

// Max(a, b) and Min(a, b) of two numbers; null when either is null.
bool ScalarExtreme(bool max, CDwCall& call, CDwValue& result) {
  if (call.Range().kind != EDwRangeKind::None) return false;
  const CDwValue* a = call.Arg(0);
  if (!a) return false;
  EDwValueKind kind_a = a->Kind();
  double x = a->AsNumber();
  const CDwValue* b = call.Arg(1);
  if (!b) return false;
  if (kind_a == EDwValueKind::Null || b->IsNull()) {
    result.SetNull();
    return true;
  }
  if (kind_a != EDwValueKind::Number || b->Kind() != EDwValueKind::Number) return false;
  double y = b->AsNumber();
  result.SetNumber(max ? (x >= y ? x : y) : (x <= y ? x : y));
  return true;
}

}  // namespace

void RegisterDwAggregateFunctions(CDwFunctionRegistry& registry) {
  static const struct {
    const char* name;
    EAggregate kind;
    const char* params;
    char result;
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
    CDwSignature signature;
    signature.min_args = 1;
    signature.max_args = 1;
    signature.params = a.params;
    signature.result = a.result;
    signature.takes_range = true;
    EAggregate kind = a.kind;
    registry.Register(a.name, signature,
                      [kind](CDwCall& call, CDwValue& result) { return EvaluateAggregate(kind, call, result); });
  }
  for (bool max : {true, false}) {
    CDwSignature signature;
    signature.min_args = 1;
    signature.max_args = 2;
    signature.params = "n";
    signature.result = '*';
    signature.takes_range = true;
    EAggregate kind = max ? EAggregate::Max : EAggregate::Min;
    registry.Register(max ? "max" : "min", signature, [max, kind](CDwCall& call, CDwValue& result) {
      return call.ArgCount() == 2 ? ScalarExtreme(max, call, result) : EvaluateAggregate(kind, call, result);
    });
  }
}

}  // namespace pbrt::expr
