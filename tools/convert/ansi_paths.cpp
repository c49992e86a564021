/*
 * Turns UTF-8 paths into text of an ANSI code page, part by part where the whole path does not
 * convert, using short names from a single-entry directory search. It also cuts a path's folder
 * part.
 */
#include "ansi_paths.h"

#include <windows.h>

#include "platform/unicode_text.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The short name of the file or folder at `path`; empty when there is none.
std::wstring ShortNameOf(const std::wstring& path) {
  CFolderEntry entry;
  return FindFolderEntry(path, entry) ? entry.ShortName : std::wstring();
}

}  // namespace

bool FindFolderEntry(const std::wstring& path, CFolderEntry& entry) {
  // A wildcard would make FindFirstFileW match some pattern entry instead of the named one.
  if (path.find_first_of(L"*?") != std::wstring::npos) return false;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  entry.Name = found.cFileName;
  entry.ShortName = found.cAlternateFileName;
  entry.IsFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return true;
}

bool AnsiPathOf(const std::string& path, unsigned codePage, std::string& ansi) {
  const std::wstring wide = platform::WideOfUtf8(path);
  if (platform::CodePageOfWide(wide, codePage, ansi)) return true;
  // Part by part: the parts before one are its folder, by their long names.
  ansi.clear();
  for (size_t start = 0; start < wide.size();) {
    size_t end = start;
    while (end < wide.size() && !IsSeparator(wide[end])) ++end;
    const std::wstring part = wide.substr(start, end - start);
    std::string bytes;
    if (!platform::CodePageOfWide(part, codePage, bytes)) {
      // The short name is looked up for the path up to and including this part, so the folders
      // before it resolve by their long names.
      const std::wstring shortName = ShortNameOf(wide.substr(0, end));
      if (shortName.empty() || !platform::CodePageOfWide(shortName, codePage, bytes)) return false;
    }
    ansi += bytes;
    // The separators as they are.
    for (start = end; start < wide.size() && IsSeparator(wide[start]); ++start) ansi += static_cast<char>(wide[start]);
  }
  return true;
}

std::string FolderPart(const std::string& path) {
  // A drive colon counts as a separator: "C:file" gives "C:".
  const size_t end = path.find_last_of("\\/:");
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}
