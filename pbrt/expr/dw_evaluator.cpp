#include "expr/dw_evaluator.h"

#include <cmath>
#include <utility>

#include "expr/dw_function_registry.h"
#include "expr/dw_number_text.h"
#include "expr/dw_value_compare.h"
#include "expr/dw_value_text.h"

namespace pbrt::expr {

bool CDwEvaluator::Bind(const CDwExpression& expression, const IDwRowSource& source, std::string* error) {
  Program = nullptr;
  const CDwProgram* program = expression.program.get();
  if (!program || expression.constants.size() != program->constant_count) {
    if (error) *error = "Expression not compiled";
    return false;
  }
  Columns.resize(program->columns.size());
  for (std::size_t i = 0; i < program->columns.size(); ++i) {
    const CDwColumnRef& ref = program->columns[i];
    int number = ref.number;
    if (number == 0) {
      number = source.FindColumn(ref.name);
    } else if (number > source.ColumnCount()) {
      number = 0;
    }
    if (number <= 0) {
      if (error) *error = ref.number ? "No column #" + std::to_string(ref.number) : "No column '" + ref.name + "'";
      return false;
    }
    Columns[i] = number;
  }
  if (Scratch.size() < program->nodes.size()) Scratch.resize(program->nodes.size());
  Memos.clear();
  Program = program;
  Constants = &expression.constants;
  Source = &source;
  return true;
}

void CDwEvaluator::SetDefaultGroup(int level) {
  if (level != DefaultGroup) Memos.clear();
  DefaultGroup = level;
}

const CDwValue* CDwEvaluator::Evaluate(long row) {
  if (!Program) return nullptr;
  Row = row;
  return Eval(Program->root);
}

bool CDwEvaluator::KeyColumn(int& column, double& value) const {
  if (!Program) return false;
  const CDwNode* node = &Program->nodes[Program->root];
  if (node->op == EDwOp::And) node = &Program->nodes[Program->operands[node->a]];
  if (node->op != EDwOp::Eq) return false;
  const CDwNode* l = &Program->nodes[node->a];
  const CDwNode* r = &Program->nodes[node->b];
  if (l->op == EDwOp::Constant) std::swap(l, r);
  if (l->op != EDwOp::Column || r->op != EDwOp::Constant) return false;
  const CDwValue& constant = (*Constants)[r->a];
  if (constant.Kind() != EDwValueKind::Number) return false;
  column = Columns[l->a];
  value = constant.AsNumber();
  return true;
}

const CDwValue* CDwEvaluator::Eval(std::uint32_t index) {
  const CDwNode& node = Program->nodes[index];
  CDwValue& out = Scratch[index];
  switch (node.op) {
    case EDwOp::Constant:
      return &(*Constants)[node.a];
    case EDwOp::Column:
      return Source->GetItem(Row, Columns[node.a], out) ? &out : nullptr;
    case EDwOp::Negate: {
      const CDwValue* v = Eval(node.a);
      if (!v) return nullptr;
      if (v->IsNull()) {
        out.SetNull();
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
      const CDwFunction* function = Program->functions[node.a];
      CDwCall call(*this, Program->operands.data() + node.b, static_cast<int>(node.c), index);
      return function->body(call, out) ? &out : nullptr;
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
  const CDwValue& n = (*Constants)[node.b];
  if (n.Kind() != EDwValueKind::Number) return nullptr;
  double offset = node.c ? -n.AsNumber() : n.AsNumber();
  if (offset != std::trunc(offset) || std::fabs(offset) > 2147483647.0) return nullptr;
  double row = static_cast<double>(Row) + offset;
  if (row < 1 || row > static_cast<double>(Source->RowCount())) {
    out.SetNull();
    return &out;
  }
  return Source->GetItem(static_cast<long>(row), Columns[node.a], out) ? &out : nullptr;
}

std::string CDwEvaluator::ValueText(const CDwValue& value) const {
  std::string text;
  if (value.IsDateLike() && Context && Context->DateText(value, text)) return text;
  return FormatDwValueText(value);
}

namespace {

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
  if (node.op == EDwOp::Not) {
    ETruth operand = Truth(Eval(node.a));
    if (operand == ETruth::Invalid) return nullptr;
    return SetTruth(operand == ETruth::Null ? ETruth::Null : (operand == ETruth::True ? ETruth::False : ETruth::True),
                    out);
  }
  // The first operand that decides ends the evaluation (false for and, true
  // for or); a null on the way makes the result null unless one decides.
  ETruth decisive = node.op == EDwOp::And ? ETruth::False : ETruth::True;
  bool saw_null = false;
  const std::uint32_t* operands = Program->operands.data() + node.a;
  for (std::uint32_t i = 0; i < node.b; ++i) {
    ETruth t = Truth(Eval(operands[i]));
    if (t == ETruth::Invalid) return nullptr;
    if (t == decisive) return SetTruth(decisive, out);
    if (t == ETruth::Null) saw_null = true;
  }
  if (saw_null) return SetTruth(ETruth::Null, out);
  return SetTruth(decisive == ETruth::False ? ETruth::True : ETruth::False, out);
}

const CDwValue* CDwEvaluator::EvalArithmetic(const CDwNode& node, CDwValue& out) {
  const CDwValue* l = Eval(node.a);
  if (!l) return nullptr;
  const CDwValue* r = Eval(node.b);
  if (!r) return nullptr;
  if (l->IsNull() || r->IsNull()) {
    out.SetNull();
    return &out;
  }
  if (node.op == EDwOp::Add && (l->Kind() == EDwValueKind::String || r->Kind() == EDwValueKind::String)) {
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
  if (l->Kind() != EDwValueKind::Number || r->Kind() != EDwValueKind::Number) return nullptr;
  double a = l->AsNumber();
  double b = r->AsNumber();
  double value = 0;
  switch (node.op) {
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
  if (!std::isfinite(value)) return nullptr;
  out.SetNumber(value);
  return &out;
}

const CDwValue* CDwEvaluator::EvalComparison(const CDwNode& node, CDwValue& out) {
  const CDwValue* l = Eval(node.a);
  if (!l) return nullptr;
  const CDwValue* r = Eval(node.b);
  if (!r) return nullptr;
  EDwOrder order = CompareDwValues(*l, *r);
  if (order == EDwOrder::Mismatch) return nullptr;
  if (order == EDwOrder::Null) {
    out.SetNull();
    return &out;
  }
  bool result = false;
  switch (node.op) {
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
  const std::uint32_t* list = Program->operands.data() + node.a;
  // The subject is kept in the node's own result until a clause decides:
  // evaluating the values may reuse the buffer it came from (a column read
  // twice), and the node's buffer keeps its storage from row to row.
  const CDwValue* subject_value = Eval(list[0]);
  if (!subject_value) return nullptr;
  out = *subject_value;
  const CDwValue& subject = out;
  std::uint32_t clauses = list[1];
  std::size_t at = 2;
  // A value list matches when one of its tests does; a comparison that has
  // no meaning (a text against a number) cannot be evaluated.
  auto order = [&](std::uint32_t value_node, EDwOrder& result) {
    const CDwValue* value = Eval(value_node);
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
      if (!matched) {
        EDwOrder o1 = EDwOrder::Null;
        EDwOrder o2 = EDwOrder::Null;
        if (test == EDwCaseTest::Equal) {
          if (!order(list[at + 1], o1)) return nullptr;
          matched = o1 == EDwOrder::Equal;
        } else if (test == EDwCaseTest::Range) {
          if (!order(list[at + 1], o1) || !order(list[at + 2], o2)) return nullptr;
          matched =
              (o1 == EDwOrder::Equal || o1 == EDwOrder::Greater) && (o2 == EDwOrder::Equal || o2 == EDwOrder::Less);
        } else {
          if (!order(list[at + 2], o1)) return nullptr;
          switch (static_cast<EDwOp>(list[at + 1])) {
            case EDwOp::Eq:
              matched = o1 == EDwOrder::Equal;
              break;
            case EDwOp::Ne:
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
    std::uint32_t result = list[at++];
    if (matched) {
      const CDwValue* v = Eval(result);
      if (!v) return nullptr;
      out = *v;
      return &out;
    }
  }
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
  long current = Eval.Row;
  Eval.Row = row;
  const CDwValue* value = Eval.Eval(Args[i]);
  Eval.Row = current;
  return value;
}

int CDwCall::ArgColumn(int i) const {
  if (i < 0 || i >= ArgsGiven) return 0;
  const CDwNode& node = Eval.Program->nodes[Args[i]];
  return node.op == EDwOp::Column ? Eval.Columns[node.a] : 0;
}

CDwRange CDwCall::Range() const {
  CDwRange range;
  std::uint32_t index = Args[ArgsGiven];
  if (index == 0) return range;
  const CDwRangeRef& ref = Eval.Program->ranges[index - 1];
  range.kind = static_cast<EDwRangeKind>(ref.kind);
  range.distinct = ref.distinct;
  if (range.kind == EDwRangeKind::Group) {
    const CDwValue& level = (*Eval.Constants)[ref.group_constant];
    double n = level.Kind() == EDwValueKind::Number ? level.AsNumber() : 0;
    range.group = n >= 1 && n <= 1000 ? static_cast<int>(n) : 0;  // 0: no such level
  }
  return range;
}

bool CDwCall::RangeRows(long& first, long& last) const {
  CDwRange range = Range();
  int level = 0;
  if (range.kind == EDwRangeKind::None) {
    level = Eval.DefaultGroup;
  } else if (range.kind == EDwRangeKind::Group) {
    level = range.group;
    if (level == 0) return false;
  }
  if (level == 0) {
    first = 1;
    last = Source().RowCount();
    return true;
  }
  const IDwEvalContext* context = Context();
  return context != nullptr && context->GroupRows(level, Row(), first, last);
}

bool CDwCall::DistinctKey(long row, std::vector<CDwValue>& key) {
  key.clear();
  std::uint32_t index = Args[ArgsGiven];
  const CDwRangeRef* ref = index == 0 ? nullptr : &Eval.Program->ranges[index - 1];
  if (ref == nullptr || ref->distinct_count == 0) {
    const CDwValue* value = ArgAt(0, row);
    if (!value) return false;
    key.push_back(*value);
    return true;
  }
  long current = Eval.Row;
  Eval.Row = row;
  for (std::uint32_t i = 0; i < ref->distinct_count; ++i) {
    const CDwValue* value = Eval.Eval(Eval.Program->operands[ref->distinct_first + i]);
    if (!value) break;
    key.push_back(*value);
  }
  Eval.Row = current;
  return key.size() == ref->distinct_count;
}

CDwAggregateMemo& CDwCall::Memo(long first, long last) { return Eval.Memos[{Node, first, last}]; }

const IDwEvalContext* CDwCall::Context() const { return Eval.Context; }

const IDwRowSource& CDwCall::Source() const { return *Eval.Source; }

long CDwCall::Row() const { return Eval.Row; }

}  // namespace pbrt::expr
