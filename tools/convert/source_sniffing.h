// What the converter tells of a file before the runtime reads it: whether
// its first bytes read as a DataWindow source (it never writes a workbook
// over one, whatever name it has), and whether a source is a composite.
#ifndef VELMORA_TOOLS_CONVERT_SOURCE_SNIFFING_H_
#define VELMORA_TOOLS_CONVERT_SOURCE_SNIFFING_H_

#include <string_view>

// True when, after a byte-order mark (UTF-8, UTF-16LE or UTF-16BE) and any
// blanks and comments (// to the line's end, /* ... */), the text starts
// with an export header line ($PBExportHeader$ or $PBExportComments$, also
// behind the "HA" that Unicode exports put first), or with `release N;` or
// `datawindow(` (letter case aside).
bool ReadsAsDataWindowSource(std::string_view bytes);

// True when the source's datawindow block makes it a composite
// (processing=5), as the stand-in's engine compiles it: false for any other
// style and for a source that does not compile. `codePage` is the code page
// of a source in ANSI text (0: the process's); Unicode is read as such.
bool IsCompositeSource(std::string_view bytes, unsigned codePage);

#endif  // VELMORA_TOOLS_CONVERT_SOURCE_SNIFFING_H_
