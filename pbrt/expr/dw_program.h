// A compiled expression: a tree of nodes in one array, independent of any
// row source and of the literal values (those come with each text, see
// CDwExpression), so that one program serves every text of the same shape.
#ifndef VELMORA_PBRT_EXPR_DW_PROGRAM_H_
#define VELMORA_PBRT_EXPR_DW_PROGRAM_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "expr/dw_value.h"

namespace pbrt::expr {

struct CDwFunction;

enum class EDwOp : std::uint8_t {
  Constant,  // A: constant index
  Column,    // A: column slot
  Negate,    // A: operand
  Not,       // A: operand
  Add,       // A, B: operands (also for the binary operators down to Ge)
  Subtract,
  Multiply,
  Divide,
  Power,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
  And,             // A: first entry in Operands, B: operand count (2 or more)
  Or,              // as And
  Call,            // A: function index, B: first entry in Operands, C: argument count; the entry after
                   // the arguments is 0, or 1 + the index of the call's range in Ranges
  Case,            // A: first entry in Operands, B: entry count; see CDwProgram::Operands
  RelativeColumn,  // column[n]: A: column slot, B: constant index of n (rows after the current one)
};

// How a Case value list tests the subject: "WHEN 1, 3 TO 5, IS > 9".
enum class EDwCaseTest : std::uint32_t { Equal, Range, Is };

struct CDwNode {
  EDwOp Op = EDwOp::Constant;
  std::uint32_t A = 0;
  std::uint32_t B = 0;
  std::uint32_t C = 0;
};

// A column the expression names: by name (lower-case) or by number (#n).
struct CDwColumnRef {
  std::string Name;
  int Number = 0;
};

// A call's range as compiled; the group level is a literal, so it stays in
// the constants of each text.
struct CDwRangeRef {
  std::uint8_t Kind = 0;  // an EDwRangeKind
  bool Distinct = false;
  std::uint32_t GroupConstant = 0;  // for Group: index of the level's constant
  // DISTINCT expr1, expr2...: what makes two rows the same (none: the
  // aggregated value itself); first entry in Operands and count.
  std::uint32_t DistinctFirst = 0;
  std::uint32_t DistinctCount = 0;
};

struct CDwProgram {
  std::vector<CDwNode> Nodes;
  std::uint32_t Root = 0;
  // Operand lists of And, Or, Call and Case nodes. A Case node's list:
  // subject, clause count, then per clause: test count, per test its
  // EDwCaseTest and one operand (Equal), two (Range: low, high) or an EDwOp
  // comparison and one (Is); then the clause's result; last 0 or 1 for
  // whether an ELSE result follows, and that result.
  std::vector<std::uint32_t> Operands;
  std::vector<CDwRangeRef> Ranges;
  std::vector<const CDwFunction*> Functions;
  std::vector<CDwColumnRef> Columns;  // one slot per distinct column
  std::size_t ConstantCount = 0;      // how many literal values a text of this shape brings
};

// A program with the literal values of one text.
struct CDwExpression {
  std::shared_ptr<const CDwProgram> Program;
  std::vector<CDwValue> Constants;
};

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_PROGRAM_H_
