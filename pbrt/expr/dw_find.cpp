#include "expr/dw_find.h"

namespace pbrt::expr {

long DwFind(CDwExpressionCache& cache, const IDwRowSource& source, std::string_view expression, long first, long last) {
  CDwExpression compiled;
  if (!cache.Compile(expression, compiled, nullptr)) return kDwFindError;
  CDwEvaluator evaluator;
  return DwFind(compiled, source, first, last, evaluator);
}

long DwFind(const CDwExpression& expression, const IDwRowSource& source, long first, long last,
            CDwEvaluator& evaluator) {
  if (!evaluator.Bind(expression, source, nullptr)) return kDwFindError;
  long rows = source.RowCount();
  if (rows <= 0) return 0;
  long step = first <= last ? 1 : -1;
  long from = step > 0 ? (first < 1 ? 1 : first) : (first > rows ? rows : first);
  long to = step > 0 ? (last > rows ? rows : last) : (last < 1 ? 1 : last);
  if ((to - from) * step < 0) return 0;
  int keyColumn = 0;
  double keyValue = 0;
  bool skip = evaluator.KeyColumn(keyColumn, keyValue);
  for (long row = from;; row += step) {
    if (skip) {
      // Rows skipped hold another number in the key column: the expression
      // is false there without an error, exactly as evaluating them says.
      long next = 0;
      if (!source.SkipUnequalNumbers(keyColumn, keyValue, row, to, next)) {
        skip = false;
      } else if (next == 0) {
        return 0;
      } else if ((next - row) * step < 0 || (to - next) * step < 0) {
        skip = false;  // an answer outside the range: read every row instead
      } else {
        row = next;
      }
    }
    const CDwValue* value = evaluator.Evaluate(row);
    if (!value) return kDwFindError;
    if (value->Kind() == EDwValueKind::Boolean) {
      if (value->AsBoolean()) return row;
    } else if (!value->IsNull()) {
      return kDwFindError;
    }
    if (row == to) break;
  }
  return 0;
}

}  // namespace pbrt::expr
