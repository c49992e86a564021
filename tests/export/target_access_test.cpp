// What the target check asks of a target and its folder, leaving both as
// they were.
#include "export/target_access.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/folder_files.h"

namespace {

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

class TargetAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = testsupport::MakeTempDirectory();
    ASSERT_FALSE(Folder.empty());
    Target = Folder + "book.xlsx";
  }
  void TearDown() override {
    SetFileAttributesA(Target.c_str(), FILE_ATTRIBUTE_NORMAL);
    testsupport::RemoveTree(Folder);
  }

  std::string Folder;
  std::string Target;
};

TEST_F(TargetAccessTest, ReadOnlyFilesAndFoldersAreUnwritableTargets) {
  EXPECT_FALSE(IsUnwritableTarget(Target)) << "missing";
  Write(Target, "earlier");
  EXPECT_FALSE(IsUnwritableTarget(Target)) << "a plain file";
  ASSERT_TRUE(SetFileAttributesA(Target.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(IsUnwritableTarget(Target)) << "read-only";
  ASSERT_TRUE(CreateDirectoryA((Folder + "folder.xlsx").c_str(), nullptr));
  EXPECT_TRUE(IsUnwritableTarget(Folder + "folder.xlsx")) << "a folder";
}

TEST_F(TargetAccessTest, FolderThatTakesNewFilesIsLeftEmptyByTheProbe) {
  EXPECT_TRUE(CanCreateFileBeside(Target));
  EXPECT_EQ(FilesIn(Folder), std::vector<std::string>{});
}

TEST_F(TargetAccessTest, MissingFolderTakesNothing) {
  const std::string target = Folder + "no such folder\\book.xlsx";
  EXPECT_FALSE(CanCreateFileBeside(target));
  EXPECT_EQ(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
