#include "output_target.h"

#include <windows.h>

#include "ansi_paths.h"
#include "dwsyntax/dw_text.h"
#include "platform/unicode_text.h"

namespace {

// The name of the file at `path` as its folder has it, where one is there
// (the path's own letter case aside); empty for a folder or nothing.
std::wstring ExistingFileName(const std::wstring& path) {
  CFolderEntry entry;
  return FindFolderEntry(path, entry) && !entry.IsFolder ? entry.Name : std::wstring();
}

// A name in `folder` that no file has: ASCII, so every code page holds it,
// with the output's suffix, which chooses the workbook's format.
std::wstring StagingName(const std::wstring& folder, bool xls) {
  for (DWORD attempt = 0; attempt < 1000; ++attempt) {
    wchar_t name[64];
    wsprintfW(name, L"vlm%lx-%lx.%s", GetCurrentProcessId(), GetTickCount() + attempt, xls ? L"xls" : L"xlsx");
    if (GetFileAttributesW((folder + name).c_str()) == INVALID_FILE_ATTRIBUTES) return name;
  }
  return {};
}

std::string WindowsError(DWORD error) { return "Windows error " + std::to_string(error); }

}  // namespace

bool ChooseOutputTarget(const std::string& output, unsigned codePage, COutputTarget& target, std::string& error) {
  target = COutputTarget();
  target.Path = output;
  const std::wstring existing = ExistingFileName(platform::WideOfUtf8(output));
  if (!existing.empty()) target.Path = FolderPart(output) + platform::Utf8OfWide(existing);
  const std::string folder = FolderPart(target.Path);
  std::string ansiFolder, ansiName;
  if (!AnsiPathOf(folder, codePage, ansiFolder)) {
    error = "its folder's name holds characters that ANSI code page " + std::to_string(codePage) +
            ", the conversion's, lacks, and it has no short name that the code page holds (does it exist?)";
    return false;
  }
  if (platform::CodePageOfWide(platform::WideOfUtf8(target.Path.substr(folder.size())), codePage, ansiName)) {
    target.LibraryName = ansiFolder + ansiName;
    return true;
  }
  // The library writes under a name the code page holds, in the same
  // folder, and the workbook is moved to its own name after.
  const std::wstring wideFolder = platform::WideOfUtf8(folder);
  const std::wstring staging = StagingName(wideFolder, pbrt::dwsyntax::EndsWithNoCase(output, ".xls"));
  if (staging.empty() || !platform::CodePageOfWide(staging, codePage, ansiName)) {
    error = "its name holds characters that ANSI code page " + std::to_string(codePage) +
            ", the conversion's, lacks, and no free name was found in its folder to write it under first";
    return false;
  }
  target.LibraryName = ansiFolder + ansiName;
  target.Staging = wideFolder + staging;
  return true;
}

bool StageExistingWorkbook(COutputTarget& target, std::string& error) {
  if (target.Staging.empty()) return true;
  const std::wstring path = platform::WideOfUtf8(target.Path);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return true;
  if (!CopyFileW(path.c_str(), target.Staging.c_str(), TRUE)) {
    error = "the file there could not be copied to a name the conversion's code page holds, for the library (" +
            WindowsError(GetLastError()) + ")";
    return false;
  }
  target.StagedCopy = true;
  return true;
}

bool FinishStagedWorkbook(const COutputTarget& target, bool saved, std::string& error) {
  if (target.Staging.empty()) return true;
  if (!saved) {
    if (target.StagedCopy) SetFileAttributesW(target.Staging.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(target.Staging.c_str());
    return true;
  }
  const DWORD replace = target.StagedCopy ? MOVEFILE_REPLACE_EXISTING : 0;
  if (MoveFileExW(target.Staging.c_str(), platform::WideOfUtf8(target.Path).c_str(),
                  replace | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  const DWORD why = GetLastError();
  DeleteFileW(target.Staging.c_str());
  error = why == ERROR_ALREADY_EXISTS || why == ERROR_FILE_EXISTS
              ? "a file came there while the workbook was written, and it was left as it is"
              : "the workbook, written under a name the conversion's code page holds, could not be moved to it (" +
                    WindowsError(why) + ")";
  return false;
}
