// The output workbook: the file the user named, and the name the library is
// given for it. The library takes the name as text of the process's ANSI
// code page and asks about, writes and names the file by it; the converter
// names the user's file.
#ifndef VELMORA_TOOLS_CONVERT_OUTPUT_TARGET_H_
#define VELMORA_TOOLS_CONVERT_OUTPUT_TARGET_H_

#include <string>

struct COutputTarget {
  // The file written (UTF-8): the output as given, or, where a file is
  // there already under another letter case (file names are found without
  // regard to it), the output's folder as given with that file's name.
  std::string Path;
  // The name the library is given, in the process's code page: the path,
  // through the short names of folders whose names the code page lacks a
  // character of; where it lacks one of the file's own name, a staging name
  // in the same folder (a short name would not do: "x.xlsx" has "X~1.XLS",
  // which names the other format).
  std::string LibraryName;
  // The staging file (UTF-16) that the library writes, moved to the path
  // once saved; empty where the library writes the path itself.
  std::wstring Staging;
  bool StagedCopy = false;  // the staging file began as a copy of the file at the path
};

// Chooses the names for `output` under ANSI code page `codePage` (the
// process's); makes no file. False, with why, where no name the code page
// holds reaches the file: a folder without a short name, or that does not
// exist, or no free staging name.
bool ChooseOutputTarget(const std::string& output, unsigned codePage, COutputTarget& target, std::string& error);

// Before the library is called: where a file is at a staged output, the
// staging file begins as a copy of it, so that the library finds it as it
// would the file itself: it asks before overwriting it, and refuses a
// read-only one. False, with why, where it cannot be copied.
bool StageExistingWorkbook(COutputTarget& target, std::string& error);

// After the library: a workbook it saved under the staging name is moved
// to the path, over the file there only where the staging file was its
// copy (never over one that came meanwhile); one it did not save is
// removed. False, with why, where the saved one cannot be moved (it is
// removed then). True at once where nothing was staged.
bool FinishStagedWorkbook(const COutputTarget& target, bool saved, std::string& error);

#endif  // VELMORA_TOOLS_CONVERT_OUTPUT_TARGET_H_
