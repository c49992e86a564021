// The library path of the stand-in runtime (--lib): the folders in which a
// DataWindow object's name, such as a nested report's dataobject, is found
// as <folder>\<name>.srd, the first folder that has it winning.
#ifndef VELMORA_TOOLS_CONVERT_LIBRARY_PATH_H_
#define VELMORA_TOOLS_CONVERT_LIBRARY_PATH_H_

#include <string>
#include <vector>

// The folders of --lib twice, in the same order: as given (UTF-8, which
// messages name) and as the stand-in runtime is given them (text of the
// process's ANSI code page, see ansi_paths.h).
struct CLibraryFolders {
  std::vector<std::string> Given;
  std::vector<std::string> Ansi;
};

// The ';'-separated folders, in order, without empty ones.
std::vector<std::string> LibraryFolders(const std::string& path);

// The file that holds the DataWindow object `name`, or empty when no folder
// has one. The folders and the name are ANSI text, as the runtime has them.
std::string FindLibraryObject(const std::vector<std::string>& folders, const std::string& name);

#endif  // VELMORA_TOOLS_CONVERT_LIBRARY_PATH_H_
