// The retrieval arguments a DataWindow declares in its table block,
// arguments=(("report_layout", string) ("year", number)), as its expressions
// read them: by name, like columns (after the table's columns and the
// computed fields), each the value the host bound to it (CDwDataWindow::
// ArgumentValues, by position) or null while none is bound.
#ifndef VELMORA_PBRT_DWENGINE_DW_RETRIEVAL_ARGUMENTS_H_
#define VELMORA_PBRT_DWENGINE_DW_RETRIEVAL_ARGUMENTS_H_

#include <string>
#include <string_view>
#include <vector>

#include "dwsyntax/dw_model.h"
#include "expr/dw_value.h"

namespace pbrt::dwengine {

struct CDwRetrievalArgument {
  std::string Name;
  std::string Type;  // as declared, lower-case: string, number, date, datetime, time, ...
};

std::vector<CDwRetrievalArgument> DwRetrievalArguments(const dwsyntax::CDwModel& model);

// The argument of that name (any letter case), from 0; -1 when none.
int FindDwRetrievalArgument(const dwsyntax::CDwModel& model, std::string_view name);

// text as a value of the declared type: numbers for the number types (number,
// decimal, long, ulong, integer, uint, real, double), dates, datetimes and
// times as ReadDwDateText and the time literals read them, the text itself
// for string and anything else. False when the text does not read as its type.
bool DwRetrievalArgumentValue(std::string_view type, std::string_view text, expr::CDwValue& out);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_RETRIEVAL_ARGUMENTS_H_
