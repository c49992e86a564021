/*
 * Compiles lexer tokens into a CDwProgram by recursive descent, going down ParseOr, ParseLogic,
 * ParseComparison, ParseAdditive, ParseMultiplicative, ParsePower, ParseUnary and ParseOperand,
 * with ParseMembership, ParseCall, ParseRange and ParseCase for the special forms. Each node is
 * appended to Program.Nodes and referred to by its index, and variable-length lists (AND/OR runs,
 * call arguments, Case clauses, DISTINCT keys) go into Program.Operands, with the node holding
 * where the list starts and its count. Alongside the nodes, Kinds records what each node is known
 * to yield, and Check uses it to refuse operands that can never fit. ParseDwProgram compiles a
 * program for evaluation, while CheckDwExpressionForm lexes the text and parses it in form-only
 * mode with no functions just to collect its columns.
 */
#include "expr/dw_expr_parser.h"

#include <algorithm>

#include "dwsyntax/dw_text.h"

namespace pbrt::expr {

namespace {

// Deeper trees are refused, so that neither parsing nor evaluating can run
// out of stack on a hostile text.
constexpr int kMaxDepth = 1000;

// What a node is known to yield before any row is seen. Column items and
// function results are known only at evaluation.
enum class EStatic { Unknown, Number, String, Boolean, Date };

// Maps the letter of a function's parameter or result to a kind; any other letter, 'c' among them,
// is Unknown.
EStatic StaticOf(char letter) {
  switch (letter) {
    case 'n':
      return EStatic::Number;
    case 's':
      return EStatic::String;
    case 'b':
      return EStatic::Boolean;
    case 'd':
      return EStatic::Date;
    default:
      return EStatic::Unknown;
  }
}

class CParser {
 public:
  // formOnly: see CheckDwExpressionForm; the program then serves for its
  // columns only, never to be evaluated.
  CParser(std::string_view text, const CDwLexResult& lexed, const CDwFunctionRegistry& functions, CDwProgram& program,
          std::string& error, bool formOnly = false)
      : Text(text),
        Tokens(lexed.Tokens),
        FunctionTable(functions),
        Program(program),
        Error(error),
        FormOnly(formOnly) {}

  bool Run() {
    std::uint32_t root = 0;
    if (!ParseOr(root, 0)) return false;
    // Anything left over is an error: "1 2" fails with "Unexpected '2' at position 3".
    if (Peek().Kind != EDwToken::End) return Fail("Unexpected " + Describe(Peek()));
    Program.Root = root;
    return true;
  }

 private:
  const CDwToken& Peek() const { return Tokens[Pos]; }
  const CDwToken& Take() { return Tokens[Pos++]; }  // never passes the End token: callers check first

  std::string Describe(const CDwToken& token) const {
    if (token.Kind == EDwToken::End) return "end of expression";
    return "'" + std::string(Text.substr(token.Offset, token.Length)) + "' at position " +
           std::to_string(token.Offset + 1);
  }

  bool Fail(std::string message) {
    Error = std::move(message);
    return false;
  }

  // Kinds and Program.Nodes grow in step, so Kinds[i] belongs to node i. In form-only mode every
  // kind is Unknown, so no operand check can fail there.
  std::uint32_t Add(EDwOp op, std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0,
                    EStatic kind = EStatic::Unknown) {
    // Unknown kinds pass every check of operands.
    Kinds.push_back(FormOnly ? EStatic::Unknown : kind);
    CDwNode node;
    node.Op = op;
    node.A = a;
    node.B = b;
    node.C = c;
    Program.Nodes.push_back(node);
    return static_cast<std::uint32_t>(Program.Nodes.size() - 1);
  }

