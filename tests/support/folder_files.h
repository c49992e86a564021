// The files a test's folder holds, to check what a run left behind.
#ifndef VELMORA_TESTS_SUPPORT_FOLDER_FILES_H_
#define VELMORA_TESTS_SUPPORT_FOLDER_FILES_H_

#include <string>
#include <vector>

// The names of the files (not folders) in `folder` (ending in a backslash),
// sorted.
std::vector<std::string> FilesIn(const std::string& folder);

#endif  // VELMORA_TESTS_SUPPORT_FOLDER_FILES_H_
