// Writes a parity case through libxlsxwriter's own calls: the form the kit's
// .xlsx rows are held to.
#ifndef VELMORA_TESTS_KIT_XLSX_PARITY_LXW_CASE_WRITER_H_
#define VELMORA_TESTS_KIT_XLSX_PARITY_LXW_CASE_WRITER_H_

#include <string>

#include "tests/kit/xlsx_parity/parity_cases.h"

namespace parity {

// Saves `parityCase` at `path` (ANSI) through worksheet_write_*,
// worksheet_set_row*, worksheet_merge_range and worksheet_insert_image_*,
// in libxlsxwriter's normal mode, or in its constant-memory mode (only for
// cases that FitsConstantMemory). False, with a line on standard error,
// when a call failed.
bool WriteThroughLibrary(const ParityCase& parityCase, const std::string& path, bool constantMemory);

}  // namespace parity

#endif  // VELMORA_TESTS_KIT_XLSX_PARITY_LXW_CASE_WRITER_H_
