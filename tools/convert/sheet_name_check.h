// The sheet names of a conversion, checked before the library sees them:
// it refuses a name that a workbook cannot hold without saying why, so the
// converter says it instead, naming the source and --sheet.
#ifndef VELMORA_TOOLS_CONVERT_SHEET_NAME_CHECK_H_
#define VELMORA_TOOLS_CONVERT_SHEET_NAME_CHECK_H_

#include <string>
#include <vector>

#include "convert_options.h"

// Empty when every source's sheet name can be written, else why the first
// that cannot: a name that is empty or over 31 bytes (of the process's ANSI
// code page), holds one of : * ? / \ [ ] or a control character, begins or
// ends with an apostrophe, or is "History"; or a name that an earlier
// source has already, letter case aside, as Excel compares them (the same
// source given twice is said so).
std::string SheetNamesRefusal(const std::vector<CConvertSource>& sources);

#endif  // VELMORA_TOOLS_CONVERT_SHEET_NAME_CHECK_H_
