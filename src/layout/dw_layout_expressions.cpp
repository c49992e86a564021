// DataWindow expressions evaluated through Describe("Evaluate('...', row)"),
// and the per-row cache that lets every object using the same expression
// share one evaluation per data row.
#include <windows.h>

#include <string>

#include "context/text_helpers.h"
#include "layout/dw_layout.h"

namespace {

bool IsLeadByte(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE; }

// Whether text[i] begins a character that is copied as two bytes: a
// double-byte character, or inside a literal an escape (~ and the character
// after it, when that is a single-byte one).
bool IsPairAt(const std::string& text, size_t i, bool inLiteral) {
  if (i + 1 >= text.size()) return false;
  return IsLeadByte(text[i]) || (inLiteral && text[i] == '~' && !IsLeadByte(text[i + 1]));
}

// The expression as it travels inside the single quotes of Evaluate('...'):
// every literal between double quotes. A quote inside a literal is written
// with the language's escape (~" or ~'), so that it neither ends the literal
// nor the quotes of Evaluate; escapes already there stay as written.
std::string QuotableExpression(const std::string& expression) {
  const std::string text = RemoveEnclosingQuotes(Trim(expression));
  std::string quotable;
  quotable.reserve(text.size());
  char literalQuote = 0;  // the quote that opened the literal being copied
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsPairAt(text, i, literalQuote != 0)) {
      quotable += c;
      quotable += text[++i];
    } else if (c != '\'' && c != '"') {
      quotable += c;
    } else if (literalQuote == 0 || c == literalQuote) {
      literalQuote = literalQuote == 0 ? c : 0;
      quotable += '"';
    } else {
      quotable += '~';
      quotable += c;
    }
  }
  return quotable;
}

std::string EvaluateAt(const CDwLayout& layout, const std::string& expression, std::int32_t row) {
  const std::string value = layout.Describe("Evaluate('" + expression + "', " + std::to_string(row) + ")");
  return IsNoValue(value) ? std::string() : value;
}

}  // namespace

std::string CDwLayout::Evaluate(const std::string& expression, std::int32_t row) const {
  return EvaluateAt(*this, QuotableExpression(expression), row);
}

void CDwLayout::RegisterExpression(std::string& expression) {
  const std::string quoted = QuotableExpression(expression);
  std::string normalised;
  normalised.reserve(quoted.size());
  // Every literal is between double quotes now (see QuotableExpression).
  bool inLiteral = false;
  bool afterBlank = false;
  for (size_t i = 0; i < quoted.size(); ++i) {
    const char c = quoted[i];
    if (IsPairAt(quoted, i, inLiteral)) {
      // A double-byte character is copied whole and never lowered; an
      // escape in a literal is copied whole and keeps the literal open.
      normalised += c;
      normalised += quoted[++i];
      afterBlank = false;
      continue;
    }
    if (c == ' ' && afterBlank) continue;
    if (c == '"') {
      inLiteral = !inLiteral;
      afterBlank = false;
    } else {
      afterBlank = c == ' ';
    }
    const bool keep = inLiteral || c == ' ' || c < 'A' || c > 'Z';
    normalised += keep ? c : static_cast<char>(c - 'A' + 'a');
  }
  expression = normalised;
  if (normalised.empty()) return;
  for (const ExpressionEntry& entry : Expressions) {
    if (entry.Text == normalised) return;
  }
  Expressions.push_back(ExpressionEntry{normalised, {}});
}

void CDwLayout::EvaluateExpressionsForRow(std::int32_t row) {
  if (row == CachedRow) return;
  CachedRow = row;
  for (ExpressionEntry& entry : Expressions) {
    entry.Values.clear();
    for (std::int32_t i = 0; i < RowsPerDetail && row + i <= RowCount; ++i) {
      entry.Values.push_back(EvaluateAt(*this, entry.Text, row + i));
    }
  }
}

std::string CDwLayout::GetCachedExpressionValue(const std::string& expression, std::int32_t position) const {
  for (const ExpressionEntry& entry : Expressions) {
    if (entry.Text != expression) continue;
    if (position < 1 || static_cast<size_t>(position) > entry.Values.size()) return std::string();
    return entry.Values[position - 1];
  }
  return std::string();
}
