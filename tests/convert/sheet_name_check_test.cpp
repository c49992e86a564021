// Sheet names the converter makes and refuses before the library would,
// silently: the names in the conversion's code page, the ones that fall
// back for a character it lacks, and the reasons that name the source and
// --sheet.
#include "sheet_name_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CConvertSource Named(const std::string& path, const std::string& sheet) {
  return CConvertSource{path, sheet, true, ""};
}

CConvertSource Defaulted(const std::string& path) { return CConvertSource{path, DefaultSheetName(path), false, ""}; }

std::string Refusal(const std::vector<CConvertSource>& sources, unsigned codePage = 1252) {
  CSheetNames names;
  std::string refusal;
  const bool made = MakeSheetNames(sources, codePage, names, refusal);
  EXPECT_EQ(made, refusal.empty());
  return refusal;
}

TEST(SheetNameCheckTest, NamesAWorkbookHolds) {
  const std::vector<std::vector<CConvertSource>> cases = {
      {Defaulted("a.srd")},
      {Defaulted("a.srd"), Defaulted("b.srd")},
      {Named("a.srd", std::string(31, 'x'))},
      {Named("a.srd", "Q1 (North) - Sales & Costs 2024")},
      {Named("a.srd", "It's")},
      {Named("a.srd", "History of sales")},
      {Defaulted("examples/branch_staff_grid.srd"), Named("examples/branch_staff_grid.srd", "Staff again")},
      // Differ beyond case.
      {Named("a.srd", "Sales"), Named("b.srd", "Sales 2")},
  };
  for (const auto& sources : cases) {
    EXPECT_EQ(Refusal(sources), "") << sources.front().SheetName;
  }
}

TEST(SheetNameCheckTest, NamesAWorkbookCannotHoldAreRefusedWithTheSourceAndSheet) {
  const struct {
    std::vector<CConvertSource> Sources;
    std::vector<std::string> Said;
  } cases[] = {
      {{Named("a.srd", "")}, {"a.srd: its sheet name is empty", "--sheet"}},
      {{Named("a.srd", std::string(32, 'x'))}, {"a.srd: its sheet name", "is 32 bytes long", "at most 31", "--sheet"}},
      {{Named("a.srd", "Q1:Q2")}, {"a.srd: its sheet name \"Q1:Q2\" holds \":\"", "--sheet"}},
      {{Defaulted("dir/a[1].srd")},
       {"dir/a[1].srd: its sheet name \"a[1]\" holds \"[\"", "name its sheet with --sheet"}},
      {{Named("a.srd", "Sales]")}, {"holds \"]\""}},
      {{Named("a.srd", "a\\b")}, {"holds \"\\\""}},
      {{Named("a.srd", "a/b")}, {"holds \"/\""}},
      {{Named("a.srd", "what?")}, {"holds \"?\""}},
      {{Named("a.srd", "all*")}, {"holds \"*\""}},
      {{Named("a.srd", "tab\there")}, {"holds a control character"}},
      {{Named("a.srd", "'quoted'")}, {"apostrophe"}},
      {{Named("a.srd", "history")}, {"kept for Excel's own use"}},
      // The same source twice gets the same default name.
      {{Defaulted("examples/branch_staff_grid.srd"), Defaulted("examples/branch_staff_grid.srd")},
       {"examples/branch_staff_grid.srd is given twice", "the sheet \"branch_staff_grid\"", "--sheet"}},
      // Two sources of one base name, and names that differ in case only.
      {{Defaulted("north/sales.srd"), Defaulted("south/sales.srd")},
       {"north/sales.srd and south/sales.srd would both be the sheet \"sales\"", "--sheet"}},
      {{Named("a.srd", "Sales"), Defaulted("b.srd"), Named("c.srd", "SALES")},
       {"a.srd and c.srd would both be the sheet \"SALES\"", "letter case", "--sheet"}},
      {{Named("a.srd", "\xC3\x89t\xC3\xA9"), Named("b.srd", "\xC3\x89T\xC3\x89")}, {"a.srd and b.srd"}},
      // The same file named twice in other letter cases, with an accent.
      {{Defaulted("Z:\\tmp\\r\xC3\xA9sum\xC3\xA9.srd"), Defaulted("z:\\TMP\\R\xC3\x89SUM\xC3\x89.srd")},
       {"is given twice", "the sheet \"R\xC3\x89SUM\xC3\x89\""}},
  };
  for (const auto& c : cases) {
    const std::string refusal = Refusal(c.Sources);
    for (const std::string& said : c.Said) {
      EXPECT_NE(refusal.find(said), std::string::npos) << "expected \"" << said << "\" in: " << refusal;
    }
  }
}

