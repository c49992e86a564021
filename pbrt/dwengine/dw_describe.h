// Describe: the answer to one property request on a DataWindow.
//
// Answer forms:
//   a value                 plain text, never quoted ("5", "report", "Arial")
//   a value with expression "<default><TAB><expression>" quoted as a whole
//   a list                  TAB-separated (Objects, Bands, Crosstab.Columns, sparse)
//   "?"                     a valid property without a value
//   "!"                     an invalid property or object
// Keywords and object names match regardless of letter case; object types,
// band names and keywords in answers are lower case.
//
// Requests:
//   DataWindow.<property>         datawindow(...) attributes (print.margin.left, ...)
//                                 and the computed Syntax, Syntax.Data, Data,
//                                 Objects, Bands, Nested, Crosstab.*, sparse,
//                                 NoUserPrompt, Table.<attribute>
//   DataWindow.<band>.<property>  Height, Color, Height.AutoSize, ... of any band
//   <object>.<property>           attributes of a named object, and Type, Name,
//                                 Band, ColType, ID, Edit.Style, the column's
//                                 table attributes (dbName, Initial, Values, ...)
//   #<n>.<property>               the same for the n-th table column
//   Evaluate('<expression>', <row>)
// One property per request.
#ifndef VELMORA_PBRT_DWENGINE_DW_DESCRIBE_H_
#define VELMORA_PBRT_DWENGINE_DW_DESCRIBE_H_

#include <string>
#include <string_view>

#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

std::string DescribeDw(const CDwDataWindow& dw, std::string_view request);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_DESCRIBE_H_
