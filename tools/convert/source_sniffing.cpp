#include "source_sniffing.h"

#include <cctype>
#include <string>

#include "dwsyntax/dw_model.h"
#include "dwsyntax/dw_parser.h"
#include "dwsyntax/dw_source_file.h"
#include "dwsyntax/dw_text.h"

namespace {

// The start of the text with its ASCII characters in place and any other
// character as 0x80: every mark that tells a source is ASCII.
std::string AsciiStart(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  const bool littleEndian = bytes.substr(0, 2) == "\xFF\xFE";
  const bool bigEndian = bytes.substr(0, 2) == "\xFE\xFF";
  if (!littleEndian && !bigEndian) return std::string(bytes);
  std::string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const char low = littleEndian ? bytes[i] : bytes[i + 1];
    const char high = littleEndian ? bytes[i + 1] : bytes[i];
    text += high == 0 && static_cast<unsigned char>(low) < 0x80 ? low : '\x80';
  }
  return text;
}

using pbrt::dwsyntax::IsAsciiSpace;
using pbrt::dwsyntax::StartsWithNoCase;

// The text after blanks and comments; empty when a comment never ends.
std::string_view SkipBlanksAndComments(std::string_view text) {
  for (;;) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    if (text.substr(0, 2) == "//") {
      const size_t end = text.find('\n');
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    } else if (text.substr(0, 2) == "/*") {
      const size_t end = text.find("*/", 2);
      if (end == std::string_view::npos) return {};
      text.remove_prefix(end + 2);
    } else {
      return text;
    }
  }
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  return text;
}

// `release N;`, N a version such as 9 or 12.5.
bool IsReleaseStatement(std::string_view text) {
  if (!StartsWithNoCase(text, "release")) return false;
  text.remove_prefix(7);
  if (text.empty() || !IsAsciiSpace(text.front())) return false;
  text = SkipBlanks(text);
  size_t digits = 0;
  while (digits < text.size() && (std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '.')) {
    ++digits;
  }
  if (digits == 0) return false;
  text = SkipBlanks(text.substr(digits));
  return !text.empty() && text.front() == ';';
}

bool IsDataWindowBlock(std::string_view text) {
  if (!StartsWithNoCase(text, "datawindow")) return false;
  text = SkipBlanks(text.substr(10));
  return !text.empty() && text.front() == '(';
}

}  // namespace

bool ReadsAsDataWindowSource(std::string_view bytes) {
  const std::string ascii = AsciiStart(bytes);
  const std::string_view text = SkipBlanksAndComments(ascii);
  const std::string_view header = text.substr(0, 4) == "HA$P" ? text.substr(2) : text;
  if (header.substr(0, 16) == "$PBExportHeader$" || header.substr(0, 18) == "$PBExportComments$") return true;
  return IsReleaseStatement(text) || IsDataWindowBlock(text);
}

bool IsCompositeSource(std::string_view bytes, unsigned codePage) {
  std::string text, why;
  if (!pbrt::dwsyntax::DecodeDwSource(bytes, text, why)) return false;
  // Unicode is decoded into the process's code page.
  const bool unicode = bytes.substr(0, 3) == "\xEF\xBB\xBF" || bytes.substr(0, 2) == "\xFF\xFE";
  pbrt::dwsyntax::CDwModel model;
  pbrt::dwsyntax::CDwSyntaxError error;
  if (!pbrt::dwsyntax::ParseDwSyntax(text, model, error, unicode ? 0 : codePage)) return false;
  return pbrt::dwsyntax::Trim(model.DataWindow.Text("processing")) == "5";
}