  // Refuses operands that can never fit their operator, as the DataWindow
  // does when it compiles an expression, so that "x=1 and 5" is an error
  // even when no row reaches the 5.
  bool Check(EDwOp op, std::uint32_t a, std::uint32_t b, EStatic& kind) {
    EStatic ka = Kinds[a];
    // Not and Negate have one operand; b is not read for them, and ka stands for both sides.
    EStatic kb = op == EDwOp::Not || op == EDwOp::Negate ? ka : Kinds[b];
    auto is = [&](EStatic k) { return ka == k || kb == k; };
    switch (op) {
      case EDwOp::Not:
        if (is(EStatic::Number) || is(EStatic::String) || is(EStatic::Date)) return Fail("Expecting a condition");
        kind = EStatic::Boolean;
        return true;
      case EDwOp::Add:
        // A text joined with a number, a date or a time takes it as text, as
        // in the painter's own "'Page ' + page() + ' of ' + pageCount()".
        if (is(EStatic::Boolean) || (is(EStatic::Date) && !is(EStatic::String) && !is(EStatic::Unknown))) {
          return Fail("Expecting two numbers or two texts");
        }
        kind = is(EStatic::String) ? EStatic::String
               : is(EStatic::Date) ? EStatic::Unknown
                                   : (ka == EStatic::Unknown ? kb : ka);
        return true;
      case EDwOp::Negate:
      case EDwOp::Subtract:
      case EDwOp::Multiply:
      case EDwOp::Divide:
      case EDwOp::Power:
        if (is(EStatic::Boolean) || is(EStatic::String) || is(EStatic::Date)) return Fail("Expecting a number");
        kind = EStatic::Number;
        return true;
      default:
        // Comparisons yield Boolean without comparing their operands' kinds, so "1 = 'a'"
        // compiles.
        kind = EStatic::Boolean;
        return true;
    }
  }

  bool AddChecked(EDwOp op, std::uint32_t a, std::uint32_t b, std::uint32_t& out) {
    EStatic kind = EStatic::Unknown;
    if (!Check(op, a, b, kind)) return false;
    out = Add(op, a, b, 0, kind);
    return true;
  }

  bool Enter(int depth) {
    if (depth > kMaxDepth) return Fail("Expression too deeply nested");
    return true;
  }

  // The whole of an expression. NOT is the lowest level: "not a = b and c"
  // negates "a = b and c".
  bool ParseOr(std::uint32_t& out, int depth) {
    if (!Enter(depth)) return false;
    // "not not x" recurses once per NOT, each one negating the whole rest.
    if (Peek().Kind == EDwToken::Not) {
      Take();
      std::uint32_t operand = 0;
      if (!ParseOr(operand, depth + 1)) return false;
      return AddChecked(EDwOp::Not, operand, 0, out);
    }
    return ParseLogic(out, depth + 1);
  }

  // AND and OR share one level and group from the left: "a or b and c" is
  // "(a or b) and c". A run of one operator is one node with all its
  // operands, evaluated in order until one decides: a search then stops at
  // the first unequal column of a row without climbing back through a tree
  // of binary nodes.
  bool ParseLogic(std::uint32_t& out, int depth) {
    auto parseOperand = [&](std::uint32_t& operand) {
      // An operand that starts with NOT takes a whole ParseOr, so "a and not b or c" is "a and not
      // (b or c)".
      return Peek().Kind == EDwToken::Not ? ParseOr(operand, depth + 1) : ParseComparison(operand, depth + 1);
    };
    if (!Enter(depth) || !parseOperand(out)) return false;
    // "a and b or c": the first pass builds And[a, b], and the next starts a fresh list with that
    // node as its first operand, giving Or[And[a, b], c].
    while (Peek().Kind == EDwToken::And || Peek().Kind == EDwToken::Or) {
      EDwToken separator = Peek().Kind;
      std::vector<std::uint32_t> operands{out};
      while (Peek().Kind == separator) {
        Take();
        std::uint32_t operand = 0;
        if (!parseOperand(operand)) return false;
        operands.push_back(operand);
      }
      // Only operands known to be no condition are refused; columns and calls are Unknown and
      // pass.
      for (std::uint32_t operand : operands) {
        EStatic kind = Kinds[operand];
        if (kind == EStatic::Number || kind == EStatic::String || kind == EStatic::Date) {
          return Fail("Expecting a condition");
        }
      }
      out = AddList(separator == EDwToken::Or ? EDwOp::Or : EDwOp::And, operands);
    }
    return true;
  }

  static bool ComparisonOp(EDwToken kind, EDwOp& op) {
    switch (kind) {
      case EDwToken::Eq:
        op = EDwOp::Eq;
        return true;
      case EDwToken::Ne:
        op = EDwOp::Ne;
        return true;
      case EDwToken::Lt:
        op = EDwOp::Lt;
        return true;
      case EDwToken::Gt:
        op = EDwOp::Gt;
        return true;
      case EDwToken::Le:
        op = EDwOp::Le;
        return true;
      case EDwToken::Ge:
        op = EDwOp::Ge;
        return true;
      default:
        return false;
    }
  }

