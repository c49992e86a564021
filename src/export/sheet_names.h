// The sheet names a conversion is given.
#ifndef VELMORA_EXPORT_SHEET_NAMES_H_
#define VELMORA_EXPORT_SHEET_NAMES_H_

#include <string>
#include <vector>

// Each name is 1 to 31 bytes, holds none of ":", "*", "?" and "/", and
// differs from every later name in that name's first 31 bytes (letter case
// counts).
bool SheetNamesAreValid(const std::vector<std::string>& names);

#endif  // VELMORA_EXPORT_SHEET_NAMES_H_
