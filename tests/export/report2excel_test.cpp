// velmora.dll's composite export, called as a PowerScript program calls it:
// one sheet per nested report of style 0 or 1, in printed order.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exports_fixture.h"

namespace exportstest {
namespace {

// A nested report of a composite: where it sits, and its child's style and
// paper size, which names the child on the sheet written from it.
struct NestedReport {
  const char* Band;
  int X;
  int Y;
  int Processing;
  int Paper;
  const char* DataObject = nullptr;  // a fixture instead of kid<paper>
};

// A composite in the painter's shape, its reports listed in the order given,
// each on a child of its own (kid<paper>), with `groups` group levels.
std::string CompositeSource(const std::vector<NestedReport>& reports, int groups) {
  std::string source =
      "release 9;\r\n"
      "datawindow(units=0 timer_interval=0 color=16777215 processing=5 print.orientation = 0 "
      "print.margin.left = 110 print.margin.right = 110 print.margin.top = 96 print.margin.bottom = 96 "
      "print.paper.source = 0 print.paper.size = 0 print.prompt=no )\r\n"
      "header(height=600 color=\"536870912\" )\r\n"
      "summary(height=600 color=\"536870912\" )\r\n"
      "footer(height=600 color=\"536870912\" )\r\n"
      "detail(height=1200 color=\"536870912\" )\r\n"
      "table(column=(type=char(10) updatewhereclause=yes name=dummy dbname=\"dummy\" )\r\n )\r\n"
      "data(\"x\",)\r\n";
  for (int level = 1; level <= groups; ++level) {
    source += "group(level=" + std::to_string(level) +
              " header.height=600 trailer.height=600 by=(\"dummy\" ) header.color=\"536870912\" "
              "trailer.color=\"536870912\" )\r\n";
  }
  int index = 0;
  for (const NestedReport& report : reports) {
    const std::string child = report.DataObject != nullptr ? report.DataObject : "kid" + std::to_string(report.Paper);
    source += "report(band=" + std::string(report.Band) + " dataobject=\"" + child + "\" x=\"" +
              std::to_string(report.X) + "\" y=\"" + std::to_string(report.Y) +
              "\" height=\"520\" width=\"1500\" border=\"0\" height.autosize=yes criteria=\"\" trail_footer = yes "
              "name=r" +
              std::to_string(++index) + " visible=\"1\" )\r\n";
  }
  return source;
}

std::string JoinNumbers(const std::vector<int>& numbers, const char* prefix = "") {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) text += (i == 0 ? "" : "|") + (prefix + std::to_string(numbers[i]));
  return text;
}

class Report2ExcelTest : public CExportsTest {
 protected:
  PbObjectInstance Composite(const std::vector<NestedReport>& reports, int groups = 0) {
    for (const NestedReport& report : reports) {
      if (report.DataObject != nullptr) continue;
      WriteChildSource("kid" + std::to_string(report.Paper), SmallDataWindow(report.Processing, report.Paper));
    }
    return FromSource(CompositeSource(reports, groups));
  }
};

struct OrderCase {
  const char* Label;
  std::vector<NestedReport> Reports;
  int Groups;
  std::vector<int> SheetPapers;  // the children's papers, sheet by sheet
};

void PrintTo(const OrderCase& value, std::ostream* out) { *out << value.Label; }

class PrintedOrderTest : public Report2ExcelTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PrintedOrderTest, SheetsFollowThePrintedOrder) {
  const OrderCase& order = GetParam();
  PbObjectInstance composite = Composite(order.Reports, order.Groups);
  const std::string target = Target(".xlsx");
  EXPECT_EQ(Report2Excel(composite, target), velmoraexports::kSaved);
  std::vector<int> sheetNumbers;
  for (size_t i = 1; i <= order.SheetPapers.size(); ++i) sheetNumbers.push_back(static_cast<int>(i));
  ExpectWorkbookFact(target, "sheets", JoinNumbers(sheetNumbers, "Sheet"));
  ExpectWorkbookFact(target, "paper", JoinNumbers(order.SheetPapers));
  EXPECT_EQ(Describe(composite, "DataWindow.NoUserPrompt"), "no") << "the composite is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintedOrderTest,
    ::testing::Values(
        OrderCase{
            "band, then top to bottom",
            {{"footer", 14, 24, 1, 4}, {"detail", 14, 600, 1, 3}, {"detail", 14, 24, 0, 2}, {"header", 14, 24, 1, 1}},
            0,
            {1, 2, 3, 4}},
        OrderCase{
            "left to right at the same height", {{"detail", 2000, 24, 1, 2}, {"detail", 14, 24, 1, 1}}, 0, {1, 2}},
        OrderCase{"other styles skipped without a gap",
                  {{"detail", 14, 24, 1, 1}, {"detail", 14, 300, 3, 2}, {"detail", 14, 600, 0, 3}},
                  0,
                  {1, 3}},
        OrderCase{"group headers before the detail, trailers after it, inner first",
                  {{"footer", 14, 24, 1, 8},
                   {"summary", 14, 24, 1, 7},
                   {"trailer.1", 14, 24, 1, 6},
                   {"trailer.2", 14, 24, 1, 5},
                   {"detail", 14, 24, 1, 4},
                   {"header.2", 14, 24, 1, 3},
                   {"header.1", 14, 24, 1, 2},
                   {"header", 14, 24, 1, 1}},
                  2,
                  {1, 2, 3, 4, 5, 6, 7, 8}}));

