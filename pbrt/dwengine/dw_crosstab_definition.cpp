/*
 * Reads a crosstab block into column keys, row keys and value expressions, and supplies name
 * helpers for expression text. Key lists are split at commas and tabs. The values text is lexed
 * and split at commas outside parentheses, and each part must be one aggregate call with a single
 * argument and an optional "for crosstab". ForEachName lexes an expression and reports each
 * identifier that is neither a function call nor a keyword. ExpressionNames collects those
 * identifiers, and RenameInExpression rewrites them.
 */
#include "dwengine/dw_crosstab_definition.h"

#include "dwsyntax/dw_attributes.h"
#include "expr/dw_expr_lexer.h"

namespace pbrt::dwengine {
namespace {

using pbrt::dwsyntax::EqualsNoCase;
using pbrt::dwsyntax::Trim;

// "a, b<TAB>c" as its entries.
std::vector<std::string> SplitNames(std::string_view text) {
  // Parts are trimmed and empty ones are dropped, so "a, b<TAB>c" gives a, b and c, and ",," gives
  // nothing. The `<=` lets a final empty tail be seen, and the loop ends once no separator
  // remains.
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(",\t", start);
    std::string_view part =
        Trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!part.empty()) names.emplace_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return names;
}

// Matched in any letter case.
bool IsKeyword(std::string_view word) {
  static const char* const kKeywords[] = {"for",  "all",  "group", "page", "crosstab", "graph", "object", "distinct",
                                          "case", "when", "then",  "else", "to",       "is",    "true",   "false"};
  for (const char* keyword : kKeywords) {
    if (EqualsNoCase(word, keyword)) return true;
  }
  return false;
}

// Calls fn(token) for each token that names a column or computed field.
template <typename F>
bool ForEachName(std::string_view expression, F fn) {
  // An identifier directly followed by "(" is a called function and is skipped. The loop stops
  // before the last token, so every identifier has a successor to check. On a lexing failure fn is
  // never called. Example: "if(a > b, a, 0)" reports a, b and a.
  expr::CDwLexResult lexed;
  if (!expr::LexDwExpression(expression, lexed)) return false;
  const auto& tokens = lexed.Tokens;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].Kind != expr::EDwToken::Identifier || tokens[i + 1].Kind == expr::EDwToken::LParen) continue;
    std::string_view word = expression.substr(tokens[i].Offset, tokens[i].Length);
    if (!IsKeyword(word)) fn(tokens[i], word);
  }
  return true;
}

const struct {
  const char* Name;
  EDwCrosstabAggregate Aggregate;
} kAggregates[] = {{"sum", EDwCrosstabAggregate::Sum},
                   {"count", EDwCrosstabAggregate::Count},
                   {"avg", EDwCrosstabAggregate::Avg},
                   {"max", EDwCrosstabAggregate::Max},
                   {"min", EDwCrosstabAggregate::Min}};

