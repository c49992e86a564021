// The functions an expression may call, found by name (regardless of letter
// case) when the expression is compiled. The engine fills one registry; the
// core registers what searches need (RegisterDwCoreFunctions), the scalar
// library the rest (RegisterDwScalarFunctions, dw_scalar_functions.h).
#ifndef VELMORA_PBRT_EXPR_DW_FUNCTION_REGISTRY_H_
#define VELMORA_PBRT_EXPR_DW_FUNCTION_REGISTRY_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "expr/dw_value.h"

namespace pbrt::expr {

class CDwEvaluator;
class IDwEvalContext;
class IDwRowSource;

// The rows an aggregate runs over: "sum(x for group 1)". None when the call
// names no range (the aggregate then takes the default of where it stands).
enum class EDwRangeKind : std::uint8_t { None, All, Group, Page, Crosstab, Graph, Object };

struct CDwRange {
  EDwRangeKind Kind = EDwRangeKind::None;
  int Group = 0;  // for Group: the level, 1 = outermost
  bool Distinct = false;
};

// What an aggregate call keeps of its work over one range of rows, so that
// every row of a group reads the group's result without rescanning it. The
// evaluator holds it until its rows may have changed (see CDwEvaluator).
struct CDwAggregateMemo {
  bool Done = false;                           // filled in
  bool Valid = false;                          // false: the aggregate cannot be evaluated over these rows
  CDwValue Value;                              // the aggregate's value over the rows
  std::vector<double> Running;                 // per row from the first: a running total (cumulative functions)
  std::vector<CDwDecimalNumber> ExactRunning;  // the same totals, when they are decimals; else empty
  std::vector<long> Ranked;                    // Large and Small: the rows from first to last place
  std::size_t FirstValue = 0;  // index in Running of the first row with a value; Running.size() for none
};

// One call being evaluated, as its function sees it. Arguments are evaluated
// only when asked for, so that If() evaluates only the branch it takes.
class CDwCall {
 public:
  CDwCall(CDwEvaluator& evaluator, const std::uint32_t* args, int count, std::uint32_t node)
      : Eval(evaluator), Args(args), ArgsGiven(count), Node(node) {}

  int ArgCount() const { return ArgsGiven; }
  // Argument i (0-based) at the current row; null when it cannot be evaluated.
  // Valid until the same argument is evaluated again.
  const CDwValue* Arg(int i);
  // Argument i evaluated at another row, as an aggregate runs its argument
  // over the rows of its range. Row() stays the row being evaluated.
  const CDwValue* ArgAt(int i, long row);
  // The column number argument i names when it is a bare column reference
  // (LookUpDisplay(#3), LookUpDisplay(status)); 0 otherwise.
  int ArgColumn(int i) const;
  // What tells row apart from the others for DISTINCT: the values of the
  // expressions after DISTINCT, or argument 0 when it names none. False when
  // one cannot be evaluated there.
  bool DistinctKey(long row, std::vector<CDwValue>& key);
  // The range written after the arguments ("for group 1"); kind None when
  // the call has none.
  CDwRange Range() const;
  // The rows [first, last] an aggregate runs over at Row(): every row for
  // FOR ALL, PAGE, CROSSTAB, GRAPH and OBJECT (the stand-in does not
  // paginate); the group of that level holding Row() for FOR GROUP n; and
  // without a range, the evaluator's default group (all rows for none).
  // False when the rows cannot be known: no such group level, or no context
  // to ask for groups.
  bool RangeRows(long& first, long& last) const;
  // This call's memo for the rows [first, last]: empty (done false) the first
  // time. The reference stays valid while the evaluator keeps its memos.
  CDwAggregateMemo& Memo(long first, long last);
  const IDwRowSource& Source() const;
  // The engine's answers about the DataWindow; null when the evaluator has
  // none (functions that need it then cannot be evaluated).
  const IDwEvalContext* Context() const;
  long Row() const;

 private:
  CDwEvaluator& Eval;
  const std::uint32_t* Args;
  int ArgsGiven;
  std::uint32_t Node;  // the call's node, which names its memos
};

// Writes the call's value into result; false when it cannot be evaluated.
using FDwFunctionBody = std::function<bool(CDwCall& call, CDwValue& result)>;

// What a function accepts and gives, checked when an expression compiles.
// Params holds one letter per argument (the last repeats for further ones):
//   n number, s text, b boolean, d date, time or datetime, c a bare column
//   reference, * anything.
// Result is one of n s b d *, so that "Len(x) + Today()" is refused at compile
// time. An argument whose kind is known only at a row (a column, most
// function results) passes and is checked by the function at that row.
struct CDwSignature {
  int MinArgs = 0;
  int MaxArgs = 0;
  std::string Params;  // empty: anything
  char Result = '*';
  bool TakesRange = false;  // an aggregate: "for all", "for group n", ...
};

struct CDwFunction {
  std::string Name;  // lower-case
  int MinArgs = 0;
  int MaxArgs = 0;
  std::string Params;
  char Result = '*';
  bool TakesRange = false;
  FDwFunctionBody Body;

  // The letter for argument i (0-based): '*' when the function names none.
  char Param(int i) const {
    if (Params.empty()) return '*';
    return Params[static_cast<std::size_t>(i) < Params.size() ? static_cast<std::size_t>(i) : Params.size() - 1];
  }
};

class CDwFunctionRegistry {
 public:
  // Adds or replaces the function of that name.
  void Register(std::string_view name, int minArgs, int maxArgs, FDwFunctionBody body);
  void Register(std::string_view name, const CDwSignature& signature, FDwFunctionBody body);
  // Null when no function has that name. The pointer stays valid while the
  // registry lives (functions are never removed).
  const CDwFunction* Find(std::string_view name) const;

 private:
  std::unordered_map<std::string, CDwFunction> FunctionTable;
};

// If(condition, a, b): a when the condition is true, b when it is false or
// null; a condition that is not a boolean cannot be evaluated.
void RegisterDwCoreFunctions(CDwFunctionRegistry& registry);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_FUNCTION_REGISTRY_H_