TEST_F(Report2ExcelTest, FixtureCompositeGivesOneSheetPerReport) {
  const std::string target = Target(".xlsx");
  EXPECT_EQ(Report2Excel(Fixture("composite_orders_report.srd"), target), velmoraexports::kSaved);
  ExpectWorkbookFact(target, "sheets", "Sheet1|Sheet2|Sheet3");
  // The staff list, printed below the other two, is the one on A4.
  ExpectWorkbookFact(target, "paper", "0|0|9");
}

struct RefusedCase {
  const char* Label;
  const char* Source;  // a fixture file, or "" for the composite below
  std::vector<NestedReport> Reports;
  const char* FileName = nullptr;  // null: the test's own target
};

void PrintTo(const RefusedCase& value, std::ostream* out) { *out << value.Label; }

class RefusedCompositeTest : public Report2ExcelTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCompositeTest, FailsWithoutCreatingTheFile) {
  const RefusedCase& refused = GetParam();
  PbObjectInstance dataWindow =
      std::string(refused.Source).empty() ? Composite(refused.Reports) : Fixture(refused.Source);
  const std::string target = refused.FileName == nullptr ? Target(".xlsx") : refused.FileName;
  CMessageBoxAnswerer answerer(IDYES);
  EXPECT_EQ(Report2Excel(dataWindow, target), velmoraexports::kFailed);
  EXPECT_EQ(answerer.Boxes, 0);
  EXPECT_FALSE(FileExists(Target(".xlsx")));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedCompositeTest,
                         ::testing::Values(RefusedCase{"tabular", "order_tabular.srd", {}},
                                           RefusedCase{"grid", "employee_grid.srd", {}},
                                           RefusedCase{"graph", "sales_graph.srd", {}},
                                           RefusedCase{"only reports of other styles",
                                                       "",
                                                       {{"detail", 14, 24, 3, 1}, {"detail", 14, 600, 3, 2}}},
                                           RefusedCase{"no report at all", "", {}},
                                           RefusedCase{"blank file name", "", {{"detail", 14, 24, 1, 1}}, "   "},
                                           RefusedCase{"empty file name", "", {{"detail", 14, 24, 1, 1}}, ""}));

TEST_F(Report2ExcelTest, NullDataWindowFails) {
  CMessageBoxAnswerer answerer(IDYES);
  EXPECT_EQ(Report2Excel(nullptr, Target(".xlsx")), velmoraexports::kFailed);
  EXPECT_EQ(answerer.Boxes, 0);
  EXPECT_FALSE(FileExists(Target(".xlsx")));
}

