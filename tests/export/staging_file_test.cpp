// The new file beside a target: made in the target's folder under a name of
// its own, moved over the target only when asked, and never left behind.
#include "export/staging_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/folder_files.h"

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

class StagingFileTest : public ::testing::Test {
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

struct ReplaceCase {
  const char* Label;
  bool TargetExists;
  bool Replace;  // ReplaceTarget asked for, or the staging file just dropped
};

void PrintTo(const ReplaceCase& value, std::ostream* out) { *out << value.Label; }

class StagingReplaceTest : public StagingFileTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(StagingReplaceTest, TargetChangesOnlyWhenReplacedAndNothingElseRemains) {
  const ReplaceCase& replace = GetParam();
  if (replace.TargetExists) Write(Target, "earlier");
  {
    CStagingFile staged(Target);
    ASSERT_FALSE(staged.Path().empty());
    EXPECT_EQ(staged.Path().rfind(Folder, 0), 0u) << staged.Path() << " is in the target's folder";
    EXPECT_EQ(Bytes(staged.Path()), "") << "made new and empty";
    Write(staged.Path(), "the whole book");
    if (replace.Replace) {
      EXPECT_TRUE(staged.ReplaceTarget());
      EXPECT_EQ(GetFileAttributesA(staged.Path().c_str()), INVALID_FILE_ATTRIBUTES);
    }
  }
  std::vector<std::string> expected;
  if (replace.TargetExists || replace.Replace) expected.push_back("book.xlsx");
  EXPECT_EQ(FilesIn(Folder), expected);
  if (replace.Replace) {
    EXPECT_EQ(Bytes(Target), "the whole book");
  } else if (replace.TargetExists) {
    EXPECT_EQ(Bytes(Target), "earlier");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StagingReplaceTest,
                         ::testing::Values(ReplaceCase{"replacing an earlier file", true, true},
                                           ReplaceCase{"replacing a missing target", false, true},
                                           ReplaceCase{"dropped beside an earlier file", true, false},
                                           ReplaceCase{"dropped without a target", false, false}));

// Windows does not replace a read-only file; neither does the staging file,
// on any system.
TEST_F(StagingFileTest, ReadOnlyTargetIsNotReplaced) {
  Write(Target, "earlier");
  ASSERT_TRUE(SetFileAttributesA(Target.c_str(), FILE_ATTRIBUTE_READONLY));
  CStagingFile staged(Target);
  ASSERT_FALSE(staged.Path().empty());
  const std::string path = staged.Path();
  Write(path, "the whole book");
  EXPECT_FALSE(staged.ReplaceTarget());
  EXPECT_EQ(Bytes(Target), "earlier");
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the new file is deleted at once";
  EXPECT_EQ(FilesIn(Folder), std::vector<std::string>{"book.xlsx"});
}

TEST_F(StagingFileTest, ReadOnlyFilesAndFoldersAreUnwritableTargets) {
  EXPECT_FALSE(IsUnwritableTarget(Target)) << "missing";
  Write(Target, "earlier");
  EXPECT_FALSE(IsUnwritableTarget(Target)) << "a plain file";
  ASSERT_TRUE(SetFileAttributesA(Target.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(IsUnwritableTarget(Target)) << "read-only";
  ASSERT_TRUE(CreateDirectoryA((Folder + "folder.xlsx").c_str(), nullptr));
  EXPECT_TRUE(IsUnwritableTarget(Folder + "folder.xlsx")) << "a folder";
}

// Conversions beside one another, or one after another, never share a file.
TEST_F(StagingFileTest, EachStagingFileHasANameOfItsOwn) {
  CStagingFile first(Target);
  CStagingFile second(Target);
  ASSERT_FALSE(first.Path().empty());
  ASSERT_FALSE(second.Path().empty());
  EXPECT_NE(first.Path(), second.Path());
  EXPECT_NE(first.Path(), Target);
  EXPECT_EQ(FilesIn(Folder).size(), 2u);
}

TEST_F(StagingFileTest, FolderThatTakesNewFilesIsLeftEmptyByTheProbe) {
  EXPECT_TRUE(CanCreateFileBeside(Target));
  EXPECT_EQ(FilesIn(Folder), std::vector<std::string>{});
}

TEST_F(StagingFileTest, MissingFolderTakesNothing) {
  const std::string target = Folder + "no such folder\\book.xlsx";
  EXPECT_FALSE(CanCreateFileBeside(target));
  CStagingFile staged(target);
  EXPECT_TRUE(staged.Path().empty());
  EXPECT_FALSE(staged.ReplaceTarget());
  EXPECT_EQ(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
