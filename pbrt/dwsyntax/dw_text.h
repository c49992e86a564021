// The small text helpers the engine needs everywhere: ASCII character
// classes, ASCII letter case (property keywords and expression words ignore
// it), prefixes and trimming. The character tests and the letter-case
// compares are inline, so the runtime's other parts (display formats, the
// object runtime) use them without linking the syntax library.
#ifndef VELMORA_PBRT_DWSYNTAX_DW_TEXT_H_
#define VELMORA_PBRT_DWSYNTAX_DW_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace pbrt::dwsyntax {

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }

// Space, tab, CR or LF: the blanks Trim drops unless told otherwise, and
// what separates the assignments of a Modify command.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// A blank, a form feed or a vertical tab: every byte C counts as white
// space. Words of DataWindow source end at any of them.
inline bool IsAsciiSpace(char c) { return IsBlank(c) || c == '\f' || c == '\v'; }

// Only A..Z (a..z) change, so the bytes of double-byte characters stay as
// they are.
inline char LowerAscii(char c) { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
inline char UpperAscii(char c) { return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// The one letter-case-blind compare of the runtime: A..Z equal a..z, every
// other byte only itself.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}
// Byte for byte, letter case included.
inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}
inline bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}
std::string ToLowerAscii(std::string_view text);

// The items of a tab-separated list, as Describe gives "DataWindow.Objects"
// and "DataWindow.Bands", empty ones left out.
std::vector<std::string> SplitTabList(std::string_view list);

// text without the leading and trailing characters found in `blanks`.
std::string_view Trim(std::string_view text, std::string_view blanks = " \t\r\n");

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_TEXT_H_