// One value: "sum(amount for crosstab)", read from its tokens.
bool ParseValue(std::string_view text, CDwCrosstabValue& value, std::string& error) {
  // The error is set first and cleared only on success, so every false return carries it. Example:
  // "sum(amount for crosstab)" lexes as sum ( amount for crosstab ) End. Here end is 5; "for" at 3
  // and "crosstab" at 4 move end to 3, and the argument is the text between "(" and "for", which
  // is "amount".
  value.Text = std::string(Trim(text));
  error = "crosstab value \"" + value.Text + "\" is not sum, count, avg, max or min of an expression";
  expr::CDwLexResult lexed;
  if (!expr::LexDwExpression(value.Text, lexed)) return false;
  const auto& t = lexed.Tokens;
  // name ( ... ) End, with the parentheses matching each other.
  if (t.size() < 5 || t[0].Kind != expr::EDwToken::Identifier || t[1].Kind != expr::EDwToken::LParen ||
      t[t.size() - 2].Kind != expr::EDwToken::RParen) {
    return false;
  }
  std::string_view name = std::string_view(value.Text).substr(t[0].Offset, t[0].Length);
  bool known = false;
  for (const auto& aggregate : kAggregates) {
    if (EqualsNoCase(name, aggregate.Name)) {
      value.Aggregate = aggregate.Aggregate;
      known = true;
    }
  }
  if (!known) return false;
  size_t end = t.size() - 2;  // the closing parenthesis
  // Depth falling back to 0 before the last ")" rejects "sum(a)+(b)". A comma directly inside the
  // call's parentheses rejects "max(a, b)".
  int depth = 0;
  for (size_t i = 1; i < end; ++i) {
    if (t[i].Kind == expr::EDwToken::LParen) ++depth;
    if (t[i].Kind == expr::EDwToken::RParen && --depth == 0) return false;  // closes before the end
    if (depth == 1 && t[i].Kind == expr::EDwToken::Comma) return false;     // a second argument
  }
  // An optional "for crosstab" before the closing parenthesis.
  auto word = [&](size_t i) { return std::string_view(value.Text).substr(t[i].Offset, t[i].Length); };
  if (end >= 4 && t[end - 2].Kind == expr::EDwToken::Identifier && EqualsNoCase(word(end - 2), "for")) {
    // "for" followed by anything other than "crosstab" is rejected.
    if (t[end - 1].Kind != expr::EDwToken::Identifier || !EqualsNoCase(word(end - 1), "crosstab")) return false;
    end -= 2;
  }
  size_t from = t[1].Offset + 1;
  value.Argument = std::string(Trim(std::string_view(value.Text).substr(from, t[end].Offset - from)));
  if (value.Argument.empty()) return false;
  error.clear();
  return true;
}

}  // namespace

// `out` is reset first. Rows may be empty, but columns and values may not.
bool ParseCrosstabDefinition(const dwsyntax::CDwBlock& block, CDwCrosstabDefinition& out, std::string& error) {
  out = CDwCrosstabDefinition();
  out.Columns = SplitNames(block.Attributes.Text("columns"));
  out.Rows = SplitNames(block.Attributes.Text("rows"));
  if (out.Columns.empty()) {
    error = "the crosstab names no columns";
    return false;
  }
  // Values are split at the commas outside parentheses and literals.
  std::string_view values = block.Attributes.Text("values");
  expr::CDwLexResult lexed;
  if (!expr::LexDwExpression(values, lexed)) {
    error = "crosstab values \"" + std::string(values) + "\": " + lexed.Error;
    return false;
  }
  int depth = 0;
  size_t start = 0;
  // Example: "sum(a), count(b)" splits at the comma outside parentheses and at End, giving two
  // values. A trailing comma leaves an empty part at End, which ends the loop. An empty part
  // between two commas fails in ParseValue.
  for (const expr::CDwToken& token : lexed.Tokens) {
    if (token.Kind == expr::EDwToken::LParen) ++depth;
    if (token.Kind == expr::EDwToken::RParen) --depth;
    bool split = token.Kind == expr::EDwToken::End || (depth == 0 && token.Kind == expr::EDwToken::Comma);
    if (!split) continue;
    std::string_view part = Trim(values.substr(start, token.Offset - start));
    start = token.Offset + 1;
    if (part.empty() && token.Kind == expr::EDwToken::End) break;
    CDwCrosstabValue value;
    if (!ParseValue(part, value, error)) return false;
    out.Values.push_back(std::move(value));
  }
  if (out.Values.empty()) {
    error = "the crosstab names no values";
    return false;
  }
  return true;
}

// Names are kept in order, with repeats.
std::vector<std::string> ExpressionNames(std::string_view expression) {
  std::vector<std::string> names;
  ForEachName(expression, [&](const expr::CDwToken&, std::string_view word) { names.emplace_back(word); });
  return names;
}

// The text between matches is copied unchanged, and a lexing failure returns the input. Example:
// renaming "a" to "b" in "a + abs(a)" gives "b + abs(b)", because abs is called and so not
// renamed.
std::string RenameInExpression(std::string_view expression, std::string_view from, std::string_view to) {
  std::string out;
  size_t copied = 0;
  bool lexed = ForEachName(expression, [&](const expr::CDwToken& token, std::string_view word) {
    if (!EqualsNoCase(word, from)) return;
    out.append(expression.substr(copied, token.Offset - copied));
    out.append(to);
    copied = token.Offset + token.Length;
  });
  if (!lexed) return std::string(expression);
  out.append(expression.substr(copied));
  return out;
}

}  // namespace pbrt::dwengine
