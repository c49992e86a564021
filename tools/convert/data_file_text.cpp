#include "data_file_text.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/unicode_text.h"

namespace {

std::string Counted(long count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

template <typename Char>
size_t LineAt(std::basic_string_view<Char> text, size_t at) {
  return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + std::min(at, text.size()), Char('\n')));
}

std::string CodePageName(unsigned codePage) { return "ANSI code page " + std::to_string(codePage); }

// "U+0141" for the first character of the line that the code page lacks.
std::string FirstMissingCharacter(std::wstring_view line, unsigned codePage) {
  for (size_t i = 0; i < line.size(); ++i) {
    const bool pair =
        line[i] >= 0xD800 && line[i] <= 0xDBFF && i + 1 < line.size() && line[i + 1] >= 0xDC00 && line[i + 1] <= 0xDFFF;
    std::string ignored;
    if (platform::CodePageOfWide(line.substr(i, pair ? 2 : 1), codePage, ignored)) {
      if (pair) ++i;
      continue;
    }
    const unsigned long point = pair ? 0x10000ul + ((line[i] - 0xD800ul) << 10) + (line[i + 1] - 0xDC00ul)
                                     : static_cast<unsigned long>(line[i]);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", point);
    return name;
  }
  return "a character";
}

// The UTF-16 text as text of the code page, line by line so that a
// character the code page lacks is named with its line.
bool WideToCodePage(std::wstring_view wide, unsigned codePage, const char* encoding, std::string& text,
                    std::string& error) {
  text.clear();
  size_t line = 1;
  for (size_t start = 0; start < wide.size(); ++line) {
    const size_t end = std::min(wide.find(L'\n', start), wide.size());
    const std::wstring_view piece = wide.substr(start, end - start);
    std::string encoded;
    if (!platform::CodePageOfWide(piece, codePage, encoded)) {
      error = "line " + std::to_string(line) + " holds " + FirstMissingCharacter(piece, codePage) + ", which " +
              CodePageName(codePage) + " lacks (the file is read as " + encoding +
              "); the conversion runs under that code page (--codepage names another)";
      return false;
    }
    text += encoded;
    if (end < wide.size()) text += '\n';
    start = end + 1;
  }
  return true;
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsCodePageText(std::string_view bytes, unsigned codePage) {
  if (bytes.empty()) return true;
  if (bytes.size() > 0x7FFFFFFF) return false;
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0) >
         0;
}

bool IsUtf8(std::string_view bytes) {
  std::wstring ignored;
  return platform::Utf8ToWide(bytes, ignored);
}

// "line 2, column destination: " for the first value whose bytes are not
// text by `isText`, empty where each value is. Line feeds and tabs cut
// nothing in two: in UTF-8 and in the double-byte code pages alike, no byte
// of a character of two or more is one of them.
std::string FirstValueNotText(std::string_view bytes, const std::vector<CDataColumn>& columns,
                              const std::function<bool(std::string_view)>& isText) {
  size_t lineNumber = 1;
  for (size_t start = 0; start <= bytes.size(); ++lineNumber) {
    const size_t end = std::min(bytes.find('\n', start), bytes.size());
    const std::string_view line = bytes.substr(start, end - start);
    size_t value = 0;
    for (size_t at = 0; at <= line.size(); ++value) {
      const size_t tab = std::min(line.find('\t', at), line.size());
      if (!isText(line.substr(at, tab - at))) {
        return "line " + std::to_string(lineNumber) + ", " + ColumnInWords(columns, value) + ": ";
      }
      at = tab + 1;
    }
    start = end + 1;
  }
  return std::string();
}

bool DecodeUtf16(std::string_view bytes, bool bigEndian, unsigned codePage, std::string& text, std::string& error) {
  const char* encoding = bigEndian ? "UTF-16BE" : "UTF-16LE";
  if (bytes.size() % 2 != 0) {
    error = std::string("it is marked ") + encoding + ", but it ends in half a character";
    return false;
  }
  std::wstring wide(bytes.size() / 2, L'\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    const unsigned char first = static_cast<unsigned char>(bytes[2 * i]);
    const unsigned char second = static_cast<unsigned char>(bytes[2 * i + 1]);
    wide[i] = static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return WideToCodePage(wide, codePage, encoding, text, error);
}

}  // namespace

bool DecodeDataFile(std::string_view bytes, unsigned codePage, const std::vector<CDataColumn>& columns,
                    std::string& text, std::string& error) {
  const bool utf8Mark = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  bool decoded = false;
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    decoded = DecodeUtf16(bytes.substr(2), bytes[0] == '\xFE', codePage, text, error);
  } else if (utf8Mark || !IsAscii(bytes)) {
    const std::string_view body = utf8Mark ? bytes.substr(3) : bytes;
    std::wstring wide;
    if (platform::Utf8ToWide(body, wide)) {
      decoded = WideToCodePage(wide, codePage, "UTF-8", text, error);
    } else if (utf8Mark) {
      error = FirstValueNotText(body, columns, IsUtf8) + "its bytes are not UTF-8, though the file is marked so";
    } else if (IsCodePageText(bytes, codePage)) {
      text.assign(bytes);
      decoded = true;
    } else {
      const std::string place = FirstValueNotText(
          bytes, columns, [codePage](std::string_view value) { return IsCodePageText(value, codePage); });
      error = place + (place.empty() ? "its rows are" : "its bytes are") + " not text of " + CodePageName(codePage) +
              ", the conversion's, and the file is not UTF-8 either (--codepage names another code page)";
    }
  } else {
    text.assign(bytes);
    decoded = true;
  }
  if (!decoded) return false;
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    error = "line " + std::to_string(LineAt(std::string_view(text), nul)) +
            " holds a NUL character, which would end the rows there (is it UTF-16 without its byte-order mark?)";
    return false;
  }
  return true;
}

bool ForEachDataLine(std::string_view text, const std::function<bool(size_t, std::string_view)>& row) {
  size_t lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() && start >= text.size()) break;
    if (!row(lineNumber, line)) return false;
  }
  return true;
}

bool CheckRowValueCounts(std::string_view text, long columns, std::string& error) {
  return ForEachDataLine(text, [&](size_t lineNumber, std::string_view line) {
    const long values = static_cast<long>(std::count(line.begin(), line.end(), '\t')) + 1;
    if (values == columns) return true;
    error = "line " + std::to_string(lineNumber) + " holds " + Counted(values, "value") + ", but the DataWindow has " +
            Counted(columns, "column") + " (a line per row, a tab-separated value per column)";
    return false;
  });
}
