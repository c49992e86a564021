#include "writer_errors.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>

namespace {

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// libxlsxwriter's function name before a message: "workbook_close(): ".
std::string WithoutFunctionName(const std::string& text) {
  const std::size_t call = text.find("(): ");
  if (call == std::string::npos) return text;
  for (std::size_t i = 0; i < call; ++i) {
    const char c = text[i];
    if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return text;
  }
  return text.substr(call + 4);
}

}  // namespace

std::string WriterMessageOfLine(const std::string& line) {
  std::string rest;
  if (StartsWith(line, "[ERROR]")) {
    rest = line.substr(7);
  } else if (StartsWith(line, "[WARNING]")) {
    rest = line.substr(9);
  } else {
    return "";
  }
  // The source place, "[packager.c:1532]", says nothing to a user.
  if (StartsWith(rest, "[")) {
    const std::size_t end = rest.find(']');
    rest = end == std::string::npos ? "" : rest.substr(end + 1);
  }
  if (StartsWith(rest, ":")) rest.erase(0, 1);
  while (StartsWith(rest, " ")) rest.erase(0, 1);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ')) rest.pop_back();
  return WithoutFunctionName(rest);
}

CWriterErrorCapture::CWriterErrorCapture() {
  char folder[MAX_PATH];
  char name[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH || GetTempFileNameA(folder, "vce", 0, name) == 0) return;
  // Deleted when closed, whatever happens to the run.
  Taken = _open(name, _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
  if (Taken < 0) {
    DeleteFileA(name);
    return;
  }
  std::fflush(stderr);
  SavedError = _dup(2);
  if (SavedError < 0 || _dup2(Taken, 2) != 0) {
    if (SavedError >= 0) _close(SavedError);
    SavedError = -1;
    _close(Taken);
    Taken = -1;
  }
}

CWriterErrorCapture::~CWriterErrorCapture() { Finish(); }

std::vector<std::string> CWriterErrorCapture::Finish() {
  std::vector<std::string> messages;
  if (Taken < 0) return messages;
  std::fflush(stderr);
  _dup2(SavedError, 2);
  _close(SavedError);
  SavedError = -1;
  std::string text;
  char buffer[4096];
  _lseek(Taken, 0, SEEK_SET);
  for (int got; (got = _read(Taken, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  _close(Taken);
  Taken = -1;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string message = WriterMessageOfLine(line);
    if (!message.empty()) {
      messages.push_back(message);
    } else if (!line.empty()) {
      std::fprintf(stderr, "%s\n", line.c_str());
    }
    start = end + 1;
  }
  return messages;
}
