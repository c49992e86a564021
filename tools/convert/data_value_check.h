// The values of a --data file checked against their columns' types before
// the import, with the runtime's own reader of a value, so that the file is
// refused naming the line, the column and what is wrong with the value: the
// import itself only fails.
#ifndef VELMORA_TOOLS_CONVERT_DATA_VALUE_CHECK_H_
#define VELMORA_TOOLS_CONVERT_DATA_VALUE_CHECK_H_

#include <string>
#include <string_view>
#include <vector>

#include "data_columns.h"
#include "dwsyntax/dw_data.h"

// A value of the type in words, as a refusal says it: "a long", "an
// unsigned long", "a decimal", "a date (yyyy-mm-dd)"...; for a time or a
// date and time, the form it is read in. Empty for text (char, and types
// the runtime does not know), of which every value is one.
std::string TypeInWords(const pbrt::dwsyntax::CDwColumnType& type);

// False with the reason ("line 6, column emp_id: -847 is not an unsigned
// long") at the first value of the text that the import would refuse,
// lines read as it reads them. An empty value is a null, which every column
// takes; values past the last column are left to the count of values.
bool CheckRowValues(std::string_view text, const std::vector<CDataColumn>& columns, std::string& error);

#endif  // VELMORA_TOOLS_CONVERT_DATA_VALUE_CHECK_H_
