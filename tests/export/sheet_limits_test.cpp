// A DataWindow wider than the workbook format's sheet: the conversion fails
// before anything is written, with one message in the conversion's language,
// and leaves no target; the wider format saves it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "code_page_text.h"
#include "exports_fixture.h"

namespace exportstest {
namespace {

const char kEnglishColumns[] =
    "The file %s was not written: its sheet has more columns than this workbook format holds.\n"
    "An .xls sheet holds 256 columns; the .xlsx format holds 16,384.";

struct WidthCase {
  const char* Label;
  int Columns;
  bool StartColB;
  const char* Suffix;
  short Result;
};

void PrintTo(const WidthCase& value, std::ostream* out) { *out << value.Label; }

class SheetWidthTest : public CExportsTest, public ::testing::WithParamInterface<WidthCase> {};

// Grid column i lands in sheet column i - 1, or i when the data starts in
// column B: the .xls sheet's last column (the 256th) is the limit.
TEST_P(SheetWidthTest, GridBeyondTheSheetsLastColumnFailsBeforeWriting) {
  const WidthCase& width = GetParam();
  const std::string target = Target(width.Suffix);
  Set("SetLanguage", std::string("EN"));
  if (width.StartColB) Set("SetStartColB", true);
  CMessageBoxAnswerer answerer(IDOK);
  EXPECT_EQ(Velmora({FromSource(GridOfColumns(width.Columns))}, {"Wide"}, target), width.Result);
  if (width.Result == velmoraexports::kSaved) {
    EXPECT_EQ(answerer.Boxes, 0) << answerer.Text;
    EXPECT_FALSE(FileBytes(target).empty());
    return;
  }
  EXPECT_FALSE(FileExists(target));
  EXPECT_EQ(answerer.Boxes, 1);
  EXPECT_EQ(answerer.Caption, "Warning");
  EXPECT_TRUE(answerer.OkOnly);
  std::string expected = kEnglishColumns;
  expected.replace(expected.find("%s"), 2, target);
  EXPECT_EQ(answerer.Text, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetWidthTest,
    ::testing::Values(WidthCase{"256 columns from A fit .xls", 256, false, ".xls", velmoraexports::kSaved},
                      WidthCase{"256 columns from B do not", 256, true, ".xls", velmoraexports::kFailed},
                      WidthCase{"257 columns do not fit .xls", 257, false, ".xls", velmoraexports::kFailed},
                      WidthCase{"257 columns fit .xlsx", 257, false, ".xlsx", velmoraexports::kSaved}));

// The message follows the conversion's language, the file name in it.
TEST_F(CExportsTest, TooWideMessageIsInTheConversionsLanguage) {
  const std::string target = Target(".xls");
  Set("SetLanguage", std::string("BIG5"));
  CMessageBoxAnswerer answerer(IDOK);
  EXPECT_EQ(Velmora({FromSource(GridOfColumns(300))}, {"Wide"}, target), velmoraexports::kFailed);
  EXPECT_EQ(answerer.Boxes, 1);
  // "警告", and the traditional Chinese text, as the process's code page
  // shows them (a "?" for each character it lacks).
  EXPECT_EQ(answerer.WideCaption, ThroughAnsiCodePage(L"警告"));
  EXPECT_EQ(answerer.WideText.rfind(ThroughAnsiCodePage(L"文件 ") + FromCodePage(CP_ACP, target) + L" ", 0), 0u)
      << answerer.Text;
  EXPECT_NE(answerer.Text.find("256"), std::string::npos);
}

}  // namespace
}  // namespace exportstest
