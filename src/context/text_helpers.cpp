#include "context/text_helpers.h"

#include <windows.h>

#include <locale>
#include <sstream>

#include "context/multibyte_text.h"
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
