// The definition of a crosstab as its crosstab(...) block writes it:
//   columns = "quarter"                  the column keys (comma- or tab-separated)
//   rows = "region"                      the row keys
//   values = "sum(amount for crosstab)"  the value expressions, comma-separated
// Keys are column names. A value is one of sum, count, avg, max or min of an
// expression over the source rows of one cell; "for crosstab" may be left out.
// Also the small expression-text helpers the expansion needs.
#ifndef VELMORA_PBRT_DWENGINE_DW_CROSSTAB_DEFINITION_H_
#define VELMORA_PBRT_DWENGINE_DW_CROSSTAB_DEFINITION_H_

#include <string>
#include <string_view>
#include <vector>

#include "dwsyntax/dw_model.h"

namespace pbrt::dwengine {

enum class EDwCrosstabAggregate { Sum, Count, Avg, Max, Min };

struct CDwCrosstabValue {
  std::string Text;  // as written: "sum(amount for crosstab)"
  EDwCrosstabAggregate Aggregate = EDwCrosstabAggregate::Sum;
  std::string Argument;  // the expression aggregated: "amount"
};

struct CDwCrosstabDefinition {
  std::vector<std::string> Columns;
  std::vector<std::string> Rows;
  std::vector<CDwCrosstabValue> Values;
};

// False with `error` when the block has no columns or values, or a value is
// not an aggregate of the forms above.
bool ParseCrosstabDefinition(const dwsyntax::CDwBlock& block, CDwCrosstabDefinition& out, std::string& error);

// The names an expression reads as columns or computed fields: words outside
// literals that are neither called as functions nor keywords (for, all,
// crosstab, case, when, ...). Empty when the text does not read as tokens.
std::vector<std::string> ExpressionNames(std::string_view expression);

// The expression with every such name equal to `from` (any letter case)
// written as `to`; literals and function names are left alone.
std::string RenameInExpression(std::string_view expression, std::string_view from, std::string_view to);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_CROSSTAB_DEFINITION_H_
