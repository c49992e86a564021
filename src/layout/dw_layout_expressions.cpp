// DataWindow expressions evaluated through Describe("Evaluate('...', row)"),
// and the per-row cache that lets every object using the same expression
// share one evaluation per data row.
#include <windows.h>

#include <string>

#include "context/text_helpers.h"
#include "layout/dw_layout.h"

namespace {

// The expression as it travels inside the single quotes of Evaluate('...').
std::string QuotableExpression(const std::string& expression) {
  return ReplaceAll(RemoveEnclosingQuotes(Trim(expression)), "'", "\"");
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
  bool inSingle = false;
  bool inDouble = false;
  bool afterBlank = false;
  for (size_t i = 0; i < quoted.size(); ++i) {
    const char c = quoted[i];
    if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < quoted.size()) {
      // A double-byte character is copied whole and never lowered.
      normalised += c;
      normalised += quoted[++i];
      afterBlank = false;
      continue;
    }
    if (c == ' ' && afterBlank) continue;
    if (c == '\'') {
      inSingle = !inSingle;
      afterBlank = false;
    } else if (c == '"') {
      inDouble = !inDouble;
      afterBlank = false;
    } else {
      afterBlank = c == ' ';
    }
    const bool keep = inSingle || inDouble || c == ' ' || c < 'A' || c > 'Z';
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