  // IN, BETWEEN, FOR and the Case words are plain Identifier tokens, recognised here by their text
  // in any case.
  bool IsWord(std::size_t at, std::string_view word) const {
    const CDwToken& token = Tokens[at];
    return token.Kind == EDwToken::Identifier && dwsyntax::EqualsNoCase(Text.substr(token.Offset, token.Length), word);
  }

  // One node of `op` over operands, as ParseLogic makes them.
  std::uint32_t AddList(EDwOp op, const std::vector<std::uint32_t>& operands) {
    // The node's A is the first index in Program.Operands and B the count.
    auto first = static_cast<std::uint32_t>(Program.Operands.size());
    Program.Operands.insert(Program.Operands.end(), operands.begin(), operands.end());
    return Add(op, first, static_cast<std::uint32_t>(operands.size()), 0, EStatic::Boolean);
  }

  // "x IN (a, b)" is "x = a or x = b"; "x BETWEEN a AND b" is
  // "x >= a and x <= b"; NOT before IN or BETWEEN negates the whole.
  bool ParseMembership(std::uint32_t subject, std::uint32_t& out, int depth) {
    bool negated = Peek().Kind == EDwToken::Not;
    if (negated) Take();
    bool between = IsWord(Pos, "between");
    // Takes the IN or BETWEEN word.
    Take();
    std::vector<std::uint32_t> tests;
    if (between) {
      std::uint32_t low = 0, high = 0, test = 0;
      if (!Enter(++depth) || !ParseAdditive(low, depth + 1) || !AddChecked(EDwOp::Ge, subject, low, test)) return false;
      tests.push_back(test);
      if (Peek().Kind != EDwToken::And) return Fail("Expecting AND instead of " + Describe(Peek()));
      Take();
      if (!ParseAdditive(high, depth + 1) || !AddChecked(EDwOp::Le, subject, high, test)) return false;
      tests.push_back(test);
    } else {
      if (Peek().Kind != EDwToken::LParen) return Fail("Expecting '(' instead of " + Describe(Peek()));
      Take();
      do {
        std::uint32_t value = 0, test = 0;
        if (!Enter(++depth) || !ParseAdditive(value, depth + 1) || !AddChecked(EDwOp::Eq, subject, value, test)) {
          return false;
        }
        tests.push_back(test);
      } while (Peek().Kind == EDwToken::Comma && (Take(), true));
      if (Peek().Kind != EDwToken::RParen) return Fail("Expecting ')' instead of " + Describe(Peek()));
      Take();
    }
    out = AddList(between ? EDwOp::And : EDwOp::Or, tests);
    if (negated) out = Add(EDwOp::Not, out, 0, 0, EStatic::Boolean);
    return true;
  }

  bool AtMembership() const {
    // Looks one past a NOT so that "x not in (...)" is found. The End token keeps Pos + 1 in range
    // whenever Peek is a NOT.
    std::size_t at = Peek().Kind == EDwToken::Not ? Pos + 1 : Pos;
    return at < Tokens.size() && (IsWord(at, "in") || IsWord(at, "between"));
  }

  // "x [not] like pattern": a comparison of PowerBuilder's that the
  // evaluator lacks, so only its form is read.
  bool AtLike() const {
    std::size_t at = Peek().Kind == EDwToken::Not ? Pos + 1 : Pos;
    return FormOnly && at < Tokens.size() && IsWord(at, "like");
  }

  bool ParseComparison(std::uint32_t& out, int depth) {
    if (!Enter(depth) || !ParseAdditive(out, depth + 1)) return false;
    // The subject is out, and ParseMembership replaces out with the resulting list node.
    if (AtMembership()) return ParseMembership(out, out, depth + 1);
    if (AtLike()) {
      if (Peek().Kind == EDwToken::Not) Take();
      Take();
      std::uint32_t pattern = 0;
      if (!Enter(++depth) || !ParseAdditive(pattern, depth + 1)) return false;
      // Only in form-only mode: LIKE is recorded as an Eq node, so the columns on both sides are
      // still collected.
      return AddChecked(EDwOp::Eq, out, pattern, out);
    }
    EDwOp op;
    // Comparisons chain from the left: "a < b = c" becomes Eq(Lt(a, b), c).
    while (ComparisonOp(Peek().Kind, op)) {
      Take();
      std::uint32_t right = 0;
      if (!Enter(++depth) || !ParseAdditive(right, depth + 1)) return false;
      if (!AddChecked(op, out, right, out)) return false;
    }
    return true;
  }

