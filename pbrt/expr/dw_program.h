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
  Constant,  // a: constant index
  Column,    // a: column slot
  Negate,    // a: operand
  Not,       // a: operand
  Add,       // a, b: operands (also for the binary operators down to Ge)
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
  And,             // a: first entry in operands, b: operand count (2 or more)
  Or,              // as And
  Call,            // a: function index, b: first entry in operands, c: argument count; the entry after
                   // the arguments is 0, or 1 + the index of the call's range in ranges
  Case,            // a: first entry in operands, b: entry count; see CDwProgram::operands
  RelativeColumn,  // column[n]: a: column slot, b: constant index of n (rows after the current one)
};

// How a Case value list tests the subject: "WHEN 1, 3 TO 5, IS > 9".
enum class EDwCaseTest : std::uint32_t { Equal, Range, Is };

struct CDwNode {
  EDwOp op = EDwOp::Constant;
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::uint32_t c = 0;
};

// A column the expression names: by name (lower-case) or by number (#n).
struct CDwColumnRef {
  std::string name;
  int number = 0;
};

// A call's range as compiled; the group level is a literal, so it stays in
// the constants of each text.
struct CDwRangeRef {
  std::uint8_t kind = 0;  // an EDwRangeKind
  bool distinct = false;
  std::uint32_t group_constant = 0;  // for Group: index of the level's constant
  // DISTINCT expr1, expr2...: what makes two rows the same (none: the
  // aggregated value itself); first entry in operands and count.
  std::uint32_t distinct_first = 0;
  std::uint32_t distinct_count = 0;
};

struct CDwProgram {
  std::vector<CDwNode> nodes;
  std::uint32_t root = 0;
  // Operand lists of And, Or, Call and Case nodes. A Case node's list:
  // subject, clause count, then per clause: test count, per test its
  // EDwCaseTest and one operand (Equal), two (Range: low, high) or an EDwOp
  // comparison and one (Is); then the clause's result; last 0 or 1 for
  // whether an ELSE result follows, and that result.
  std::vector<std::uint32_t> operands;
  std::vector<CDwRangeRef> ranges;
  std::vector<const CDwFunction*> functions;
  std::vector<CDwColumnRef> columns;  // one slot per distinct column
  std::size_t constant_count = 0;     // how many literal values a text of this shape brings
};

// A program with the literal values of one text.
struct CDwExpression {
  std::shared_ptr<const CDwProgram> program;
  std::vector<CDwValue> constants;
};

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_PROGRAM_H_
