// The .xls (BIFF8) writer: serialises a book's model into a compound file
// whose "Workbook" stream holds the globals and one worksheet substream per
// sheet.
#ifndef VELMORA_KIT_XLS_WORKBOOK_WRITER_H_
#define VELMORA_KIT_XLS_WORKBOOK_WRITER_H_

#include <cstdint>
#include <vector>

#include "kit/book_view.h"

namespace kit {

// The whole Workbook stream of `book` in `out`; false (and `out` empty)
// when it cannot be made (memory). A book without sheets gets one empty
// sheet "Sheet1". Never throws.
bool BuildXlsWorkbookStream(const BookRecord& book, std::vector<std::uint8_t>* out);

// Writes `book` as an .xls file at `path` (ANSI), replacing the file; a
// failed write leaves no file behind, and GetLastError tells why (a full
// disk, a missing folder, memory). Never throws.
bool WriteXlsFile(const BookRecord& book, const char* path);

}  // namespace kit

#endif  // VELMORA_KIT_XLS_WORKBOOK_WRITER_H_
