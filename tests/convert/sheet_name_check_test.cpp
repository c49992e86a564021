// Sheet names the converter refuses before the library would, silently:
// which names, and that the reason names the source and --sheet.
#include "sheet_name_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CConvertSource Named(const std::string& path, const std::string& sheet) {
  return CConvertSource{path, sheet, true, ""};
}

CConvertSource Defaulted(const std::string& path) { return CConvertSource{path, DefaultSheetName(path), false, ""}; }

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
    EXPECT_EQ(SheetNamesRefusal(sources), "") << sources.front().SheetName;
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
      {{Named("a.srd", "\xC9t\xE9"), Named("b.srd", "\xC9T\xC9")}, {"a.srd and b.srd"}},
  };
  for (const auto& c : cases) {
    const std::string refusal = SheetNamesRefusal(c.Sources);
    for (const std::string& said : c.Said) {
      EXPECT_NE(refusal.find(said), std::string::npos) << "expected \"" << said << "\" in: " << refusal;
    }
  }
}

}  // namespace
