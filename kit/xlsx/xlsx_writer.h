// The .xlsx writer: serialises the book model through libxlsxwriter.
#ifndef VELMORA_KIT_XLSX_XLSX_WRITER_H_
#define VELMORA_KIT_XLSX_XLSX_WRITER_H_

#include "kit/book_view.h"

namespace kit {

// Writes `book` as an Office Open XML workbook to `path` (ANSI). False when
// anything could not be written; the file is then incomplete.
bool WriteXlsxFile(const BookRecord& book, const char* path);

}  // namespace kit

#endif  // VELMORA_KIT_XLSX_XLSX_WRITER_H_