  bool ParseAdditive(std::uint32_t& out, int depth) {
    if (!Enter(depth) || !ParseMultiplicative(out, depth + 1)) return false;
    while (Peek().Kind == EDwToken::Plus || Peek().Kind == EDwToken::Minus) {
      EDwOp op = Take().Kind == EDwToken::Plus ? EDwOp::Add : EDwOp::Subtract;
      std::uint32_t right = 0;
      if (!Enter(++depth) || !ParseMultiplicative(right, depth + 1)) return false;
      if (!AddChecked(op, out, right, out)) return false;
    }
    return true;
  }

  bool ParseMultiplicative(std::uint32_t& out, int depth) {
    if (!Enter(depth) || !ParsePower(out, depth + 1)) return false;
    while (Peek().Kind == EDwToken::Star || Peek().Kind == EDwToken::Slash) {
      EDwOp op = Take().Kind == EDwToken::Star ? EDwOp::Multiply : EDwOp::Divide;
      std::uint32_t right = 0;
      if (!Enter(++depth) || !ParsePower(right, depth + 1)) return false;
      if (!AddChecked(op, out, right, out)) return false;
    }
    return true;
  }

  bool ParsePower(std::uint32_t& out, int depth) {
    if (!Enter(depth) || !ParseUnary(out, depth + 1)) return false;
    // '^' also groups from the left: "2^3^2" is (2^3)^2, which is 64.
    while (Peek().Kind == EDwToken::Caret) {
      Take();
      std::uint32_t right = 0;
      if (!Enter(++depth) || !ParseUnary(right, depth + 1)) return false;
      if (!AddChecked(EDwOp::Power, out, right, out)) return false;
    }
    return true;
  }

  bool ParseUnary(std::uint32_t& out, int depth) {
    if (!Enter(depth)) return false;
    EDwToken kind = Peek().Kind;
    // Unary signs bind tighter than '^': "-x^2" is Power(Negate(x), 2). A '+' adds no node, and
    // "--x" nests two Negate nodes.
    if (kind == EDwToken::Minus || kind == EDwToken::Plus) {
      Take();
      std::uint32_t operand = 0;
      if (!ParseUnary(operand, depth + 1)) return false;
      if (kind == EDwToken::Plus) {
        out = operand;
        return true;
      }
      return AddChecked(EDwOp::Negate, operand, 0, out);
    }
    return ParseOperand(out, depth + 1);
  }

  bool ParseOperand(std::uint32_t& out, int depth) {
    if (!Enter(depth)) return false;
    const CDwToken& token = Peek();
    switch (token.Kind) {
      case EDwToken::Number:
      case EDwToken::String:
      case EDwToken::Date:
        Take();
        // The node's A is the token's constant index; the kind comes from the token kind.
        out = Add(EDwOp::Constant, token.Value, 0, 0,
                  token.Kind == EDwToken::Number   ? EStatic::Number
                  : token.Kind == EDwToken::String ? EStatic::String
                                                   : EStatic::Date);
        return true;
      case EDwToken::ColumnNumber:
        Take();
        // "#0" is refused; column-number slots have an empty name.
        if (token.Value == 0) return Fail("Bad column number " + Describe(token));
        return AddColumn(ColumnSlot(std::string(), static_cast<int>(token.Value)), out);
      case EDwToken::Identifier:
        Take();
        // An identifier right before '(' is a function call, otherwise a column.
        if (Peek().Kind == EDwToken::LParen) return ParseCall(token, out, depth);
        // Names are lowered, so "Amount" and "amount" share one slot.
        return AddColumn(ColumnSlot(dwsyntax::ToLowerAscii(Text.substr(token.Offset, token.Length)), 0), out);
      case EDwToken::LParen:
        Take();
        if (!ParseOr(out, depth + 1)) return false;
        if (Peek().Kind != EDwToken::RParen) return Fail("Expecting ')' instead of " + Describe(Peek()));
        Take();
        return true;
      default:
        return Fail("Expecting a value instead of " + Describe(token));
    }
  }

