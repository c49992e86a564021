// The library path of the stand-in runtime: the folders in which a
// DataWindow object's name, such as a nested report's dataobject, is found
// as <folder>\<name>.srd, the first folder that has it winning. It is the
// folders --lib names, or, without --lib, the sources' own folders: a
// DataWindow's reports are most often exported beside it.
#ifndef VELMORA_TOOLS_CONVERT_LIBRARY_PATH_H_
#define VELMORA_TOOLS_CONVERT_LIBRARY_PATH_H_

#include <string>
#include <vector>

// The library path's folders twice, in the same order: as given (UTF-8,
// which messages name) and as the stand-in runtime is given them (text of
// the process's ANSI code page, see ansi_paths.h).
struct CLibraryFolders {
  std::vector<std::string> Given;
  std::vector<std::string> Ansi;
  // The sources' folders, --lib not being given.
  bool FromSources = false;
  // Sources' folders left out of the path: the code page has no name for
  // them (as given). --lib folders are never left out: they are refused.
  std::vector<std::string> Unnamed;
};

// The ';'-separated folders, in order, without empty ones.
std::vector<std::string> LibraryFolders(const std::string& path);

// The folder of each source (UTF-8 paths), in the order given, each folder
// once: two that reach the same folder (by letter case, separators or a
// relative form) count as the first. A source named without a folder is in
// the current one, ".\".
std::vector<std::string> SourceFolders(const std::vector<std::string>& sources);

// The file that holds the DataWindow object `name`, or empty when no folder
// has one. The folders and the name are ANSI text, as the runtime has them.
std::string FindLibraryObject(const std::vector<std::string>& folders, const std::string& name);

#endif  // VELMORA_TOOLS_CONVERT_LIBRARY_PATH_H_
