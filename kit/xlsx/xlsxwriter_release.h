// The libxlsxwriter release the .xlsx writer is written against. The writer
// fills the library's own worksheet fields (its row file, dimensions,
// shared-string table and counts, style indexes) as release 1.1.4 lays them
// out; another release must be proven again before it is built with.
#ifndef VELMORA_KIT_XLSX_XLSXWRITER_RELEASE_H_
#define VELMORA_KIT_XLSX_XLSXWRITER_RELEASE_H_

#include <xlsxwriter.h>

#if !defined(LXW_VERSION_ID) || LXW_VERSION_ID != 114
#error "kit/xlsx writes into libxlsxwriter 1.1.4's worksheet internals: build it with libxlsxwriter 1.1.4"
#endif

#endif  // VELMORA_KIT_XLSX_XLSXWRITER_RELEASE_H_