// "社員名簿" in UTF-8, and the same in code page 932.
const std::string kStaff = "\xE7\xA4\xBE\xE5\x93\xA1\xE5\x90\x8D\xE7\xB0\xBF";
const std::string kStaff932 = "\x8E\xD0\x88\xF5\x96\xBC\x95\xEB";

TEST(SheetNameCheckTest, NamesAreBytesOfTheConversionsCodePage) {
  const struct {
    const char* What;
    std::vector<CConvertSource> Sources;
    unsigned CodePage;
    std::vector<std::string> Names;
    size_t Warnings;
  } cases[] = {
      {"a Japanese file name under 932", {Defaulted("Z:\\tmp\\" + kStaff + ".srd")}, 932, {kStaff932}, 0},
      {"a French one under 1252",
       {Defaulted("/tmp/r\xC3\xA9sum\xC3\xA9"
                  "2.srd")},
       1252,
       {"r\xE9sum\xE9"
        "2"},
       0},
      // 16 kanji are 32 bytes: a file's name is cut before the last, whole.
      {"a long Japanese file name is cut to whole characters",
       {Defaulted(kStaff + kStaff + kStaff + kStaff + ".srd")},
       932,
       {kStaff932 + kStaff932 + kStaff932 + kStaff932.substr(0, 6)},
       0},
      // "ソ表" ends its characters in the byte of "\", which they are not.
      {"trail bytes that are \"\\\" in 932",
       {Named("a.srd", "\xE3\x82\xBD\xE8\xA1\xA8")},
       932,
       {"\x83\x5C\x95\x5C"},
       0},
      // Names the code page cannot hold fall back, with a warning each.
      {"a Japanese file name under 1252", {Defaulted(kStaff + ".srd")}, 1252, {"Sheet1"}, 1},
      {"a mark no ANSI code page has",
       {Named("a.srd", "\xC3\x9Cn\xC3\xAF\x63\xC3\xB8\x64\xC3\xA9 \xE2\x9C\x93")},
       1252,
       {"Sheet1"},
       1},
      {"the fallback is a number no other sheet has",
       {Named("a.srd", "sheet2"), Defaulted(kStaff + ".srd"), Named("c.srd", "Sheet3")},
       1252,
       {"sheet2", "Sheet4", "Sheet3"},
       1},
  };
  for (const auto& c : cases) {
    CSheetNames names;
    std::string refusal;
    ASSERT_TRUE(MakeSheetNames(c.Sources, c.CodePage, names, refusal)) << c.What << ": " << refusal;
    EXPECT_EQ(names.Names, c.Names) << c.What;
    EXPECT_EQ(names.Warnings.size(), c.Warnings) << c.What;
  }
}

TEST(SheetNameCheckTest, AFallBackIsToldWithTheNameAndTheCharacter) {
  CSheetNames names;
  std::string refusal;
  ASSERT_TRUE(MakeSheetNames({Named("a.srd", "Caf\xC3\xA9 \xE2\x9C\x93")}, 1252, names, refusal)) << refusal;
  ASSERT_EQ(names.Warnings.size(), 1u);
  EXPECT_EQ(names.Warnings[0],
            "a.srd: its sheet name \"Caf\xC3\xA9 \xE2\x9C\x93\" holds \"\xE2\x9C\x93\", which ANSI code page 1252, "
            "the conversion's, lacks: the sheet is named \"Sheet1\" (--sheet names another)");
}

}  // namespace
