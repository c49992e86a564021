#include "dwsyntax/dw_source_file.h"

#include <windows.h>

#include <climits>
#include <cstdio>
#include <new>

namespace pbrt::dwsyntax {

namespace {

bool WideToAnsi(const wchar_t* wide, int length, std::string& text, std::string& error) {
  text.clear();
  if (length == 0) return true;
  int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) {
    error = "the text cannot be converted to the ANSI code page";
    return false;
  }
  text.resize(static_cast<size_t>(size));
  WideCharToMultiByte(CP_ACP, 0, wide, length, &text[0], size, nullptr, nullptr);
  return true;
}

bool Utf8ToAnsi(std::string_view bytes, std::string& text, std::string& error) {
  if (bytes.empty()) {
    text.clear();
    return true;
  }
  if (bytes.size() > INT_MAX) {
    error = "the file is too large";
    return false;
  }
  const int length = static_cast<int>(bytes.size());
  int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
  if (wideLength <= 0) {
    error = "the file starts with a UTF-8 byte-order mark but is not valid UTF-8";
    return false;
  }
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), length, &wide[0], wideLength);
  return WideToAnsi(wide.data(), wideLength, text, error);
}

bool Utf16ToAnsi(std::string_view bytes, std::string& text, std::string& error) {
  if (bytes.size() % 2 != 0) {
    error = "the file starts with a UTF-16 byte-order mark but has an odd number of bytes";
    return false;
  }
  if (bytes.size() / 2 > INT_MAX) {
    error = "the file is too large";
    return false;
  }
  std::wstring wide(bytes.size() / 2, L'\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return WideToAnsi(wide.data(), static_cast<int>(wide.size()), text, error);
}

}  // namespace

std::string_view DwSyntaxPart(std::string_view text) {
  static const std::string_view kBinarySection = "Start of PowerBuilder Binary Data Section";
  for (size_t at = text.find(kBinarySection); at != std::string_view::npos; at = text.find(kBinarySection, at + 1)) {
    // Only at the start of a line: quoted text may mention it.
    size_t line = at;
    while (line > 0 && (text[line - 1] == ' ' || text[line - 1] == '\t')) --line;
    if (line == 0 || text[line - 1] == '\n') return text.substr(0, line);
  }
  return text;
}

bool DecodeDwSource(std::string_view bytes, std::string& text, std::string& error) {
  try {
    bool ok = true;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
      ok = Utf8ToAnsi(bytes.substr(3), text, error);
    } else if (bytes.substr(0, 2) == "\xFF\xFE") {
      ok = Utf16ToAnsi(bytes.substr(2), text, error);
    } else if (bytes.substr(0, 2) == "\xFE\xFF") {
      error = "UTF-16 big-endian source files are not supported";
      return false;
    } else {
      text.assign(bytes);
    }
    if (ok) text.resize(DwSyntaxPart(text).size());
    return ok;
  } catch (const std::bad_alloc&) {
    error = "not enough memory for the file";
    return false;
  }
}

bool LoadDwSourceFile(const std::string& path, std::string& text, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open the file";
    return false;
  }
  std::string bytes;
  bool ok = true;
  try {
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
    ok = !std::ferror(file);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  std::fclose(file);
  if (!ok) {
    error = "the file cannot be read";
    return false;
  }
  return DecodeDwSource(bytes, text, error);
}

}  // namespace pbrt::dwsyntax
