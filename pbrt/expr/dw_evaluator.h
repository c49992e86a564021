// Evaluates a compiled expression against the rows of a source.
//
// Semantics: arithmetic (+ - * / ^, unary -) on numbers, + also joins texts
// (a number, date or time joined to a text is taken as its text);
// null in arithmetic gives null; a comparison with null gives null, which is
// never true; and/or/not follow three-valued logic (null and false is false,
// null or true is true). Anything else that has no meaning (a text times a
// number, a number as a condition, division by zero, a result that is not a
// finite number) makes the expression impossible to evaluate at that row.
// Case(x WHEN ... THEN ... ELSE ...) evaluates x once and gives the result of
// the first clause one of whose values matches (a null x matches none); no
// match and no ELSE gives null. column[n] reads the item n rows after the
// current one (before for negative n), null outside the rows.
//
// Aggregates remember their result per range of rows (CDwAggregateMemo), so
// that evaluating an expression at every row of a group scans the group
// once. The memos hold while the evaluator stays bound: whoever changes the
// source's rows must call ForgetAggregates (or Bind again).
#ifndef VELMORA_PBRT_EXPR_DW_EVALUATOR_H_
#define VELMORA_PBRT_EXPR_DW_EVALUATOR_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "expr/dw_eval_context.h"
#include "expr/dw_function_registry.h"
#include "expr/dw_program.h"
#include "expr/dw_row_source.h"

namespace pbrt::expr {

class CDwEvaluator {
 public:
  // Binds the expression to the source: resolves its column names and #n
  // numbers. The expression and the source must outlive the evaluator's use.
  // False with a message when a column does not exist.
  bool Bind(const CDwExpression& expression, const IDwRowSource& source, std::string* error);

  // The DataWindow the row-context functions ask (CurrentRow, RowHeight,
  // LookUpDisplay, Describe); null for none. Must outlive its use.
  void SetContext(const IDwEvalContext* context) { Context = context; }

  // The level of the group whose header or trailer band the expression
  // stands in: the range of an aggregate that names none. 0 (the default)
  // for all rows, as anywhere else.
  void SetDefaultGroup(int level);

  // Drops the aggregates' memos; needed after the source's rows change.
  void ForgetAggregates() { Memos.clear(); }

  // The expression's value at row (1-based); null pointer when it cannot be
  // evaluated there. The value stays valid until the next call.
  const CDwValue* Evaluate(long row);

  // When the bound expression can be true only where one column holds one
  // number (it is "column = number", or an and-chain that starts with it),
  // that column and number: a search may skip the rows holding other numbers.
  bool KeyColumn(int& column, double& value) const;

 private:
  friend class CDwCall;

  const CDwValue* Eval(std::uint32_t index);
  const CDwValue* EvalLogic(const CDwNode& node, CDwValue& out);
  const CDwValue* EvalArithmetic(const CDwNode& node, CDwValue& out);
  const CDwValue* EvalComparison(const CDwNode& node, CDwValue& out);
  const CDwValue* EvalCase(const CDwNode& node, CDwValue& out);
  const CDwValue* EvalRelativeColumn(const CDwNode& node, CDwValue& out);
  // A value joined to a text with +: dates as the context writes them.
  std::string ValueText(const CDwValue& value) const;

  struct CMemoKey {
    std::uint32_t Node;
    long First;
    long Last;
    bool operator==(const CMemoKey& o) const { return Node == o.Node && First == o.First && Last == o.Last; }
  };
  struct CMemoHash {
    std::size_t operator()(const CMemoKey& k) const {
      std::uint64_t rows =
          static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.First)) << 32 | static_cast<std::uint32_t>(k.Last);
      return std::hash<std::uint64_t>()(rows) * 31 + k.Node;
    }
  };

  const CDwProgram* Program = nullptr;
  const std::vector<CDwValue>* Constants = nullptr;
  const IDwRowSource* Source = nullptr;
  const IDwEvalContext* Context = nullptr;
  std::vector<int> Columns;       // column number per slot
  std::vector<CDwValue> Scratch;  // one result per node, reused from row to row
  long Row = 0;
  int DefaultGroup = 0;
  std::unordered_map<CMemoKey, CDwAggregateMemo, CMemoHash> Memos;
};

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_EVALUATOR_H_
