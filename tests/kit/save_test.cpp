// Saving through the public interface: the target is replaced whole or left
// as it was, and no temporary file stays behind either way.
#include <windows.h>

#include <gtest/gtest.h>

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

}  // namespace
