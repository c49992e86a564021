#include "export/staging_file.h"

#include <windows.h>

#include <atomic>

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Staging names already given out by this process; a name is never given
// twice, so two conversions of one process never meet either.
std::atomic<unsigned> NamesGiven{0};

// The folder of `target` as a full path, with its separator; empty when the
// name has no file part or is too long to be a path.
std::string FolderOf(const std::string& target) {
  char full[MAX_PATH];
  char* name = nullptr;
  const DWORD length = GetFullPathNameA(target.c_str(), MAX_PATH, full, &name);
  if (length == 0 || length >= MAX_PATH || name == nullptr) return std::string();
  return std::string(full, static_cast<std::size_t>(name - full));
}

// A name of the folder no file has yet: "~vlm<process>-<count>.tmp", short so
// that the folders a target can be in hold it too.
std::string NextNameIn(const std::string& folder) {
  return folder + "~vlm" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++NamesGiven) + ".tmp";
}

// Creates a new file under a staging name of the folder; a name that a file
// left by an earlier process holds is passed over. The path of the file
// made, or empty.
std::string CreateNewFileIn(const std::string& folder, DWORD flags, HANDLE* handle) {
  // Enough for the leftovers of earlier processes that had this process id.
  constexpr int kAttempts = 64;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string path = NextNameIn(folder);
    *handle = CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, kShareAll, nullptr, CREATE_NEW, flags, nullptr);
    if (*handle != INVALID_HANDLE_VALUE) return path;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return std::string();
}

}  // namespace

bool CanCreateFileBeside(const std::string& target) {
  const std::string folder = FolderOf(target);
  if (folder.empty()) return false;
  // Gone again when closed: even a process killed here leaves nothing.
  HANDLE probe = INVALID_HANDLE_VALUE;
  if (CreateNewFileIn(folder, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, &probe).empty()) return false;
  CloseHandle(probe);
  return true;
}

bool IsUnwritableTarget(const std::string& target) {
  const DWORD attributes = GetFileAttributesA(target.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0;
}

CStagingFile::CStagingFile(const std::string& target) : Target(target) {
  const std::string folder = FolderOf(target);
  if (folder.empty()) return;
  HANDLE file = INVALID_HANDLE_VALUE;
  Staged = CreateNewFileIn(folder, FILE_ATTRIBUTE_NORMAL, &file);
  if (!Staged.empty()) CloseHandle(file);
}

CStagingFile::~CStagingFile() {
  if (!Staged.empty()) DeleteFileA(Staged.c_str());
}

bool CStagingFile::ReplaceTarget() {
  if (Staged.empty()) return false;
  if (!IsUnwritableTarget(Target) &&
      MoveFileExA(Staged.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE) {
    Staged.clear();
    return true;
  }
  DeleteFileA(Staged.c_str());
  Staged.clear();
  return false;
}
