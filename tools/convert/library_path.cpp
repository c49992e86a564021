#include "library_path.h"

#include <windows.h>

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
