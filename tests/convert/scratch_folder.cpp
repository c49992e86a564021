#include "scratch_folder.h"

#include <windows.h>

#include <algorithm>

#include "local_files.h"
#include "platform/unicode_text.h"

namespace {

std::wstring Wide(const std::string& path) { return platform::WideOfUtf8(path); }

// Removes the folder with everything in it.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW((folder + L"*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTree(folder + name + L"\\");
      } else {
        SetFileAttributesW((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW((folder + name).c_str());
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

CScratchFolder::CScratchFolder() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  static unsigned made = 0;
  Folder = platform::Utf8OfWide(temp) + "velmora-names-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++made) + "\\";
  CreateDirectoryW(Wide(Folder).c_str(), nullptr);
}

CScratchFolder::~CScratchFolder() { RemoveTree(Wide(Folder)); }

void CScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  const HANDLE file = CreateFileW(Wide(Folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

void CScratchFolder::MakeFolder(const std::string& name) const {
  CreateDirectoryW(Wide(Folder + name).c_str(), nullptr);
}

std::string CScratchFolder::Read(const std::string& name) const {
  std::string bytes;
  ReadWholeFile(Folder + name, bytes);
  return bytes;
}

std::vector<std::string> CScratchFolder::Files() const {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(Wide(Folder + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      names.push_back(platform::Utf8OfWide(entry.cFileName));
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}
