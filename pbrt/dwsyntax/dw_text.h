// The small text helpers the engine needs everywhere: ASCII letter case
// (property keywords and expression words ignore it) and trimming.
#ifndef VELMORA_PBRT_DWSYNTAX_DW_TEXT_H_
#define VELMORA_PBRT_DWSYNTAX_DW_TEXT_H_

#include <string>
#include <string_view>

namespace pbrt::dwsyntax {

// Only A..Z change, so the bytes of double-byte characters stay as they are.
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
std::string ToLowerAscii(std::string_view text);

// text without the leading and trailing characters found in `blanks`.
std::string_view Trim(std::string_view text, std::string_view blanks = " \t\r\n");

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_TEXT_H_
