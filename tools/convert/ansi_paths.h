// Paths as an ANSI program is given them. The library and the stand-in
// runtime take paths as text of the process's ANSI code page; a folder or
// file whose name the code page lacks a character of is reached through its
// short (8.3) name, which every code page holds.
#ifndef VELMORA_TOOLS_CONVERT_ANSI_PATHS_H_
#define VELMORA_TOOLS_CONVERT_ANSI_PATHS_H_

#include <string>

// The path (UTF-8) in ANSI code page `codePage`: each part as it is where
// the code page holds it, else by its short name. False where a part the
// code page lacks a character of has no short name: it does not exist, or
// its file system gives none.
bool AnsiPathOf(const std::string& path, unsigned codePage, std::string& ansi);

// A file or folder as its folder lists it.
struct CFolderEntry {
  std::wstring Name;       // as the folder has it, whatever the letter case asked for
  std::wstring ShortName;  // its 8.3 name; empty where the name is one, or the file system gives none
  bool IsFolder = false;
};

// The entry of the file or folder at `path` (UTF-16), found as Windows finds
// names, letter case aside; false where there is none, or the path is a
// pattern (it holds "*" or "?").
bool FindFolderEntry(const std::wstring& path, CFolderEntry& entry);

// The folder part of a path as written, with its last separator ("\", "/"
// or the ":" of a drive); empty for a name alone.
std::string FolderPart(const std::string& path);

#endif  // VELMORA_TOOLS_CONVERT_ANSI_PATHS_H_
