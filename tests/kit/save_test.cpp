// Saving through the public interface: the target is replaced whole or left
// as it was, and no temporary file stays behind either way.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit/libxl.h"

namespace {

struct BookDeleter {
  void operator()(libxl::IBookT<char>* book) const { book->Destroy(); }
};
using BookPtr = std::unique_ptr<libxl::IBookT<char>, BookDeleter>;

enum class Kind { kXls, kXlsx };
void PrintTo(Kind kind, std::ostream* os) { *os << (kind == Kind::kXls ? "xls" : "xlsx"); }

// A fresh folder under the temporary folder, removed with what it holds.
class CScratchFolder {
 public:
  explicit CScratchFolder(const std::string& label) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    Path = std::string(temp) + "velmora-kit-" + label + "-" + std::to_string(GetCurrentProcessId()) + "\\";
    Made.push_back(Path);
    CreateDirectoryA(Path.c_str(), nullptr);
  }
  ~CScratchFolder() {
    for (auto at = Made.rbegin(); at != Made.rend(); ++at) {
      for (const std::string& name : Names(*at)) {
        SetFileAttributesA((*at + name).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA((*at + name).c_str());
      }
      RemoveDirectoryA(at->c_str());
    }
  }
  // Makes a subfolder of the deepest one so far; returns its path.
  const std::string& Deeper(const std::string& name) {
    Made.push_back(Made.back() + name + "\\");
    CreateDirectoryA(Made.back().c_str(), nullptr);
    return Made.back();
  }
  // Files (not folders) in `folder`.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
  }

  std::string Path;

 private:
  std::vector<std::string> Made;
};

std::string ReadWhole(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes(1 << 16, '\0');
  DWORD got = 0;
  ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(file);
  bytes.resize(got);
  return bytes;
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  CloseHandle(file);
  return ok;
}

// What the process writes on standard error from construction until Finish.
class CStandardErrorCapture {
 public:
  CStandardErrorCapture() {
    char folder[MAX_PATH];
    char name[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "vke", 0, name);
    File = _open(name, _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
    std::fflush(stderr);
    Saved = _dup(2);
    _dup2(File, 2);
  }
  ~CStandardErrorCapture() { Finish(); }
  std::string Finish() {
    if (File < 0) return Taken;
    std::fflush(stderr);
    _dup2(Saved, 2);
    _close(Saved);
    _lseek(File, 0, SEEK_SET);
    char buffer[4096];
    for (int got; (got = _read(File, buffer, sizeof buffer)) > 0;) Taken.append(buffer, static_cast<std::size_t>(got));
    _close(File);
    File = -1;
    return Taken;
  }

 private:
  int File = -1;
  int Saved = -1;
  std::string Taken;
};

// The system's own words for an error, as a person reads them.
std::string SystemMessage(DWORD error) {
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) --length;
  return std::string(text, length);
}

class KitSaveTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    Book = BookPtr(GetParam() == Kind::kXls ? xlCreateBook() : xlCreateXMLBook());
    ASSERT_NE(Book, nullptr);
    ASSERT_NE(Book->AppendSheet("Data", nullptr), nullptr);
  }
  const char* Extension() const { return GetParam() == Kind::kXls ? ".xls" : ".xlsx"; }
  const char* Label() const { return GetParam() == Kind::kXls ? "xls" : "xlsx"; }

  BookPtr Book;
};

INSTANTIATE_TEST_SUITE_P(BothKinds, KitSaveTest, ::testing::Values(Kind::kXls, Kind::kXlsx),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return info.param == Kind::kXls ? "xls" : "xlsx";
                         });

// A target just short of MAX_PATH is a valid target: the temporary file
// must not need a longer path than the target's.
TEST_P(KitSaveTest, TargetPathJustShortOfMaxPathIsSaved) {
  CScratchFolder scratch(std::string("long-") + Label());
  std::string folder = scratch.Path;
  while (folder.size() < 180) folder = scratch.Deeper(std::string(40, 'd'));
  const std::size_t nameLength = MAX_PATH - 1 - folder.size();
  std::string name = std::string(nameLength - std::strlen(Extension()), 'n') + Extension();
  const std::string target = folder + name;
  ASSERT_EQ(target.size(), static_cast<std::size_t>(MAX_PATH - 1));

  ASSERT_TRUE(Book->Save(target.c_str(), false)) << GetLastError();
  EXPECT_EQ(CScratchFolder::Names(folder), std::vector<std::string>{name});
  EXPECT_GT(ReadWhole(target).size(), 512u);
}

