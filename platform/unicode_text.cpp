#include "platform/unicode_text.h"

#include <windows.h>

#include <climits>

namespace platform {

namespace {

std::wstring Decode(std::string_view bytes, unsigned codePage, DWORD flags, bool& valid) {
  valid = true;
  if (bytes.empty()) return {};
  valid = bytes.size() <= INT_MAX;
  if (!valid) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  valid = length > 0;
  if (!valid) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  valid = MultiByteToWideChar(codePage, flags, bytes.data(), size, &wide[0], length) == length;
  return valid ? wide : std::wstring();
}

std::string Encode(std::wstring_view wide, unsigned codePage) {
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), size, &bytes[0], length, nullptr, nullptr);
  return bytes;
}

}  // namespace

bool Utf8ToWide(std::string_view utf8, std::wstring& wide) {
  bool valid = false;
  wide = Decode(utf8, CP_UTF8, MB_ERR_INVALID_CHARS, valid);
  return valid;
}

std::wstring WideOfUtf8(std::string_view utf8) {
  bool valid = false;
  return Decode(utf8, CP_UTF8, 0, valid);
}

std::string Utf8OfWide(std::wstring_view wide) { return Encode(wide, CP_UTF8); }

std::wstring WideOfCodePage(std::string_view bytes, unsigned codePage) {
  bool valid = false;
  return Decode(bytes, codePage, 0, valid);
}

std::string Utf8OfCodePage(std::string_view bytes, unsigned codePage) {
  return Utf8OfWide(WideOfCodePage(bytes, codePage));
}

std::string CodePageOfWideBestFit(std::wstring_view wide, unsigned codePage) { return Encode(wide, codePage); }

bool CodePageOfWide(std::wstring_view wide, unsigned codePage, std::string& bytes) {
  bytes = Encode(wide, codePage);
  return WideOfCodePage(bytes, codePage) == wide;
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

}  // namespace platform
