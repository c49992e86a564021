#include "layout/picture_path.h"

#include <windows.h>

std::string ResolvePicturePath(const std::string& path, const std::string& appDirectory) {
  if (path.compare(0, 2, "\\\\") == 0 || path.find(':') != std::string::npos) return path;
  if (!path.empty() && path[0] == '\\') return appDirectory.substr(0, 2) + path;
  return appDirectory + path;
}

bool CanReadFile(const std::string& path) {
  if (path.empty()) return false;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}