TEST_F(Report2ExcelTest, FileNameIsUsedWithItsBlanks) {
  PbObjectInstance composite = Composite({{"detail", 14, 24, 1, 1}});
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(OutputFolder().c_str()));
  const short result = Report2Excel(composite, " leading blank.xlsx");
  SetCurrentDirectoryA(previous);
  EXPECT_EQ(result, velmoraexports::kSaved);
  EXPECT_FALSE(FileBytes(OutputFolder() + " leading blank.xlsx").empty());
  EXPECT_FALSE(FileExists(OutputFolder() + "leading blank.xlsx"));
}

TEST_F(Report2ExcelTest, ExistingTargetAnsweredNoIsUntouched) {
  const std::string target = Target(".xlsx");
  WriteFileBytes(target, "earlier");
  CMessageBoxAnswerer answerer(IDNO);
  EXPECT_EQ(Report2Excel(Composite({{"detail", 14, 24, 1, 1}}), target), velmoraexports::kFailed);
  EXPECT_EQ(answerer.Boxes, 1);
  EXPECT_EQ(answerer.Caption, "Warning");
  EXPECT_EQ(FileBytes(target), "earlier");
}

class CompositeCancelTest : public Report2ExcelTest, public ::testing::WithParamInterface<bool> {};

// An earlier workbook keeps its bytes, a missing target stays missing, and
// nothing is left beside it.
TEST_P(CompositeCancelTest, LeavesTheTargetAsItWas) {
  const bool earlierWorkbook = GetParam();
  const std::string folder = TargetFolder();
  const std::string target = folder + "book.xlsx";
  if (earlierWorkbook) WriteFileBytes(target, "PK an earlier workbook");
  Set(velmoraexports::kSetIgnoreExists, true);
  CDialogWatcher watcher(/*pressCancel=*/true);
  CMessageBoxAnswerer answerer(IDYES);
  EXPECT_EQ(Report2Excel(Composite({{"detail", 14, 24, 1, 1}, {"detail", 14, 600, 1, 2}}), target),
            velmoraexports::kCancelled);
  EXPECT_EQ(watcher.Conversions, 1);
  EXPECT_EQ(answerer.Boxes, 1);
  if (earlierWorkbook) {
    EXPECT_EQ(FileBytes(target), "PK an earlier workbook");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"book.xlsx"});
  } else {
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CompositeCancelTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "OverAWorkbook" : "WithoutATarget");
                         });

// Options last one call, also a call that fails before converting.
TEST_F(Report2ExcelTest, OptionsAreResetAfterAFailedCall) {
  const std::string target = Target(".xlsx");
  WriteFileBytes(target, "earlier");
  Set(velmoraexports::kSetIgnoreExists, true);
  EXPECT_EQ(Report2Excel(Fixture("order_tabular.srd"), target), velmoraexports::kFailed);
  CMessageBoxAnswerer answerer(IDNO);
  EXPECT_EQ(Report2Excel(Composite({{"detail", 14, 24, 1, 1}}), target), velmoraexports::kFailed);
  EXPECT_EQ(answerer.Boxes, 1);
  EXPECT_EQ(FileBytes(target), "earlier");
}

TEST_F(Report2ExcelTest, OptionsApplyToTheSheetsOfEveryReport) {
  const std::string target = Target(".xls");
  Set(velmoraexports::kSetShowGridLines, true);
  Set(velmoraexports::kSetStartColB, true);
  const char* kTabular = "order_tabular";
  EXPECT_EQ(Report2Excel(Composite({{"detail", 14, 24, 0, 0, kTabular}, {"detail", 14, 600, 0, 0, kTabular}}), target),
            velmoraexports::kSaved);
  ExpectWorkbookFact(target, "sheets", "Sheet1|Sheet2");
  ExpectWorkbookFact(target, "gridlines", "1|1");
  ExpectWorkbookFact(target, "first_column", "B|B");
}

}  // namespace
}  // namespace exportstest
