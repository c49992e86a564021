// Saying why a save failed where a person or a host program can read it.
//
// A book's Save answers only true or false, and a host (a PowerBuilder
// application) gets no more from the library. libxlsxwriter, the .xlsx
// writer, says why it failed in "[ERROR]..." lines on standard error; the
// kit says why for every other failed save in one line of the same form, so
// that whoever reads standard error (the converter tool) finds the reason of
// either format in the same place. Where standard error leads nowhere, as in
// a windowed application, the line is lost and nothing else changes.
#ifndef VELMORA_KIT_SAVE_FAILURE_H_
#define VELMORA_KIT_SAVE_FAILURE_H_

#include <windows.h>

#include <string>

namespace kit {

// "[ERROR] cannot write '<path>': <the system's message for error>", without
// a line end; the message is the system's, in its language and the process's
// ANSI code page, or "system error <n>" where it has none.
std::string SaveFailureLine(const char* path, DWORD error);

// Writes SaveFailureLine on standard error. GetLastError is kept. Never
// throws.
void ReportSaveFailure(const char* path, DWORD error);

}  // namespace kit

#endif  // VELMORA_KIT_SAVE_FAILURE_H_
