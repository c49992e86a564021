// The library path's folders (--lib's, or the sources' own) and the file a
// DataWindow object's name is found in.
#include "library_path.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

TEST(LibraryPathTest, FoldersAreSplitAtSemicolonsWithoutEmptyOnes) {
  EXPECT_EQ(LibraryFolders(""), std::vector<std::string>{});
  EXPECT_EQ(LibraryFolders("C:\\lib"), std::vector<std::string>{"C:\\lib"});
  EXPECT_EQ(LibraryFolders(";C:\\a;;D:\\b\\;"), (std::vector<std::string>{"C:\\a", "D:\\b\\"}));
}

TEST(LibraryPathTest, WithoutLibEachSourcesFolderIsSearchedOnceInOrder) {
  const struct {
    const char* What;
    std::vector<std::string> Sources;
    std::vector<std::string> Folders;
  } cases[] = {
      {"one source", {"Z:\\work\\review.srd"}, {"Z:\\work\\"}},
      {"in the order given", {"Z:\\b\\x.srd", "Z:\\a\\y.srd"}, {"Z:\\b\\", "Z:\\a\\"}},
      // The first spelling of a folder is the one named.
      {"a folder in another letter case",
       {"Z:\\Work\\x.srd", "z:\\WORK\\y.srd", "Z:\\c\\z.srd"},
       {"Z:\\Work\\", "Z:\\c\\"}},
      {"another separator, or a dot", {"Z:\\w\\x.srd", "Z:/w/y.srd", "Z:\\w\\.\\z.srd"}, {"Z:\\w\\"}},
      {"a source without a folder is in the current one", {"x.srd", ".\\y.srd"}, {".\\"}},
      {"a folder named in Japanese", {"Z:\\\xE6\x97\xA5\\x.srd", "Z:\\\xE6\x97\xA5\\y.srd"}, {"Z:\\\xE6\x97\xA5\\"}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SourceFolders(c.Sources), c.Folders) << c.What;
}

TEST(LibraryPathTest, TheFirstFolderThatHoldsTheObjectWins) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string root = std::string(temp) + "velmora-library-path-" + std::to_string(GetCurrentProcessId());
  const std::string first = root + "\\first", second = root + "\\second";
  ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
  CreateDirectoryA(first.c_str(), nullptr);
  CreateDirectoryA(second.c_str(), nullptr);
  auto touch = [](const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  };
  touch(first + "\\d_staff.srd");
  touch(second + "\\d_staff.srd");
  touch(second + "\\d_expenses.srd");

  const std::vector<std::string> folders = {root + "\\missing", first, second + "\\"};
  EXPECT_EQ(FindLibraryObject(folders, "d_staff"), first + "\\d_staff.srd");
  EXPECT_EQ(FindLibraryObject(folders, "d_expenses"), second + "\\d_expenses.srd");
  EXPECT_EQ(FindLibraryObject(folders, "d_visits"), "");
  EXPECT_EQ(FindLibraryObject({}, "d_staff"), "");

  for (const std::string& file : {first + "\\d_staff.srd", second + "\\d_staff.srd", second + "\\d_expenses.srd"}) {
    DeleteFileA(file.c_str());
  }
  RemoveDirectoryA(first.c_str());
  RemoveDirectoryA(second.c_str());
  RemoveDirectoryA(root.c_str());
}

}  // namespace
