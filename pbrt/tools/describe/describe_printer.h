// The text pbrt-describe prints for one loaded DataStore: the answer to one
// request, or the summary. Answers are the engine's bytes as they are (ANSI
// text, lists TAB-separated, the syntax and the data with their CR LF); each
// printed block ends in CR LF.
#ifndef VELMORA_PBRT_TOOLS_DESCRIBE_DESCRIBE_PRINTER_H_
#define VELMORA_PBRT_TOOLS_DESCRIBE_DESCRIBE_PRINTER_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "tools/describe/describe_options.h"

namespace pbrt::describe {

// The Evaluate request that Describe gets for `expression` at `row`.
std::string EvaluateRequest(const std::string& expression, long row);

// `store` is a DataStore of the engine's host interface. Modify requests
// change it, so later requests see the change.
//   Describe  <property> = <answer>
//   Evaluate  Evaluate('<expression>', <row>) = <answer>, one line per row
//   RowCount  RowCount = <n>
//   Syntax    the syntax as it is
//   Data      the data text as it is (nothing without rows)
//   Modify    Modify(<text>) = <answer>, the answer empty when accepted
std::string PrintDescribeRequest(HWND store, const CDescribeRequest& request);

// File, processing, units, bands, rows and the named objects with their type
// and band; a report or drop-down object with its child from the library
// path, or why it cannot be loaded.
std::string PrintDescribeSummary(HWND store, const std::string& file);

}  // namespace pbrt::describe

#endif  // VELMORA_PBRT_TOOLS_DESCRIBE_DESCRIBE_PRINTER_H_
