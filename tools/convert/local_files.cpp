#include "local_files.h"

#include <windows.h>

#include <algorithm>

#include "platform/unicode_text.h"

namespace {

// Reads until `limit` bytes or the file's end.
bool ReadUpTo(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  const HANDLE file = CreateFileW(platform::WideOfUtf8(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool read = true;
  try {
    char buffer[65536];
    while (bytes.size() < limit) {
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(sizeof buffer, limit - bytes.size()));
      DWORD got = 0;
      read = ::ReadFile(file, buffer, wanted, &got, nullptr) != FALSE;
      if (!read || got == 0) break;
      bytes.append(buffer, got);
    }
  } catch (...) {  // out of memory for the file
    read = false;
  }
  CloseHandle(file);
  return read;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) { return ReadUpTo(path, std::string::npos, bytes); }

bool ReadFileStart(const std::string& path, std::size_t limit, std::string& bytes) {
  return ReadUpTo(path, limit, bytes);
}

bool IsExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(platform::WideOfUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
