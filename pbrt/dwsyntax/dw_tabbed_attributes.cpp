#include "dwsyntax/dw_tabbed_attributes.h"

#include "dwsyntax/dw_text.h"

namespace pbrt::dwsyntax {

namespace {

// Each with why its tabs mark no expression.
const char* const kTabbedAttributes[] = {
    "criteria",  // a report's retrieval criteria: a grid of conditions, a tab between cells, a line per OR'd row
    "values",    // a column's code table: display<TAB>data pairs, each ended by a slash
    "tag",       // the application's own free text, which sources hold tabs in
};

}  // namespace

bool HoldsNoExpression(std::string_view attribute) {
  for (const char* name : kTabbedAttributes) {
    if (EqualsNoCase(attribute, name)) return true;
  }
  return false;
}

}  // namespace pbrt::dwsyntax
