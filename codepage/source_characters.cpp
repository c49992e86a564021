/*
 * Decodes an exported source by its byte-order mark, UTF-8 through the platform helper or UTF-16LE
 * here, and then counts the characters of each line except the export header lines. Text without
 * either mark is not decoded, and nothing is counted.
 */
#include "codepage/source_characters.h"

#include <string>

#include "platform/unicode_text.h"

namespace {

bool DecodeUtf16(std::string_view bytes, std::wstring& text) {
  // An odd byte count cannot be UTF-16, so the decode fails.
  if (bytes.size() % 2 != 0) return false;
  text.resize(bytes.size() / 2);
  for (size_t i = 0; i < text.size(); ++i) {
    // Low byte first: the bytes 0x41 0x00 give L'A'.
    text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return true;
}

}  // namespace

bool CountSourceCharacters(std::string_view bytes, platform::CCharacterCounts& counts) {
  std::wstring text;
  bool decoded = false;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    decoded = platform::Utf8ToWide(bytes.substr(3), text);
  } else if (bytes.substr(0, 2) == "\xFF\xFE") {
    decoded = DecodeUtf16(bytes.substr(2), text);
  }
  if (!decoded) return false;
  static constexpr std::wstring_view kExportLine = L"$PBExport";
  const std::wstring_view whole(text);
  for (size_t start = 0; start < whole.size();) {
    size_t end = whole.find(L'\n', start);
    // The line keeps its newline, and the next line starts after it; a last line without a newline
    // runs to the end of the text.
    end = end == std::wstring_view::npos ? whole.size() : end + 1;
    const std::wstring_view line = whole.substr(start, end - start);
    // Only lines that begin with the prefix are skipped; the prefix anywhere else on a line is
    // counted.
    if (line.substr(0, kExportLine.size()) != kExportLine) platform::CountCharacters(line, counts);
    start = end;
  }
  return true;
}