  // A column, or with "[n]" after it its item n rows after the current one
  // (before it for a negative n).
  bool AddColumn(std::uint32_t slot, std::uint32_t& out) {
    if (Peek().Kind != EDwToken::LBracket) {
      out = Add(EDwOp::Column, slot);
      return true;
    }
    Take();
    bool negate = false;
    // "price[-1]" reaches here as a Number token holding -1, because after '[' the lexer reads the
    // minus as a sign. "price[- 1]" reaches here as Minus then 1, and sets negate.
    if (Peek().Kind == EDwToken::Minus || Peek().Kind == EDwToken::Plus) negate = Take().Kind == EDwToken::Minus;
    if (Peek().Kind != EDwToken::Number) return Fail("Expecting a row offset instead of " + Describe(Peek()));
    std::uint32_t offset = Take().Value;
    if (Peek().Kind != EDwToken::RBracket) return Fail("Expecting ']' instead of " + Describe(Peek()));
    Take();
    // B is the constant index of the offset, not the offset itself; C is 1 when a separate minus
    // came before it.
    out = Add(EDwOp::RelativeColumn, slot, offset, negate ? 1 : 0);
    return true;
  }

  bool IsWord(const CDwToken& token, const char* keyword) const {
    return token.Kind == EDwToken::Identifier &&
           dwsyntax::EqualsNoCase(Text.substr(token.Offset, token.Length), keyword);
  }

  bool ParseCall(const CDwToken& nameToken, std::uint32_t& out, int depth) {
    std::string_view name = Text.substr(nameToken.Offset, nameToken.Length);
    // Case has its own grammar and is not looked up in the function table.
    if (dwsyntax::EqualsNoCase(name, "case")) return ParseCase(out, depth);
    const CDwFunction* function = FunctionTable.Find(name);
    // In form-only mode an unknown name is accepted so that the columns in its arguments are still
    // collected.
    if (!function && !FormOnly) return Fail("Unknown function '" + std::string(name) + "'");
    // This '(' token was seen by ParseOperand but not taken.
    Take();  // (
    std::vector<std::uint32_t> args;
    if (Peek().Kind != EDwToken::RParen) {
      while (true) {
        std::uint32_t arg = 0;
        if (!ParseOr(arg, depth + 1)) return false;
        args.push_back(arg);
        if (Peek().Kind != EDwToken::Comma) break;
        Take();
      }
    }
    std::uint32_t range = 0;
    if (IsWord(Peek(), "for")) {
      // In form-only mode a function not in the table accepts FOR as well.
      if (function && !function->TakesRange) return Fail("Unexpected " + Describe(Peek()));
      Take();
      if (!ParseRange(range, depth)) return false;
    }
    if (Peek().Kind != EDwToken::RParen) return Fail("Expecting ')' instead of " + Describe(Peek()));
    Take();
    int count = static_cast<int>(args.size());
    if (!function) {
      // In form-only mode a bare Constant node marks the call; its value is never read, since such
      // a program is not evaluated.
      out = Add(EDwOp::Constant);
      return true;
    }
    if (count < function->MinArgs || count > function->MaxArgs) {
      return Fail("Wrong number of arguments to '" + std::string(name) + "'");
    }
    for (int i = 0; i < count; ++i) {
      char param = function->Param(i);
      std::uint32_t arg = args[static_cast<std::size_t>(i)];
      // A 'c' parameter needs a bare column node; an expression or a "col[n]" item does not fit.
      // Other letters fit unless both kinds are known and differ.
      bool fits = param == 'c' ? Program.Nodes[arg].Op == EDwOp::Column
                               : StaticOf(param) == EStatic::Unknown || Kinds[arg] == EStatic::Unknown ||
                                     Kinds[arg] == StaticOf(param);
      if (!fits) return Fail("Wrong argument " + std::to_string(i + 1) + " to '" + std::string(name) + "'");
    }
    auto first = static_cast<std::uint32_t>(Program.Operands.size());
    Program.Operands.insert(Program.Operands.end(), args.begin(), args.end());
    // The argument list is followed by one more entry: 0 for no range, else 1 plus the range's
    // index.
    Program.Operands.push_back(range);
    auto index = static_cast<std::uint32_t>(Program.Functions.size());
    Program.Functions.push_back(function);
    // A is the function's index in Program.Functions, B where its arguments start in Operands, and
    // C their count, so the range entry sits at Operands[B + C].
    out = Add(EDwOp::Call, index, first, static_cast<std::uint32_t>(count), StaticOf(function->Result));
    return true;
  }

