#include "library_path.h"

#include <windows.h>

#include "ansi_paths.h"
#include "platform/unicode_text.h"

namespace {

// The folder as the file system reaches it, for telling two names of one
// folder apart from two folders.
std::wstring FullFolderPath(const std::string& folder) {
  const std::wstring wide = platform::WideOfUtf8(folder);
  std::wstring full(MAX_PATH, L'\0');
  DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
  if (length >= full.size()) {
    full.resize(length);
    length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
  }
  if (length == 0 || length >= full.size()) return wide;
  full.resize(length);
  while (!full.empty() && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  for (wchar_t& c : full) {
    if (c == L'/') c = L'\\';
  }
  return full;
}

}  // namespace

std::vector<std::string> LibraryFolders(const std::string& path) {
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = path.find(';', start);
    const std::string folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!folder.empty()) folders.push_back(folder);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return folders;
}

std::string FindLibraryObject(const std::vector<std::string>& folders, const std::string& name) {
  for (std::string folder : folders) {
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    const std::string file = folder + name + ".srd";
    if (GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES) return file;
  }
  return {};
}

std::vector<std::string> SourceFolders(const std::vector<std::string>& sources) {
  std::vector<std::string> folders;
  std::vector<std::wstring> reached;
  for (const std::string& source : sources) {
    std::string folder = FolderPart(source);
    if (folder.empty()) folder = ".\\";
    const std::wstring full = FullFolderPath(folder);
    bool seen = false;
    for (const std::wstring& other : reached) seen = seen || platform::SameIgnoringCase(full, other);
    if (seen) continue;
    reached.push_back(full);
    folders.push_back(folder);
  }
  return folders;
}
