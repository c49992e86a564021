#include "export/target_access.h"

#include <windows.h>

namespace {

// The folder of `target` as a full path, with its separator; empty when the
// name has no file part or is too long to be a path.
std::string FolderOf(const std::string& target) {
  char full[MAX_PATH];
  char* name = nullptr;
  const DWORD length = GetFullPathNameA(target.c_str(), MAX_PATH, full, &name);
  if (length == 0 || length >= MAX_PATH || name == nullptr) return std::string();
  return std::string(full, static_cast<std::size_t>(name - full));
}

}  // namespace

bool CanCreateFileBeside(const std::string& target) {
  const std::string folder = FolderOf(target);
  if (folder.empty()) return false;
  // A short unique name, as the save's own; gone again when closed, so even
  // a process killed here leaves nothing.
  char probe[MAX_PATH];
  if (GetTempFileNameA(folder.c_str(), "vlm", 0, probe) == 0) return false;
  HANDLE file = CreateFileA(probe, GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DeleteFileA(probe);
    return false;
  }
  CloseHandle(file);
  return true;
}

bool IsUnwritableTarget(const std::string& target) {
  const DWORD attributes = GetFileAttributesA(target.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0;
}
