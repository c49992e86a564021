#include "context/text_helpers.h"

#include <windows.h>

#include <cstdint>
#include <locale>
#include <sstream>

#include "systemlibrary/multibyte_search.h"
#include "systemlibrary/pb_entry_points.h"

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int Split(const std::string& text, const std::string& delimiter, std::vector<std::string>& pieces) {
  if (text.empty()) return 0;
  int count = 0;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(delimiter, start);
    pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    ++count;
    if (at == std::string::npos) return count;
    start = at + delimiter.size();
  }
}

std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement) {
  std::string result = text;
  for (size_t at = result.find(search); at != std::string::npos; at = result.find(search, at + replacement.size())) {
    result.replace(at, search.size(), replacement);
  }
  return result;
}

bool IsNumeric(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0;
  if (!(in >> value)) return false;
  in >> std::ws;
  return in.eof();
}

std::string DoubleToString(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

std::string GetAppDirectory() {
  char buffer[MAX_PATH] = {};
  // Without the runtime's answer, behave as in the development environment.
  const bool runningExe = rt_is_running_exe != nullptr && rt_is_running_exe() != 0;
  if (runningExe) {
    GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (char* slash = const_cast<char*>(FindLastMultibyteChar(buffer, '\\'))) *slash = '\0';
  } else {
    GetCurrentDirectoryA(MAX_PATH, buffer);
  }
  std::string directory = buffer;
  if (directory.empty() || FindLastMultibyteChar(buffer, '\\') != buffer + directory.size() - 1) {
    directory += '\\';
  }
  return directory;
}

std::string FormatDateTime(const std::string& mask, const PbDateTime* value) {
  char compiled[256] = {};
  char output[128] = {};
  shformatCmplDateTimeMask(compiled, mask.c_str(), sizeof compiled);
  shformatDateTime(output, sizeof output, compiled, value, 0);
  output[sizeof output - 1] = '\0';
  return output;
}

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
