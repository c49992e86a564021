#include "local_files.h"

#include <windows.h>

#include <fstream>
#include <sstream>

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  bytes = text.str();
  return true;
}

bool ReadFileStart(const std::string& path, std::streamsize limit, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(static_cast<size_t>(limit), '\0');
  file.read(&bytes[0], limit);
  bytes.resize(static_cast<size_t>(file.gcount()));
  return true;
}

bool IsExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
