#include "format/mask_scanner.h"

#include <windows.h>

#include "dwsyntax/dw_text.h"

namespace pbrt::format {

bool IsMaskLeadByte(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE; }

std::vector<std::string_view> SplitMaskSections(std::string_view mask) {
  std::vector<std::string_view> sections;
  if (mask.empty()) return sections;
  std::size_t start = 0;
  char quote = '\0';
  bool bracket = false;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (IsMaskLeadByte(c)) {
      ++i;
    } else if (quote != '\0') {
      if (c == quote) quote = '\0';
    } else if (bracket) {
      if (c == ']') bracket = false;
    } else if (c == '\\') {
      ++i;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      bracket = mask.find(']', i) != std::string_view::npos;
    } else if (c == ';') {
      sections.push_back(mask.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(mask.substr(start));
  return sections;
}

bool CMaskScanner::TakeLiteral(std::string& literal) {
  if (AtEnd()) return false;
  const char c = Peek();
  if (IsMaskLeadByte(c)) {
    literal.append(Text.substr(At, 2));
    At += At + 1 < Text.size() ? 2 : 1;
    return true;
  }
  if (c == '\\') {
    ++At;
    if (AtEnd()) return true;  // a trailing backslash shows nothing
    const std::size_t n = IsMaskLeadByte(Peek()) ? 2 : 1;
    literal.append(Text.substr(At, n));
    At += n;
    if (At > Text.size()) At = Text.size();
    return true;
  }
  if (c == '"' || c == '\'') {
    ++At;
    while (!AtEnd() && Peek() != c) {
      const std::size_t n = IsMaskLeadByte(Peek()) ? 2 : 1;
      literal.append(Text.substr(At, n));
      At += n;
    }
    if (At > Text.size()) At = Text.size();
    if (!AtEnd()) ++At;  // the closing quote
    return true;
  }
  return false;
}

bool CMaskScanner::TakeKeyword(std::string& name) {
  if (Peek() != '[') return false;
  const std::size_t close = Text.find(']', At);
  if (close == std::string_view::npos) return false;
  name.clear();
  for (std::size_t i = At + 1; i < close; ++i) name.push_back(dwsyntax::LowerAscii(Text[i]));
  At = close + 1;
  return true;
}

bool CMaskScanner::TakeWord(std::string_view word) {
  if (At > Text.size() || !dwsyntax::StartsWithNoCase(Text.substr(At), word)) return false;
  At += word.size();
  return true;
}

std::size_t CMaskScanner::TakeRun() {
  const char c = dwsyntax::LowerAscii(Peek());
  std::size_t n = 0;
  while (!AtEnd() && dwsyntax::LowerAscii(Peek()) == c) {
    ++At;
    ++n;
  }
  return n;
}

}  // namespace pbrt::format