  // After FOR: ALL, GROUP n, PAGE, CROSSTAB, GRAPH or OBJECT, then an
  // optional DISTINCT with the expressions that tell rows apart. range
  // receives 1 + its index in the program.
  bool ParseRange(std::uint32_t& range, int depth) {
    static const struct {
      const char* Word;
      EDwRangeKind Kind;
    } kKinds[] = {{"all", EDwRangeKind::All},     {"group", EDwRangeKind::Group},
                  {"page", EDwRangeKind::Page},   {"crosstab", EDwRangeKind::Crosstab},
                  {"graph", EDwRangeKind::Graph}, {"object", EDwRangeKind::Object}};
    CDwRangeRef ref;
    bool known = false;
    for (const auto& k : kKinds) {
      if (IsWord(Peek(), k.Word)) {
        ref.Kind = static_cast<std::uint8_t>(k.Kind);
        known = true;
        break;
      }
    }
    if (!known) return Fail("Expecting a range instead of " + Describe(Peek()));
    Take();
    // GROUP keeps the constant index of its number token, not the number itself.
    if (ref.Kind == static_cast<std::uint8_t>(EDwRangeKind::Group)) {
      if (Peek().Kind != EDwToken::Number) return Fail("Expecting a group number instead of " + Describe(Peek()));
      ref.GroupConstant = Take().Value;
    }
    if (IsWord(Peek(), "distinct")) {
      Take();
      ref.Distinct = true;
      std::vector<std::uint32_t> keys;
      // "distinct" followed directly by ')' gives zero keys.
      while (Peek().Kind != EDwToken::RParen) {
        if (!keys.empty()) {
          if (Peek().Kind != EDwToken::Comma) return Fail("Expecting ')' instead of " + Describe(Peek()));
          Take();
        }
        std::uint32_t key = 0;
        if (!ParseOr(key, depth + 1)) return false;
        keys.push_back(key);
      }
      ref.DistinctFirst = static_cast<std::uint32_t>(Program.Operands.size());
      ref.DistinctCount = static_cast<std::uint32_t>(keys.size());
      Program.Operands.insert(Program.Operands.end(), keys.begin(), keys.end());
    }
    Program.Ranges.push_back(ref);
    // Taken after the push, so the first range is 1 and 0 stays free to mean none.
    range = static_cast<std::uint32_t>(Program.Ranges.size());
    return true;
  }

