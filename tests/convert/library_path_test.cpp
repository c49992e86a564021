// The folders of --lib and the file a DataWindow object's name is found in.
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
