#include "kit/text_codec.h"

#include <windows.h>

#include <climits>

namespace kit {

bool IsAscii(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

std::wstring AnsiToWide(const std::string& ansi) {
  if (ansi.empty() || ansi.size() > INT_MAX) return std::wstring();
  int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0], units);
  return wide;
}

std::string AnsiToUtf8(const char* ansi, std::size_t length, std::size_t maxUnits) {
  if (ansi == nullptr || length == 0) return std::string();
  // ASCII is the same in every ANSI code page and in UTF-8.
  if (IsAscii(ansi, length)) return std::string(ansi, length < maxUnits ? length : maxUnits);
  std::wstring wide = AnsiToWide(std::string(ansi, length));
  if (wide.size() > maxUnits) {
    std::size_t keep = maxUnits;
    if (keep > 0 && wide[keep - 1] >= 0xD800 && wide[keep - 1] <= 0xDBFF) --keep;
    wide.resize(keep);
  }
  if (wide.empty()) return std::string();
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], bytes, nullptr, nullptr);
  return utf8;
}

std::string AnsiToUtf8(const std::string& ansi) { return AnsiToUtf8(ansi.data(), ansi.size(), std::string::npos); }

}  // namespace kit