  // Case(subject WHEN values THEN result ... [ELSE result]); the values of a
  // clause are a list of "v", "v1 TO v2" and "IS <op> v", any one of which
  // may match.
  bool ParseCase(std::uint32_t& out, int depth) {
    Take();  // (
    std::vector<std::uint32_t> list;
    std::uint32_t subject = 0;
    if (!ParseOr(subject, depth + 1)) return false;
    list.push_back(subject);
    list.push_back(0);  // clause count, known at the end
    std::uint32_t clauses = 0;
    EStatic kind = EStatic::Unknown;
    bool firstResult = true;
    // The results must be of one kind, as far as compiling can tell.
    auto noteResult = [&](std::uint32_t result) {
      EStatic k = Kinds[result];
      if (firstResult) {
        kind = k;
        firstResult = false;
      } else if (k != kind) {
        if (k != EStatic::Unknown && kind != EStatic::Unknown) return Fail("Expecting results of one kind in Case");
        kind = EStatic::Unknown;
      }
      return true;
    };
    while (IsWord(Peek(), "when")) {
      Take();
      std::size_t countAt = list.size();
      list.push_back(0);
      std::uint32_t tests = 0;
      while (true) {
        std::uint32_t value = 0;
        if (IsWord(Peek(), "is")) {
          Take();
          EDwOp op;
          if (!ComparisonOp(Peek().Kind, op)) return Fail("Expecting a comparison instead of " + Describe(Peek()));
          Take();
          // Values use ParseAdditive so that TO, THEN and commas end them instead of being parsed
          // as part of an expression.
          if (!ParseAdditive(value, depth + 1)) return false;
          list.insert(list.end(), {static_cast<std::uint32_t>(EDwCaseTest::Is), static_cast<std::uint32_t>(op), value});
        } else {
          if (!ParseAdditive(value, depth + 1)) return false;
          if (IsWord(Peek(), "to")) {
            Take();
            std::uint32_t high = 0;
            if (!ParseAdditive(high, depth + 1)) return false;
            list.insert(list.end(), {static_cast<std::uint32_t>(EDwCaseTest::Range), value, high});
          } else {
            list.insert(list.end(), {static_cast<std::uint32_t>(EDwCaseTest::Equal), value});
          }
        }
        ++tests;
        if (Peek().Kind != EDwToken::Comma) break;
        Take();
      }
      list[countAt] = tests;
      if (!IsWord(Peek(), "then")) return Fail("Expecting THEN instead of " + Describe(Peek()));
      Take();
      std::uint32_t result = 0;
      if (!ParseOr(result, depth + 1)) return false;
      list.push_back(result);
      if (!noteResult(result)) return false;
      ++clauses;
    }
    if (clauses == 0) return Fail("Expecting WHEN instead of " + Describe(Peek()));
    list[1] = clauses;
    if (IsWord(Peek(), "else")) {
      Take();
      std::uint32_t result = 0;
      if (!ParseOr(result, depth + 1)) return false;
      list.push_back(1);
      list.push_back(result);
      if (!noteResult(result)) return false;
    } else {
      list.push_back(0);
    }
    if (Peek().Kind != EDwToken::RParen) return Fail("Expecting ')' instead of " + Describe(Peek()));
    Take();
    auto first = static_cast<std::uint32_t>(Program.Operands.size());
    Program.Operands.insert(Program.Operands.end(), list.begin(), list.end());
    out = Add(EDwOp::Case, first, static_cast<std::uint32_t>(list.size()), 0, kind);
    return true;
  }

  std::uint32_t ColumnSlot(std::string name, int number) {
    // This is a linear search; a named column has number 0 and a numbered one an empty name, so
    // "#1" and a named column never share a slot.
    auto& columns = Program.Columns;
    auto it = std::find_if(columns.begin(), columns.end(),
                           [&](const CDwColumnRef& c) { return c.Number == number && c.Name == name; });
    if (it != columns.end()) return static_cast<std::uint32_t>(it - columns.begin());
    columns.push_back(CDwColumnRef{std::move(name), number});
    return static_cast<std::uint32_t>(columns.size() - 1);
  }

  std::string_view Text;
  const std::vector<CDwToken>& Tokens;
  const CDwFunctionRegistry& FunctionTable;
  CDwProgram& Program;
  std::string& Error;
  const bool FormOnly;
  std::size_t Pos = 0;
  std::vector<EStatic> Kinds;  // one per node
};

}  // namespace

bool ParseDwProgram(std::string_view text, const CDwLexResult& lexed, const CDwFunctionRegistry& functions,
                    CDwProgram& program, std::string& error) {
  // The program is reset, and ConstantCount is taken from the lexer so that constant indexes can
  // be checked against it.
  program = CDwProgram();
  program.ConstantCount = lexed.Constants.size();
  // An empty token list, which a successful lex never yields since it always ends with End,
  // returns false without setting error.
  if (lexed.Tokens.empty()) return false;
  return CParser(text, lexed, functions, program, error).Run();
}

bool CheckDwExpressionForm(std::string_view text, std::vector<CDwColumnRef>& columns, std::string& error) {
  columns.clear();
  CDwLexResult lexed;
  if (!LexDwExpression(text, lexed)) {
    error = lexed.Error;
    return false;
  }
  // An empty registry: every call counts as unknown, and form-only mode accepts it.
  static const CDwFunctionRegistry kNoFunctions;
  CDwProgram program;
  program.ConstantCount = lexed.Constants.size();
  if (!CParser(text, lexed, kNoFunctions, program, error, true).Run()) return false;
  // columns is filled only when both the lex and the parse succeed; on failure it stays empty.
  columns = std::move(program.Columns);
  return true;
}

}  // namespace pbrt::expr
