// Median, Mode, StDev, StDevP, Var and VarP: aggregates over the numbers of
// their range that are not null, as Sum takes them ("median(x for group 1)").
// None gives null; StDev and Var, which estimate from a sample, give null
// for a single value. Mode is the value that occurs most often, the
// smallest of those that occur equally often.
#include <algorithm>
#include <cmath>

#include "expr/dw_aggregate_functions.h"

namespace pbrt::expr {

namespace {

bool Median(std::vector<double>& values, CDwValue& result) {
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  result.SetNumber(values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2);
  return true;
}

bool Mode(std::vector<double>& values, CDwValue& result) {
  std::sort(values.begin(), values.end());
  double best = values[0];
  std::size_t bestCount = 0;
  for (std::size_t i = 0; i < values.size();) {
    std::size_t j = i;
    while (j < values.size() && values[j] == values[i]) ++j;
    if (j - i > bestCount) {
      best = values[i];
      bestCount = j - i;
    }
    i = j;
  }
  result.SetNumber(best);
  return true;
}

// The sum of squared distances from the mean over the count less `less`.
bool Variance(const std::vector<double>& values, std::size_t less, bool root, CDwValue& result) {
  if (values.size() <= less) {
    result.SetNull();
    return true;
  }
  double mean = 0;
  for (double v : values) mean += v;
  mean /= static_cast<double>(values.size());
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  double variance = squares / static_cast<double>(values.size() - less);
  double value = root ? std::sqrt(variance) : variance;
  result.SetNumber(value);
  return std::isfinite(value);
}

}  // namespace

void RegisterDwStatisticFunctions(CDwFunctionRegistry& registry) {
  static const struct {
    const char* Name;
    FDwNumberReduce Reduce;
  } kStatistics[] = {
      {"median", Median},
      {"mode", Mode},
      {"stdev", [](std::vector<double>& v, CDwValue& r) { return Variance(v, 1, true, r); }},
      {"stdevp", [](std::vector<double>& v, CDwValue& r) { return Variance(v, 0, true, r); }},
      {"var", [](std::vector<double>& v, CDwValue& r) { return Variance(v, 1, false, r); }},
      {"varp", [](std::vector<double>& v, CDwValue& r) { return Variance(v, 0, false, r); }},
  };
  for (const auto& s : kStatistics) {
    FDwNumberReduce reduce = s.Reduce;
    registry.Register(s.Name, DwAggregateSignature(1, "n", 'n'), [reduce](CDwCall& call, CDwValue& result) {
      return EvaluateDwNumberAggregate(call, reduce, result);
    });
  }
}

}  // namespace pbrt::expr
