// Text conversion: the library's texts are in the process's ANSI code page
// (CP_ACP); files want UTF-8. Windows' own conversion does the work.
#ifndef VELMORA_KIT_TEXT_CODEC_H_
#define VELMORA_KIT_TEXT_CODEC_H_

#include <cstddef>
#include <string>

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

// UTF-16 of `ansi`.
std::wstring AnsiToWide(const std::string& ansi);

}  // namespace kit

#endif  // VELMORA_KIT_TEXT_CODEC_H_
