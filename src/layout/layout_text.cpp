#include "layout/layout_text.h"

#include <windows.h>

#include <cstdint>

std::int32_t ReadDecimalInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Past 32 bits the answer is clamped anyway; stop before 64 overflow.
    if (value <= INT32_MAX) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

std::string RemoveEnclosingQuotes(const std::string& text) {
  if (text.empty()) return text;
  const char first = text.front();
  if ((first != '\'' && first != '"') || text.back() != first) return text;
  if (text.size() == 1) return std::string();
  return text.substr(1, text.size() - 2);
}

int CountOccurrences(const std::string& text, const std::string& needle) {
  if (needle.empty()) return 0;
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
  return count;
}

std::string ToLowerText(const std::string& text) {
  std::string lower = text;
  for (size_t i = 0; i < lower.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(lower[i]);
    if (IsDBCSLeadByte(c) && i + 1 < lower.size()) {
      ++i;
      continue;
    }
    if (c >= 'A' && c <= 'Z') lower[i] = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsNoValue(const std::string& text) { return text.empty() || text == "!" || text == "?"; }
