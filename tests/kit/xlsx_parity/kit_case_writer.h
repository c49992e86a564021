// Writes a parity case through the kit, as the library calls it.
#ifndef VELMORA_TESTS_KIT_XLSX_PARITY_KIT_CASE_WRITER_H_
#define VELMORA_TESTS_KIT_XLSX_PARITY_KIT_CASE_WRITER_H_

#include <string>

#include "tests/kit/xlsx_parity/parity_cases.h"

namespace parity {

// Saves `parityCase` as an .xlsx book at `path` (ANSI). False, with a line
// on standard error, when a call of the kit refused.
bool WriteThroughKit(const ParityCase& parityCase, const std::string& path);

}  // namespace parity

#endif  // VELMORA_TESTS_KIT_XLSX_PARITY_KIT_CASE_WRITER_H_
