// The output workbook's names: the file written (an existing one found
// under another letter case), the name the library is given in the code
// page, and the staging name through which a workbook whose name the code
// page lacks a character of is written and moved into place.
#include "output_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scratch_folder.h"

namespace {

COutputTarget Chosen(const std::string& output, unsigned codePage = 1252) {
  COutputTarget target;
  std::string error;
  EXPECT_TRUE(ChooseOutputTarget(output, codePage, target, error)) << output << ": " << error;
  return target;
}

// What the library does with the name it is given, where it saves.
void LibrarySaves(const CScratchFolder& scratch, const COutputTarget& target) {
  scratch.Write(target.LibraryName.substr(scratch.Path().size()), "the new workbook");
}

TEST(OutputTargetTest, NamesTheLibraryIsGiven) {
  const CScratchFolder scratch;
  scratch.Write("Out.Xlsx", "earlier");
  scratch.Write("r\xC3\xA9sum\xC3\xA9.xlsx", "earlier");
  const std::string root = scratch.Path();
  const struct {
    const char* What;
    std::string Output;
    unsigned CodePage;
    std::string Path;
    std::string LibraryName;  // empty: a staging name
  } cases[] = {
      {"a new file", root + "new.xlsx", 1252, root + "new.xlsx", root + "new.xlsx"},
      {"a file there under another letter case", root + "out.XLSX", 1252, root + "Out.Xlsx", root + "Out.Xlsx"},
      {"accents the code page holds", root + "R\xC3\x89SUM\xC3\x89.xlsx", 1252, root + "r\xC3\xA9sum\xC3\xA9.xlsx",
       root + "r\xE9sum\xE9.xlsx"},
      {"a Japanese name under 932", root + "報告.xlsx", 932, root + "報告.xlsx", root + "\x95\xF1\x8D\x90.xlsx"},
      {"a Japanese name under 1252", root + "報告.xlsx", 1252, root + "報告.xlsx", ""},
  };
  for (const auto& c : cases) {
    const COutputTarget target = Chosen(c.Output, c.CodePage);
    EXPECT_EQ(target.Path, c.Path) << c.What;
    if (!c.LibraryName.empty()) {
      EXPECT_EQ(target.LibraryName, c.LibraryName) << c.What;
      EXPECT_TRUE(target.Staging.empty()) << c.What;
    } else {
      EXPECT_EQ(target.LibraryName.rfind(root + "vlm", 0), 0u) << c.What << ": " << target.LibraryName;
      EXPECT_FALSE(target.Staging.empty()) << c.What;
    }
  }
  // The staging name keeps the format the output's suffix asks for.
  EXPECT_EQ(Chosen(root + "報告.xls").LibraryName.substr(Chosen(root + "報告.xls").LibraryName.size() - 4), ".xls");
  EXPECT_EQ(Chosen(root + "報告.XLSX").LibraryName.substr(Chosen(root + "報告.XLSX").LibraryName.size() - 5), ".xlsx");
  // Choosing makes no file.
  EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"Out.Xlsx", "r\xC3\xA9sum\xC3\xA9.xlsx"}));
}

TEST(OutputTargetTest, ANameNoNameReachesIsRefused) {
  const CScratchFolder scratch;
  COutputTarget target;
  std::string error;
  EXPECT_FALSE(ChooseOutputTarget(scratch.Path() + "無い\\報告.xlsx", 1252, target, error));
  EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST(OutputTargetTest, AStagedWorkbookIsMovedToItsNameOnceSaved) {
  const CScratchFolder scratch;
  scratch.Write("既存.xlsx", "earlier");
  std::string error;

  // A new file: moved to its name.
  COutputTarget added = Chosen(scratch.Path() + "報告.xlsx");
  ASSERT_TRUE(StageExistingWorkbook(added, error)) << error;
  EXPECT_FALSE(added.StagedCopy);
  LibrarySaves(scratch, added);
  ASSERT_TRUE(FinishStagedWorkbook(added, true, error)) << error;
  EXPECT_EQ(scratch.Read("報告.xlsx"), "the new workbook");

  // An existing file: the library finds its copy, whose workbook replaces it.
  COutputTarget replaced = Chosen(scratch.Path() + "既存.xlsx");
  ASSERT_TRUE(StageExistingWorkbook(replaced, error)) << error;
  EXPECT_TRUE(replaced.StagedCopy);
  EXPECT_EQ(scratch.Read(replaced.LibraryName.substr(scratch.Path().size())), "earlier");
  LibrarySaves(scratch, replaced);
  ASSERT_TRUE(FinishStagedWorkbook(replaced, true, error)) << error;
  EXPECT_EQ(scratch.Read("既存.xlsx"), "the new workbook");
  EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"報告.xlsx", "既存.xlsx"}));
}

TEST(OutputTargetTest, WhatIsNotSavedOrCannotBePlacedLeavesNothing) {
  const CScratchFolder scratch;
  scratch.Write("既存.xlsx", "earlier");
  std::string error;

  // Not saved (No to the question, a failure, a cancel): the copy goes.
  COutputTarget kept = Chosen(scratch.Path() + "既存.xlsx");
  ASSERT_TRUE(StageExistingWorkbook(kept, error)) << error;
  ASSERT_TRUE(FinishStagedWorkbook(kept, false, error)) << error;
  EXPECT_EQ(scratch.Files(), std::vector<std::string>{"既存.xlsx"});
  EXPECT_EQ(scratch.Read("既存.xlsx"), "earlier");

  // A file that came at a new output meanwhile is left as it is.
  COutputTarget raced = Chosen(scratch.Path() + "後.xlsx");
  ASSERT_TRUE(StageExistingWorkbook(raced, error)) << error;
  LibrarySaves(scratch, raced);
  scratch.Write("後.xlsx", "someone else's");
  EXPECT_FALSE(FinishStagedWorkbook(raced, true, error));
  EXPECT_NE(error.find("came there"), std::string::npos) << error;
  EXPECT_EQ(scratch.Read("後.xlsx"), "someone else's");
  EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"後.xlsx", "既存.xlsx"}));
}

}  // namespace
