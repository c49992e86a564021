#include "kit/text_codec.h"

#include <windows.h>

#include <climits>

namespace kit {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

// The one conversion to UTF-16: `bytes` in `codePage` into `out`, a string
// of 16-bit units. False (and `out` empty) when memory runs out or the text
// is too long for Windows' call; "" gives "".
template <class Utf16String>
bool ToUtf16(UINT codePage, std::string_view bytes, Utf16String* out) {
  out->clear();
  if (bytes.empty()) return true;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int length = static_cast<int>(bytes.size());
  // Neither UTF-8 nor an ANSI code page needs more UTF-16 units than bytes:
  // convert in one call.
  try {
    out->resize(bytes.size());
  } catch (...) {
    return false;
  }
  const int units =
      MultiByteToWideChar(codePage, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(&(*out)[0]), length);
  out->resize(units > 0 ? static_cast<std::size_t>(units) : 0);
  return units > 0;
}

// UTF-8 of at most `maxUnits` units of `wide`, cut before a surrogate pair
// that the limit would split.
std::string WideToUtf8(std::wstring_view wide, std::size_t maxUnits) {
  if (wide.size() > maxUnits) {
    std::size_t keep = maxUnits;
    if (keep > 0 && wide[keep - 1] >= 0xD800 && wide[keep - 1] <= 0xDBFF) --keep;
    wide = wide.substr(0, keep);
  }
  if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) return std::string();
  const int units = static_cast<int>(wide.size());
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, &utf8[0], bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace

bool IsAscii(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

std::wstring AnsiToWide(const std::string& ansi) {
  std::wstring wide;
  ToUtf16(CP_ACP, ansi, &wide);
  return wide;
}

std::u16string AnsiToUtf16(std::string_view ansi) {
  std::u16string text;
  ToUtf16(CP_ACP, ansi, &text);
  return text;
}

bool Utf8ToUtf16(std::string_view utf8, std::u16string* out) { return ToUtf16(CP_UTF8, utf8, out); }

std::string AnsiToUtf8(const char* ansi, std::size_t length, std::size_t maxUnits) {
  if (ansi == nullptr || length == 0) return std::string();
  // ASCII is the same in every ANSI code page and in UTF-8.
  if (IsAscii(ansi, length)) return std::string(ansi, length < maxUnits ? length : maxUnits);
  return WideToUtf8(AnsiToWide(std::string(ansi, length)), maxUnits);
}

std::string CellTextUtf8(const char* ansi, std::size_t length) {
  // The code page's characters are converted whole before the cut, so the
  // cut falls between characters, never between a lead and a trail byte.
  return AnsiToUtf8(ansi, length, kMaxTextUnits);
}

std::string CellTextUtf8(const wchar_t* wide, std::size_t length) {
  if (wide == nullptr) return std::string();
  return WideToUtf8(std::wstring_view(wide, length), kMaxTextUnits);
}

std::string AnsiToUtf8(const std::string& ansi) { return AnsiToUtf8(ansi.data(), ansi.size(), std::string::npos); }

}  // namespace kit
