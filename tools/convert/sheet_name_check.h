// The sheet names of a conversion, made and checked before the library sees
// them: it takes them as text of the process's ANSI code page and refuses a
// name that a workbook cannot hold without saying why, so the converter
// says it instead, naming the source and --sheet.
#ifndef VELMORA_TOOLS_CONVERT_SHEET_NAME_CHECK_H_
#define VELMORA_TOOLS_CONVERT_SHEET_NAME_CHECK_H_

#include <string>
#include <vector>

#include "convert_options.h"

struct CSheetNames {
  std::vector<std::string> Names;     // one per source, in its order: text of the code page
  std::vector<std::string> Warnings;  // one per name that fell back, saying so
};

// Makes each source's sheet name in ANSI code page `codePage`: a name taken
// from a file name is cut to 31 bytes without splitting a double-byte
// character. A name holding a character the code page lacks falls back to
// "Sheet" and the source's number (the next number no other source's name
// is, letter case aside), with a warning that names it. False, with why,
// when a name cannot be written: it is empty or over 31 bytes, holds one
// of : * ? / \ [ ] or a control character, begins or ends with an
// apostrophe, or is "History"; or an earlier source has it already, letter
// case aside, as Excel compares them (the same source given twice is said
// so).
bool MakeSheetNames(const std::vector<CConvertSource>& sources, unsigned codePage, CSheetNames& names,
                    std::string& refusal);

#endif  // VELMORA_TOOLS_CONVERT_SHEET_NAME_CHECK_H_
