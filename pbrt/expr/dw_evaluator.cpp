/*
 * Evaluates a compiled expression for one row at a time by walking its node array from the root.
 * Bind resolves each column slot to a source column number and sizes Scratch, which gives every
 * node its own result slot. Evaluate stores the row in Row and calls Eval, which dispatches on the
 * opcode to the helpers below. Every result pointer points into Scratch or into the constants, and
 * a null pointer means "cannot be evaluated here" and passes straight up. CDwCall lets function
 * bodies evaluate their arguments on demand, at other rows too by switching Row for a moment, and
 * reach the aggregate range, the memos and the context.
 */
#include "expr/dw_evaluator.h"

#include <cmath>
#include <utility>

#include "expr/dw_function_registry.h"
#include "expr/dw_number_text.h"
#include "expr/dw_value_compare.h"
#include "expr/dw_value_text.h"

namespace pbrt::expr {

bool CDwEvaluator::Bind(const CDwExpression& expression, const IDwRowSource& source, std::string* error) {
  // Cleared first so that a failed Bind leaves the evaluator unbound: Evaluate then returns null
  // instead of running the previous program with half-resolved columns.
  Program = nullptr;
  const CDwProgram* program = expression.Program.get();
  // Nodes index the constants by number, so the table must hold exactly as many as the program was
  // compiled with.
  if (!program || expression.Constants.size() != program->ConstantCount) {
    if (error) *error = "Expression not compiled";
    return false;
  }
  Columns.resize(program->Columns.size());
  for (std::size_t i = 0; i < program->Columns.size(); ++i) {
    const CDwColumnRef& ref = program->Columns[i];
    int number = ref.Number;
    // A Number of 0 means the column was named; otherwise #n must lie within the source's columns.
    // Either way, a result of 0 or less fails Bind, and the message names whichever form was
    // written.
    if (number == 0) {
      number = source.FindColumn(ref.Name);
    } else if (number > source.ColumnCount()) {
      number = 0;
    }
    if (number <= 0) {
      if (error) *error = ref.Number ? "No column #" + std::to_string(ref.Number) : "No column '" + ref.Name + "'";
      return false;
    }
    Columns[i] = number;
  }
  // Scratch only grows, so values keep their storage across binds and rows; it is indexed by node,
  // not by evaluation order.
  if (Scratch.size() < program->Nodes.size()) Scratch.resize(program->Nodes.size());
  // Memo keys hold node indexes of the previous program, so they cannot carry over.
  Memos.clear();
  Program = program;
  Constants = &expression.Constants;
  Source = &source;
  return true;
}

void CDwEvaluator::SetDefaultGroup(int level) {
  // Only an actual change of level drops the memos; setting the same level again keeps them.
  if (level != DefaultGroup) Memos.clear();
  DefaultGroup = level;
}

const CDwValue* CDwEvaluator::Evaluate(long row) {
  if (!Program) return nullptr;
  // Row is shared state: Column nodes and CDwCall::Row read it, and ArgAt and DistinctKey change
  // it temporarily.
  Row = row;
  return Eval(Program->Root);
}

bool CDwEvaluator::KeyColumn(int& column, double& value) const {
  if (!Program) return false;
  const CDwNode* node = &Program->Nodes[Program->Root];
  // For an and-chain only the first operand is examined: "dept = 10 and x > 3" gives dept's column
  // and 10, since no row with another dept can make the chain true.
  if (node->Op == EDwOp::And) node = &Program->Nodes[Program->Operands[node->A]];
  if (node->Op != EDwOp::Eq) return false;
  const CDwNode* l = &Program->Nodes[node->A];
  const CDwNode* r = &Program->Nodes[node->B];
  // Puts the constant on the right, so "10 = dept" is handled like "dept = 10".
  if (l->Op == EDwOp::Constant) std::swap(l, r);
  if (l->Op != EDwOp::Column || r->Op != EDwOp::Constant) return false;
  const CDwValue& constant = (*Constants)[r->A];
  if (constant.Kind() != EDwValueKind::Number) return false;
  // The resolved source column number is returned, not the slot index.
  column = Columns[l->A];
  value = constant.AsNumber();
  return true;
}

const CDwValue* CDwEvaluator::Eval(std::uint32_t index) {
  const CDwNode& node = Program->Nodes[index];
  CDwValue& out = Scratch[index];
  switch (node.Op) {
    case EDwOp::Constant:
      // A constant is returned in place, without copying it into the slot.
      return &(*Constants)[node.A];
    case EDwOp::Column:
      // A failed read makes the whole expression unevaluable at this row.
      return Source->GetItem(Row, Columns[node.A], out) ? &out : nullptr;
    case EDwOp::Negate: {
      const CDwValue* v = Eval(node.A);
      if (!v) return nullptr;
      // Null negates to null and a decimal stays exact; a text, date or boolean cannot be negated.
      if (v->IsNull()) {
        out.SetNull();
      } else if (v->IsDecimal()) {
        out.SetDecimal(v->AsDecimal().Negated());
      } else if (v->Kind() == EDwValueKind::Number) {
        out.SetNumber(-v->AsNumber());
      } else {
        return nullptr;
      }
      return &out;
    }
    case EDwOp::Not:
    case EDwOp::And:
    case EDwOp::Or:
      return EvalLogic(node, out);
    case EDwOp::Add:
    case EDwOp::Subtract:
    case EDwOp::Multiply:
    case EDwOp::Divide:
    case EDwOp::Power:
      return EvalArithmetic(node, out);
    case EDwOp::Eq:
    case EDwOp::Ne:
    case EDwOp::Lt:
    case EDwOp::Gt:
    case EDwOp::Le:
    case EDwOp::Ge:
      return EvalComparison(node, out);
    case EDwOp::Call: {
      const CDwFunction* function = Program->Functions[node.A];
      // The operand list holds C argument nodes and then one more word, the range reference that
      // Range and DistinctKey read; the node index identifies this call in the memo keys.
      CDwCall call(*this, Program->Operands.data() + node.B, static_cast<int>(node.C), index);
      return function->Body(call, out) ? &out : nullptr;
    }
    case EDwOp::Case:
      return EvalCase(node, out);
    case EDwOp::RelativeColumn:
      return EvalRelativeColumn(node, out);
  }
  return nullptr;
}

// column[n] outside the rows is null, as for the first row's "x[-1]".
const CDwValue* CDwEvaluator::EvalRelativeColumn(const CDwNode& node, CDwValue& out) {
  // A nonzero C flips the sign of the constant offset. The offset must be whole and fit in 32
  // bits: x[1.5] cannot be evaluated, while x[-1] at row 1 targets row 0 and gives null.
  const CDwValue& n = (*Constants)[node.B];
  if (n.Kind() != EDwValueKind::Number) return nullptr;
  double offset = node.C ? -n.AsNumber() : n.AsNumber();
  if (offset != std::trunc(offset) || std::fabs(offset) > 2147483647.0) return nullptr;
  // Summed in double so that a large offset cannot overflow long.
  double row = static_cast<double>(Row) + offset;
  if (row < 1 || row > static_cast<double>(Source->RowCount())) {
    out.SetNull();
    return &out;
  }
  return Source->GetItem(static_cast<long>(row), Columns[node.A], out) ? &out : nullptr;
}

std::string CDwEvaluator::ValueText(const CDwValue& value) const {
  std::string text;
  // The context writes dates when it offers to; otherwise, and for numbers, the default text is
  // used.
  if (value.IsDateLike() && Context && Context->DateText(value, text)) return text;
  return FormatDwValueText(value);
}

namespace {

// Invalid covers both an operand that could not be evaluated and one that is not a boolean.
enum class ETruth { False, True, Null, Invalid };

ETruth Truth(const CDwValue* v) {
  if (!v) return ETruth::Invalid;
  if (v->IsNull()) return ETruth::Null;
  if (v->Kind() != EDwValueKind::Boolean) return ETruth::Invalid;
  return v->AsBoolean() ? ETruth::True : ETruth::False;
}

const CDwValue* SetTruth(ETruth truth, CDwValue& out) {
  if (truth == ETruth::Null) {
    out.SetNull();
  } else {
    out.SetBoolean(truth == ETruth::True);
  }
  return &out;
}

}  // namespace

const CDwValue* CDwEvaluator::EvalLogic(const CDwNode& node, CDwValue& out) {
  if (node.Op == EDwOp::Not) {
    ETruth operand = Truth(Eval(node.A));
    if (operand == ETruth::Invalid) return nullptr;
    // not null is null; true and false swap.
    return SetTruth(operand == ETruth::Null ? ETruth::Null : (operand == ETruth::True ? ETruth::False : ETruth::True),
                    out);
  }
  // The first operand that decides ends the evaluation (false for and, true
  // for or); a null on the way makes the result null unless one decides.
  ETruth decisive = node.Op == EDwOp::And ? ETruth::False : ETruth::True;
  bool sawNull = false;
  const std::uint32_t* operands = Program->Operands.data() + node.A;
  // A is the offset of the operands and B their count, so an and-chain of any length is one node.
  // Operands after the deciding one are never evaluated, so "false and 'a' * 2" is false while
  // "'a' * 2 and false" cannot be evaluated.
  for (std::uint32_t i = 0; i < node.B; ++i) {
    ETruth t = Truth(Eval(operands[i]));
    if (t == ETruth::Invalid) return nullptr;
    if (t == decisive) return SetTruth(decisive, out);
    if (t == ETruth::Null) sawNull = true;
  }
  if (sawNull) return SetTruth(ETruth::Null, out);
  // No decisive operand and no null: every operand was true for and, or false for or.
  return SetTruth(decisive == ETruth::False ? ETruth::True : ETruth::False, out);
}

namespace {

// + - * / worked exactly where an operand is a decimal (DwDecimalOperands).
// False when they are not, or when the exact result overflows: the doubles
// then answer.
bool EvalDecimalArithmetic(EDwOp op, const CDwValue& l, const CDwValue& r, CDwValue& out) {
  CDwDecimalNumber a, b, value;
  if (!DwDecimalOperands(l, r, a, b)) return false;
  bool ok = false;
  switch (op) {
    case EDwOp::Add:
      ok = CDwDecimalNumber::Add(a, b, value);
      break;
    case EDwOp::Subtract:
      ok = CDwDecimalNumber::Subtract(a, b, value);
      break;
    case EDwOp::Multiply:
      ok = CDwDecimalNumber::Multiply(a, b, value);
      break;
    // Only Divide reaches here, since Power never takes this path; a zero divisor fails here and
    // then again in the double path, which rejects it.
    default:
      ok = CDwDecimalNumber::Divide(a, b, value);
      break;
  }
  if (ok) out.SetDecimal(value);
  return ok;
}

}  // namespace

const CDwValue* CDwEvaluator::EvalArithmetic(const CDwNode& node, CDwValue& out) {
  const CDwValue* l = Eval(node.A);
  if (!l) return nullptr;
  const CDwValue* r = Eval(node.B);
  if (!r) return nullptr;
  if (l->IsNull() || r->IsNull()) {
    out.SetNull();
    return &out;
  }
  // A text on either side makes + a join; a boolean on either side cannot be joined.
  if (node.Op == EDwOp::Add && (l->Kind() == EDwValueKind::String || r->Kind() == EDwValueKind::String)) {
    auto text = [this](const CDwValue& v, std::string& out) {
      if (v.Kind() == EDwValueKind::String) {
        out = v.AsString();
      } else if (v.Kind() == EDwValueKind::Number || v.IsDateLike()) {
        out = ValueText(v);
      } else {
        return false;
      }
      return true;
    };
    std::string left, right;
    if (!text(*l, left) || !text(*r, right)) return nullptr;
    out.SetString(left + right);
    return &out;
  }
  // Dates and booleans do not take part in arithmetic.
  if (l->Kind() != EDwValueKind::Number || r->Kind() != EDwValueKind::Number) return nullptr;
  // Exact decimal arithmetic is tried first; when it declines (no decimal operand, overflow, zero
  // divisor), the doubles answer. Power is always worked in doubles.
  if (node.Op != EDwOp::Power && EvalDecimalArithmetic(node.Op, *l, *r, out)) return &out;
  double a = l->AsNumber();
  double b = r->AsNumber();
  double value = 0;
  switch (node.Op) {
    case EDwOp::Add:
      value = a + b;
      break;
    case EDwOp::Subtract:
      value = a - b;
      break;
    case EDwOp::Multiply:
      value = a * b;
      break;
    case EDwOp::Divide:
      if (b == 0) return nullptr;
      value = a / b;
      break;
    default:
      value = std::pow(a, b);
      break;
  }
  // Rejects overflow to infinity and NaN, such as (-8) ^ 0.5.
  if (!std::isfinite(value)) return nullptr;
  out.SetNumber(value);
  return &out;
}

const CDwValue* CDwEvaluator::EvalComparison(const CDwNode& node, CDwValue& out) {
  const CDwValue* l = Eval(node.A);
  if (!l) return nullptr;
  const CDwValue* r = Eval(node.B);
  if (!r) return nullptr;
  EDwOrder order = CompareDwValues(*l, *r);
  // Mismatch covers pairs such as a text against a number; Null gives null for every operator, so
  // even x <> null is null, not true.
  if (order == EDwOrder::Mismatch) return nullptr;
  if (order == EDwOrder::Null) {
    out.SetNull();
    return &out;
  }
  bool result = false;
  switch (node.Op) {
    case EDwOp::Eq:
      result = order == EDwOrder::Equal;
      break;
    case EDwOp::Ne:
      result = order != EDwOrder::Equal;
      break;
    case EDwOp::Lt:
      result = order == EDwOrder::Less;
      break;
    case EDwOp::Gt:
      result = order == EDwOrder::Greater;
      break;
    case EDwOp::Le:
      result = order != EDwOrder::Greater;
      break;
    default:
      result = order != EDwOrder::Less;
      break;
  }
  out.SetBoolean(result);
  return &out;
}

const CDwValue* CDwEvaluator::EvalCase(const CDwNode& node, CDwValue& out) {
  const std::uint32_t* list = Program->Operands.data() + node.A;
  // The subject is kept in the node's own result until a clause decides:
  // evaluating the values may reuse the buffer it came from (a column read
  // twice), and the node's buffer keeps its storage from row to row.
  const CDwValue* subjectValue = Eval(list[0]);
  if (!subjectValue) return nullptr;
  out = *subjectValue;
  const CDwValue& subject = out;
  // The operand list reads: subject, clause count, then for each clause its test count, its tests
  // and its result node, and last an else flag followed by the else node. An Equal test takes 2
  // words (tag, value); a Range test and a comparison take 3 each (tag, low, high or tag,
  // operator, value).
  std::uint32_t clauses = list[1];
  std::size_t at = 2;
  // A value list matches when one of its tests does; a comparison that has
  // no meaning (a text against a number) cannot be evaluated.
  auto order = [&](std::uint32_t valueNode, EDwOrder& result) {
    const CDwValue* value = Eval(valueNode);
    if (!value) return false;
    result = CompareDwValues(subject, *value);
    return result != EDwOrder::Mismatch;
  };
  for (std::uint32_t c = 0; c < clauses; ++c) {
    std::uint32_t tests = list[at++];
    bool matched = false;
    for (std::uint32_t t = 0; t < tests; ++t) {
      auto test = static_cast<EDwCaseTest>(list[at]);
      std::size_t words = test == EDwCaseTest::Equal ? 2 : 3;
      // Once a test matches, the clause's remaining tests are skipped without being evaluated, but
      // `at` still moves past them.
      if (!matched) {
        EDwOrder o1 = EDwOrder::Null;
        EDwOrder o2 = EDwOrder::Null;
        if (test == EDwCaseTest::Equal) {
          if (!order(list[at + 1], o1)) return nullptr;
          matched = o1 == EDwOrder::Equal;
        } else if (test == EDwCaseTest::Range) {
          if (!order(list[at + 1], o1) || !order(list[at + 2], o2)) return nullptr;
          // Both ends are inclusive: 5 TO 10 matches 5 and 10. A null subject yields Null orders
          // and so matches no test.
          matched =
              (o1 == EDwOrder::Equal || o1 == EDwOrder::Greater) && (o2 == EDwOrder::Equal || o2 == EDwOrder::Less);
        } else {
          if (!order(list[at + 2], o1)) return nullptr;
          switch (static_cast<EDwOp>(list[at + 1])) {
            case EDwOp::Eq:
              matched = o1 == EDwOrder::Equal;
              break;
            case EDwOp::Ne:
              // Written as Less or Greater so that a null subject does not match "IS <> value".
              matched = o1 == EDwOrder::Less || o1 == EDwOrder::Greater;
              break;
            case EDwOp::Lt:
              matched = o1 == EDwOrder::Less;
              break;
            case EDwOp::Gt:
              matched = o1 == EDwOrder::Greater;
              break;
            case EDwOp::Le:
              matched = o1 == EDwOrder::Less || o1 == EDwOrder::Equal;
              break;
            default:
              matched = o1 == EDwOrder::Greater || o1 == EDwOrder::Equal;
              break;
          }
        }
      }
      at += words;
    }
    // Only the matching clause's result is evaluated; the results of the other clauses are never
    // run.
    std::uint32_t result = list[at++];
    if (matched) {
      const CDwValue* v = Eval(result);
      if (!v) return nullptr;
      out = *v;
      return &out;
    }
  }
  // Flag 1 means an ELSE follows as the next word.
  if (list[at] == 1) {
    const CDwValue* v = Eval(list[at + 1]);
    if (!v) return nullptr;
    out = *v;
    return &out;
  }
  out.SetNull();
  return &out;
}

const CDwValue* CDwCall::Arg(int i) {
  if (i < 0 || i >= ArgsGiven) return nullptr;
  return Eval.Eval(Args[i]);
}

const CDwValue* CDwCall::ArgAt(int i, long row) {
  if (i < 0 || i >= ArgsGiven) return nullptr;
  // The row is switched only for this one evaluation and then restored. The returned value lives
  // in the argument node's slot, so the next evaluation of that node overwrites it, and callers
  // copy what they keep.
  long current = Eval.Row;
  Eval.Row = row;
  const CDwValue* value = Eval.Eval(Args[i]);
  Eval.Row = current;
  return value;
}

int CDwCall::ArgColumn(int i) const {
  if (i < 0 || i >= ArgsGiven) return 0;
  const CDwNode& node = Eval.Program->Nodes[Args[i]];
  // Only a bare column argument yields its source column number; any other expression gives 0.
  return node.Op == EDwOp::Column ? Eval.Columns[node.A] : 0;
}

CDwRange CDwCall::Range() const {
  CDwRange range;
  // The word after the arguments is 0 for no range, or an index into Ranges plus 1.
  std::uint32_t index = Args[ArgsGiven];
  if (index == 0) return range;
  const CDwRangeRef& ref = Eval.Program->Ranges[index - 1];
  range.Kind = static_cast<EDwRangeKind>(ref.Kind);
  range.Distinct = ref.Distinct;
  if (range.Kind == EDwRangeKind::Group) {
    const CDwValue& level = (*Eval.Constants)[ref.GroupConstant];
    double n = level.Kind() == EDwValueKind::Number ? level.AsNumber() : 0;
    // The level comes from a constant: a number from 1 to 1000, truncated (2.7 gives level 2);
    // anything else gives 0, which makes RangeRows fail.
    range.Group = n >= 1 && n <= 1000 ? static_cast<int>(n) : 0;  // 0: no such level
  }
  return range;
}

bool CDwCall::RangeRows(long& first, long& last) const {
  CDwRange range = Range();
  int level = 0;
  // No range named takes the evaluator's default group; any kind other than Group leaves level 0,
  // meaning all rows.
  if (range.Kind == EDwRangeKind::None) {
    level = Eval.DefaultGroup;
  } else if (range.Kind == EDwRangeKind::Group) {
    level = range.Group;
    if (level == 0) return false;
  }
  if (level == 0) {
    first = 1;
    last = Source().RowCount();
    return true;
  }
  const IDwEvalContext* context = Context();
  // A group range needs a context to find its rows; without one the range fails.
  return context != nullptr && context->GroupRows(level, Row(), first, last);
}

bool CDwCall::DistinctKey(long row, std::vector<CDwValue>& key) {
  key.clear();
  std::uint32_t index = Args[ArgsGiven];
  const CDwRangeRef* ref = index == 0 ? nullptr : &Eval.Program->Ranges[index - 1];
  // Without a distinct list, the key is the first argument's value at that row.
  if (ref == nullptr || ref->DistinctCount == 0) {
    const CDwValue* value = ArgAt(0, row);
    if (!value) return false;
    key.push_back(*value);
    return true;
  }
  long current = Eval.Row;
  Eval.Row = row;
  for (std::uint32_t i = 0; i < ref->DistinctCount; ++i) {
    const CDwValue* value = Eval.Eval(Eval.Program->Operands[ref->DistinctFirst + i]);
    // A failed evaluation stops early, and the size check below then reports the failure after Row
    // has been restored.
    if (!value) break;
    key.push_back(*value);
  }
  Eval.Row = current;
  return key.size() == ref->DistinctCount;
}

// operator[] creates an empty memo on first use; because the key includes first and last, one
// aggregate over different groups keeps a separate memo for each group.
CDwAggregateMemo& CDwCall::Memo(long first, long last) { return Eval.Memos[{Node, first, last}]; }

const IDwEvalContext* CDwCall::Context() const { return Eval.Context; }

const IDwRowSource& CDwCall::Source() const { return *Eval.Source; }

long CDwCall::Row() const { return Eval.Row; }

}  // namespace pbrt::expr
