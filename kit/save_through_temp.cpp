#include "kit/save_through_temp.h"

#include <windows.h>

#include <string>

namespace kit {

namespace {

// The folder part of `target`, with its separator, as a full path.
bool FolderOf(const char* target, std::string* folder) {
  char full[MAX_PATH];
  char* name = nullptr;
  const DWORD length = GetFullPathNameA(target, MAX_PATH, full, &name);
  if (length == 0 || length >= MAX_PATH || name == nullptr) return false;
  folder->assign(full, static_cast<std::size_t>(name - full));
  return true;
}

}  // namespace

bool SaveThroughTemporaryFile(const char* target, const FileWriter& write) {
  if (target == nullptr || *target == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Moving over a read-only file succeeds on some systems (Wine's among
  // them): refuse it here as Windows refuses to replace it.
  const DWORD attributes = GetFileAttributesA(target);
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  char temporary[MAX_PATH];
  try {
    std::string folder;
    if (!FolderOf(target, &folder)) return false;
    // A short unique name ("vlmXXXX.tmp"), created empty: whatever target
    // path is valid, the temporary path is valid too unless the folder
    // itself leaves no room for it.
    if (GetTempFileNameA(folder.c_str(), "vlm", 0, temporary) == 0) return false;
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  bool saved = false;
  try {
    saved = write(temporary);
    if (!saved && GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_WRITE_FAULT);
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  saved = saved && MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!saved) {
    const DWORD error = GetLastError();
    DeleteFileA(temporary);
    SetLastError(error);
  }
  return saved;
}

}  // namespace kit
