// The text pbrt-describe prints for one loaded DataStore: the answer to one
// request, or the summary, framed when asked. Answers are the engine's bytes
// as they are (ANSI text, lists TAB-separated, the syntax and the data with
// their CR LF); each printed block ends in CR LF.
#ifndef VELMORA_PBRT_TOOLS_DESCRIBE_DESCRIBE_PRINTER_H_
#define VELMORA_PBRT_TOOLS_DESCRIBE_DESCRIBE_PRINTER_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <string>

#include "tools/describe/describe_options.h"

namespace pbrt::describe {

// The Evaluate request that Describe gets for `expression` at `row`.
std::string EvaluateRequest(const std::string& expression, long row);

// `store` is a DataStore of the engine's host interface, loaded from
// `file`. Modify requests change it, so later requests see the change.
//   Describe  <property> = <answer>
//   Evaluate  Evaluate('<expression>', <row>) = <answer>, one line per row
//   RowCount  RowCount = <n>
//   Syntax    the syntax as it is
//   Data      the data text as it is (nothing without rows)
//   Modify    Modify(<text>) = <answer>, the answer empty when accepted
//   Summary   PrintDescribeSummary
std::string PrintDescribeRequest(HWND store, const std::string& file, const CDescribeRequest& request);

// File, processing, units, bands, rows and every object (an unnamed one by
// its generated name) with its type and band; a report or drop-down object with its child from the library
// path, or why it cannot be loaded.
std::string PrintDescribeSummary(HWND store, const std::string& file);

// `text`, the `answer`th answer (from 1) of the `run`th run, after the line
// "[answer <run>.<answer>: <bytes> bytes]" and CR LF. The length, not the
// text, says where the answer ends: an answer may hold any line.
std::string FrameDescribeAnswer(size_t run, size_t answer, const std::string& text);

}  // namespace pbrt::describe

#endif  // VELMORA_PBRT_TOOLS_DESCRIBE_DESCRIBE_PRINTER_H_