// A failed save leaves the folder as it was: no target, no temporary file.
TEST_P(KitSaveTest, FailedMoveLeavesNoTemporaryFile) {
  CScratchFolder scratch(std::string("bad-name-") + Label());
  const std::string target = scratch.Path + "bad*name" + Extension();
  EXPECT_FALSE(Book->Save(target.c_str(), false));
  EXPECT_EQ(CScratchFolder::Names(scratch.Path), std::vector<std::string>{});
}

// Windows refuses to replace a read-only file; the save says so and leaves
// it as it was.
TEST_P(KitSaveTest, ReadOnlyTargetIsRefusedAndKept) {
  CScratchFolder scratch(std::string("read-only-") + Label());
  const std::string name = std::string("kept") + Extension();
  const std::string target = scratch.Path + name;
  ASSERT_TRUE(WriteWhole(target, "earlier content"));
  ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));

  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(Book->Save(target.c_str(), false));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReadWhole(target), "earlier content");
  EXPECT_NE(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(CScratchFolder::Names(scratch.Path), std::vector<std::string>{name});
}

// A writable target is replaced whole.
TEST_P(KitSaveTest, WritableTargetIsReplaced) {
  CScratchFolder scratch(std::string("replace-") + Label());
  const std::string name = std::string("book") + Extension();
  const std::string target = scratch.Path + name;
  ASSERT_TRUE(WriteWhole(target, "earlier content"));
  ASSERT_TRUE(Book->Save(target.c_str(), false));
  const std::string saved = ReadWhole(target);
  const std::string signature = GetParam() == Kind::kXls ? std::string("\xD0\xCF\x11\xE0", 4) : "PK";
  EXPECT_EQ(saved.compare(0, signature.size(), signature), 0);
  EXPECT_EQ(CScratchFolder::Names(scratch.Path), std::vector<std::string>{name});
}

// A save that fails says why in one line on standard error, as the .xlsx
// writer (libxlsxwriter) says its own failures there, so that a host reading
// standard error has the reason of either format: the system's words for
// what it refused, with the target the caller named. A save that succeeds
// says nothing.
TEST_P(KitSaveTest, FailedSaveSaysWhyOnStandardError) {
  CScratchFolder scratch(std::string("why-") + Label());
  const std::string readOnly = scratch.Path + "kept" + Extension();
  ASSERT_TRUE(WriteWhole(readOnly, "earlier content"));
  ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string gone = scratch.Deeper("gone");
  ASSERT_TRUE(RemoveDirectoryA(gone.c_str()));
  const struct {
    const char* What;
    std::string Target;
    std::vector<DWORD> Errors;  // what the system may refuse it with
  } cases[] = {
      {"a folder that went away", gone + "book" + Extension(), {ERROR_PATH_NOT_FOUND, ERROR_DIRECTORY}},
      {"a read-only target", readOnly, {ERROR_ACCESS_DENIED}},
      {"a folder as the target", scratch.Path, {ERROR_ACCESS_DENIED}},
  };
  for (const auto& c : cases) {
    CStandardErrorCapture capture;
    const bool saved = Book->Save(c.Target.c_str(), false);
    const DWORD error = GetLastError();
    const std::string said = capture.Finish();
    EXPECT_FALSE(saved) << c.What;
    EXPECT_NE(std::find(c.Errors.begin(), c.Errors.end(), error), c.Errors.end()) << c.What << ": error " << error;
    const std::string reason = SystemMessage(error);
    ASSERT_FALSE(reason.empty()) << c.What << ": error " << error;
    EXPECT_EQ(said, "[ERROR] cannot write '" + c.Target + "': " + reason + "\n") << c.What;
  }

  CStandardErrorCapture capture;
  EXPECT_TRUE(Book->Save((scratch.Path + "book" + Extension()).c_str(), false));
  EXPECT_EQ(capture.Finish(), "");
}

}  // namespace
