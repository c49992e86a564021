// A DataWindow wider than the workbook format's sheet: the conversion fails
// before anything is written, with one message in the conversion's language,
// and leaves the target empty; the wider format saves it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "exports_fixture.h"

namespace exportstest {
namespace {

// A grid DataWindow of `columns` columns side by side, edge to edge, each
// with its header label: as many grid columns.
std::string GridOfColumns(int columns) {
  std::string table, objects, row;
  for (int i = 1; i <= columns; ++i) {
    const std::string name = "c" + std::to_string(i);
    const std::string x = std::to_string(9 + (i - 1) * 200);
    table += (i == 1 ? "table(" : " ") + std::string("column=(type=long updatewhereclause=yes name=") + name +
             " dbname=\"" + name + "\" )\r\n";
    objects += "text(band=header alignment=\"2\" text=\"" + name + "\" border=\"0\" color=\"0\" x=\"" + x +
               "\" y=\"8\" height=\"60\" width=\"200\" name=" + name +
               "_t visible=\"1\" font.face=\"Arial\" "
               "font.height=\"-9\" font.weight=\"700\" background.mode=\"1\" background.color=\"536870912\" )\r\n";
    objects += "column(band=detail id=" + std::to_string(i) + " alignment=\"1\" tabsequence=32766 border=\"0\" " +
               "color=\"0\" x=\"" + x + "\" y=\"4\" height=\"64\" width=\"200\" format=\"[general]\" name=" + name +
               " visible=\"1\" edit.limit=0 edit.case=any font.face=\"Arial\" font.height=\"-9\" " +
               "font.weight=\"400\" background.mode=\"1\" background.color=\"536870912\" )\r\n";
    row += std::to_string(i) + ",";
  }
  return "release 9;\r\n"
         "datawindow(units=0 timer_interval=0 color=16777215 processing=1 print.orientation = 0 "
         "print.margin.left = 110 print.margin.right = 110 print.margin.top = 96 print.margin.bottom = 96 "
         "print.paper.source = 0 print.paper.size = 0 print.prompt=no )\r\n"
         "header(height=76 color=\"536870912\" )\r\n"
         "summary(height=0 color=\"536870912\" )\r\n"
         "footer(height=0 color=\"536870912\" )\r\n"
         "detail(height=68 color=\"536870912\" )\r\n" +
         table + " )\r\ndata(" + row + ")\r\n" + objects;
}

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
  ASSERT_TRUE(FileExists(target));
  if (width.Result == 1) {
    EXPECT_EQ(answerer.Boxes, 0) << answerer.Text;
    EXPECT_FALSE(FileBytes(target).empty());
    return;
  }
  EXPECT_TRUE(FileBytes(target).empty());
  EXPECT_EQ(answerer.Boxes, 1);
  EXPECT_EQ(answerer.Caption, "Warning");
  EXPECT_TRUE(answerer.OkOnly);
  std::string expected = kEnglishColumns;
  expected.replace(expected.find("%s"), 2, target);
  EXPECT_EQ(answerer.Text, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetWidthTest,
                         ::testing::Values(WidthCase{"256 columns from A fit .xls", 256, false, ".xls", 1},
                                           WidthCase{"256 columns from B do not", 256, true, ".xls", -1},
                                           WidthCase{"257 columns do not fit .xls", 257, false, ".xls", -1},
                                           WidthCase{"257 columns fit .xlsx", 257, false, ".xlsx", 1}));

// The message follows the conversion's language, the file name in it.
TEST_F(CExportsTest, TooWideMessageIsInTheConversionsLanguage) {
  const std::string target = Target(".xls");
  Set("SetLanguage", std::string("BIG5"));
  CMessageBoxAnswerer answerer(IDOK);
  EXPECT_EQ(Velmora({FromSource(GridOfColumns(300))}, {"Wide"}, target), -1);
  EXPECT_EQ(answerer.Boxes, 1);
  // "警告", and the traditional Chinese text in code page 936 bytes.
  EXPECT_EQ(answerer.Caption, "\xbe\xaf\xb8\xe6");
  EXPECT_EQ(answerer.Text.rfind("\xce\xc4\xbc\xfe " + target + " ", 0), 0u) << answerer.Text;
  EXPECT_NE(answerer.Text.find("256"), std::string::npos);
}

}  // namespace
}  // namespace exportstest
