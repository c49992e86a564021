// DataWindow styles that the library does not lay out. It leaves such a
// DataWindow out of the workbook without a word (no sheet, the others
// converted, the workbook saved), so the converter says so itself.
#ifndef VELMORA_TOOLS_CONVERT_UNCONVERTED_STYLES_H_
#define VELMORA_TOOLS_CONVERT_UNCONVERTED_STYLES_H_

#include <string>

// For a DataWindow.Processing answer that is a style the library leaves out
// (IsRefusedStyle of context/dw_codes.h: label, OLE, rich text, anything
// above 9), what to call it:
// "a label DataWindow (DataWindow.Processing 2)". Empty for a style that is
// laid out. The answer is read as the library reads it: leading blanks, an
// optional sign, the leading digits; 0 when there are none.
std::string UnconvertedStyleName(const std::string& processing);

#endif  // VELMORA_TOOLS_CONVERT_UNCONVERTED_STYLES_H_
