// The conversion proper, run by the progress dialog: one book, one layout
// per DataWindow prepared before any sheet is written, one sheet per
// DataWindow, then the book saved once or released unsaved.
#ifndef VELMORA_EXPORT_WORKBOOK_WRITER_H_
#define VELMORA_EXPORT_WORKBOOK_WRITER_H_

#include <windows.h>

// Writes the workbook of ExportJobInstance and leaves the outcome in its
// Result: velmoraexports::kSaved, kCancelled or kFailed. The book is saved
// into a new file beside the target, which replaces the target only once it
// is whole: when the result is not kSaved the target holds what it held
// before (or is still missing) and no file of the conversion is left beside
// it. A name ending in ".xls", in any letter case, gives the .xls format,
// any other .xlsx.
// Always ends the progress dialog and brings the arrow cursor back.
void WriteWorkbook(HWND dialog);

#endif  // VELMORA_EXPORT_WORKBOOK_WRITER_H_
