// Paths as an ANSI program is given them: parts the code page holds as they
// are, the others by their short names, which reach the same files.
#include "ansi_paths.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "scratch_folder.h"

namespace {

TEST(AnsiPathsTest, TheFolderPartIsWhatComesBeforeTheName) {
  const struct {
    const char* Path;
    const char* Folder;
  } cases[] = {
      {"Z:\\tmp\\out.xlsx", "Z:\\tmp\\"},
      {"out.xlsx", ""},
      {"dir/out.xlsx", "dir/"},
      {"C:out.xlsx", "C:"},
      {"Z:\\", "Z:\\"},
      {"Z:\\tmp\\\xE5\xA0\xB1.xlsx", "Z:\\tmp\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderPart(c.Path), c.Folder) << c.Path;
}

TEST(AnsiPathsTest, PartsTheCodePageLacksGoByTheirShortNames) {
  const CScratchFolder scratch;
  scratch.MakeFolder("日本語");
  scratch.Write("日本語\\報告.xlsx", "a workbook");
  const std::string root = scratch.Path();
  std::string ansi;

  const struct {
    const char* What;
    std::string Path;
    unsigned CodePage;
    bool Given;   // a name is found
    bool AsItIs;  // the path's own bytes in the code page (ASCII here)
  } cases[] = {
      {"a path the code page holds, there or not", root + "plain\\new.xlsx", 1252, true, true},
      {"a Japanese folder under 932 is held", root + "日本語", 932, true, false},
      {"a Japanese folder under 1252 by its short name", root + "日本語", 1252, true, false},
      {"a new file in it", root + "日本語\\new.xlsx", 1252, true, false},
      {"an existing file named in Japanese", root + "日本語\\報告.xlsx", 1252, true, false},
      // What does not exist has no short name.
      {"a missing folder", root + "無い\\new.xlsx", 1252, false, false},
      {"a new file named in Japanese", root + "日本語\\新しい.xlsx", 1252, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiPathOf(c.Path, c.CodePage, ansi), c.Given) << c.What;
    if (!c.Given) continue;
    if (c.AsItIs) {
      EXPECT_EQ(ansi, c.Path) << c.What;
    }
    EXPECT_EQ(ansi.find('?'), std::string::npos) << c.What << ": " << ansi;
    if (c.CodePage == GetACP() && c.Path.find("new.xlsx") == std::string::npos) {
      EXPECT_NE(GetFileAttributesA(ansi.c_str()), INVALID_FILE_ATTRIBUTES) << c.What << ": " << ansi;
    }
  }
  // The held parts stay as they are; only the one the code page lacks changes.
  ASSERT_TRUE(AnsiPathOf(root + "日本語\\new.xlsx", 1252, ansi));
  EXPECT_EQ(ansi.rfind(root, 0), 0u) << ansi;
  EXPECT_EQ(ansi.substr(ansi.size() - 9), "\\new.xlsx");
}

}  // namespace
