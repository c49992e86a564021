// Whether a file's first bytes read as a DataWindow source: the converter
// never writes a workbook over one, whatever name it has.
#ifndef VELMORA_TOOLS_CONVERT_SOURCE_SNIFFING_H_
#define VELMORA_TOOLS_CONVERT_SOURCE_SNIFFING_H_

#include <string_view>

// True when, after a byte-order mark (UTF-8, UTF-16LE or UTF-16BE) and any
// blanks and comments (// to the line's end, /* ... */), the text starts
// with an export header line ($PBExportHeader$ or $PBExportComments$, also
// behind the "HA" that Unicode exports put first), or with `release N;` or
// `datawindow(` (letter case aside).
bool ReadsAsDataWindowSource(std::string_view bytes);

#endif  // VELMORA_TOOLS_CONVERT_SOURCE_SNIFFING_H_
