#include "kit/save_failure.h"

#include <cstdio>
#include <string>

namespace kit {

namespace {

std::string SystemMessage(DWORD error) {
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                sizeof text, nullptr);
  // The system's messages end with a line break; the line has its own.
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) --length;
  if (length == 0) return "system error " + std::to_string(error);
  return std::string(text, length);
}

}  // namespace

std::string SaveFailureLine(const char* path, DWORD error) {
  return std::string("[ERROR] cannot write '") + (path == nullptr ? "" : path) + "': " + SystemMessage(error);
}

void ReportSaveFailure(const char* path, DWORD error) {
  const DWORD kept = GetLastError();
  try {
    const std::string line = SaveFailureLine(path, error) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
  } catch (...) {
    // Out of memory: the save's result still says it failed.
  }
  SetLastError(kept);
}

}  // namespace kit
