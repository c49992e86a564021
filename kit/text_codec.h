// Text conversion: the library's texts are in the process's ANSI code page
// (CP_ACP), or UTF-16 where a text holds characters the code page lacks; the
// .xlsx writer wants UTF-8 and the .xls writer UTF-16. Every conversion of
// the kit is here, done by Windows' own conversion.
#ifndef VELMORA_KIT_TEXT_CODEC_H_
#define VELMORA_KIT_TEXT_CODEC_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// Excel's limit on a cell's text, in UTF-16 units.
constexpr std::size_t kMaxTextUnits = 32767;

// True when every byte is below 0x80: the same text in every ANSI code page
// and in UTF-8.
bool IsAscii(const char* text, std::size_t length);

// UTF-8 of `ansi` (`length` bytes), cut to `maxUnits` UTF-16 units without
// splitting a surrogate pair. Bytes the code page cannot map become what
// Windows maps them to; never fails.
std::string AnsiToUtf8(const char* ansi, std::size_t length, std::size_t maxUnits = kMaxTextUnits);
std::string AnsiToUtf8(const std::string& ansi);

// A cell's text in UTF-8, cut at Excel's limit of kMaxTextUnits UTF-16
// units whole characters at a time: never inside a double-byte character of
// the code page, nor inside a surrogate pair. Both formats store what this
// gives, so a long text reads back alike in .xls and .xlsx.
std::string CellTextUtf8(const char* ansi, std::size_t length);
// The same for a text in UTF-16 (`length` units); a lone surrogate becomes
// U+FFFD.
std::string CellTextUtf8(const wchar_t* wide, std::size_t length);

// UTF-16 of `ansi`, for Windows' wide calls and for files; bytes the code
// page does not define become Windows' replacement character. Empty when
// `ansi` is empty or memory runs out.
std::wstring AnsiToWide(const std::string& ansi);
std::u16string AnsiToUtf16(std::string_view ansi);

// UTF-16 of `utf8` in `out` (replacing its content). False when memory runs
// out; invalid bytes become U+FFFD.
bool Utf8ToUtf16(std::string_view utf8, std::u16string* out);

}  // namespace kit

#endif  // VELMORA_KIT_TEXT_CODEC_H_
