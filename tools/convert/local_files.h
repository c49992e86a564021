// The files a command line names, read as they are. Paths are UTF-8 and
// reach the file system as Unicode, so a name in any script opens under
// any code page.
#ifndef VELMORA_TOOLS_CONVERT_LOCAL_FILES_H_
#define VELMORA_TOOLS_CONVERT_LOCAL_FILES_H_

#include <cstddef>
#include <string>

// The file's bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// At most `limit` bytes from the file's start; false when it cannot be
// opened or read.
bool ReadFileStart(const std::string& path, std::size_t limit, std::string& bytes);

// True for a file that exists; false for a folder or nothing.
bool IsExistingFile(const std::string& path);

#endif  // VELMORA_TOOLS_CONVERT_LOCAL_FILES_H_
