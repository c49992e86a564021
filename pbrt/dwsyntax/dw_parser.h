// Compiles DataWindow source text (an exported .srd already converted to the
// ANSI code page, or a syntax string) into a CDwModel.
//
// Accepted: `$PBExportHeader$` / `$PBExportComments$` lines (also after `HA`),
// `release N;`, and blocks `keyword(...)` in any order: datawindow, the
// bands, table, group, crosstab, sparse, objects of any type, data, and any
// other block (kept). A `data(...)` block holds the rows' values one row
// after the other, separated by commas or blanks (a comma before the `)`
// ends the last row); an unquoted datetime has its time one blank after its
// date (`2005-02-02 00:00:00:000000`). `data(null )` alone is one row holding
// null where the table has one column, and no rows where it has more.
//
// Also read as exports write them:
// - a release may have a decimal part (`release 12.5;`);
// - `//` where a token would start comments out the rest of its line;
// - an attribute name may carry an index, part of its name (`crosstabdata(1)=`);
// - an empty data value of a column that is not text is a null item.
//
// Refused, with the line and character position of the fault: unterminated
// quotes or parentheses, attributes without a value, a second datawindow,
// table, crosstab or sparse block or band of the same name, a group without
// a level, data values that do not fill whole rows, and text without a
// datawindow block; and what PowerBuilder's syntax reader refuses although
// the text is well formed: a table column of a type that is none (`lnog`), a
// data value that is not of its column's type, a column object whose id=
// names no column of the table, and, when an expression check is given, a
// computed field's expression or an object's or band's property expression
// (the text after the tab of `color="0~tif(x > 1, 255, 0)"`) that it refuses;
// the attributes whose tabs are their text's own (dw_tabbed_attributes.h: a
// report's criteria, a code table, a tag) hold no expression to judge.
#ifndef VELMORA_PBRT_DWSYNTAX_DW_PARSER_H_
#define VELMORA_PBRT_DWSYNTAX_DW_PARSER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "dwsyntax/dw_model.h"

namespace pbrt::dwsyntax {

struct CDwSyntaxError {
  size_t Line = 0;      // 1-based
  size_t Position = 0;  // 1-based character in the line
  std::string Message;

  // "line <L>, position <P>: <message>"
  std::string Text() const;
};

// Judges one expression of the model once the whole source is read; false
// with why, said after "the expression of '<object>' " ("does not compile:
// ..."). The engine's compiler knows expressions; this layer does not.
using FDwExpressionCheck = bool (*)(const CDwModel& model, std::string_view expression, std::string& why);

// Never throws. On failure `model` is left empty. `codePage` is the ANSI
// code page of the text, 0 for the process's. Without `checkExpression`,
// expressions are kept unjudged.
bool ParseDwSyntax(std::string_view text, CDwModel& model, CDwSyntaxError& error, unsigned codePage = 0,
                   FDwExpressionCheck checkExpression = nullptr);

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_PARSER_H_
