// The column grid of a sheet: boundaries merged within the tolerance, closed
// into columns, the four-stage column lookups, text fitting, column widths
// and page-break rows, on the working DataStores of the stand-in runtime.
#include "layout/column_grid.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "context/datastore_items.h"
#include "export/progress_state.h"
#include "kit/book.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

using layouttest::CLayoutTest;

class ColumnGridTest : public CLayoutTest {
 protected:
  void SetUp() override {
    CLayoutTest::SetUp();
    Grid = std::make_unique<CColumnGrid>(Context.get());
    ASSERT_NE(Grid->Columns, nullptr);
    ASSERT_NE(Grid->PageBreaks, nullptr);
  }

  std::vector<std::int32_t> Boundaries() const {
    std::vector<std::int32_t> xs;
    for (long row = 1; row <= DsRowCount(Grid->Columns); ++row) {
      xs.push_back(static_cast<std::int32_t>(DsGetItemNumber(Grid->Columns, row, "x1")));
    }
    return xs;
  }

  // Columns from exact boundaries, closed.
  void Close(std::initializer_list<std::int32_t> boundaries) {
    for (std::int32_t x : boundaries) Grid->AddExactBoundary(x);
    Grid->CloseColumns();
  }

  std::unique_ptr<CColumnGrid> Grid;
};

TEST_F(ColumnGridTest, NearbyEdgesMergeIntoOneBoundary) {
  struct {
    std::vector<std::pair<std::int32_t, bool>> Edges;  // x, isLeft
    std::vector<std::int32_t> Expected;
  } cases[] = {
      {{{100, true}, {125, true}}, {100}},
      {{{125, true}, {100, true}}, {100}},  // a left edge moves the boundary left
      {{{100, false}, {125, false}}, {100}},
      {{{125, false}, {100, false}}, {125}},  // a right edge never moves one
      {{{100, true}, {130, true}}, {100}},    // exactly the tolerance apart
      {{{100, true}, {131, true}}, {100, 131}},
      {{{131, true}, {100, true}}, {100, 131}},  // kept in ascending order
      {{{500, true}, {0, true}, {250, false}}, {0, 250, 500}},
  };
  for (const auto& c : cases) {
    Grid = std::make_unique<CColumnGrid>(Context.get());
    for (const auto& [x, isLeft] : c.Edges) Grid->AddColumnBoundary(x, isLeft);
    EXPECT_EQ(Boundaries(), c.Expected) << c.Edges.front().first << " then " << c.Edges.back().first;
  }
}

TEST_F(ColumnGridTest, ExactBoundariesDoNotMergeButAreNotRepeated) {
  Grid->AddExactBoundary(101);
  Grid->AddExactBoundary(100);
  Grid->AddExactBoundary(101);
  EXPECT_EQ(Boundaries(), (std::vector<std::int32_t>{100, 101}));
}

TEST_F(ColumnGridTest, BoundarySearchesLeftAndRightOfAnX) {
  for (std::int32_t x : {0, 100, 250}) Grid->AddExactBoundary(x);
  // The largest boundary at least the tolerance left of x.
  EXPECT_EQ(Grid->FindBoundaryLeftOf(300), 250);
  EXPECT_EQ(Grid->FindBoundaryLeftOf(280), 250);
  EXPECT_EQ(Grid->FindBoundaryLeftOf(279), 100);
  EXPECT_EQ(Grid->FindBoundaryLeftOf(29), 0);
  // The first boundary not more than the tolerance left of x, never left of x.
  EXPECT_EQ(Grid->FindBoundaryAtOrRightOf(90), 100);
  EXPECT_EQ(Grid->FindBoundaryAtOrRightOf(120), 120);
  EXPECT_EQ(Grid->FindBoundaryAtOrRightOf(131), 250);
  EXPECT_EQ(Grid->FindBoundaryAtOrRightOf(281), 0);
}

TEST_F(ColumnGridTest, BoundariesCloseIntoColumnsThatMeet) {
  Close({250, 0, 100});
  ASSERT_EQ(Grid->GetColumnCount(), 2);
  EXPECT_EQ(Grid->GetColumnX1(1), 0);
  EXPECT_EQ(Grid->GetColumnX2(1), 100);
  EXPECT_EQ(Grid->GetColumnX1(2), 100);
  EXPECT_EQ(Grid->GetColumnX2(2), 250);
  EXPECT_EQ(Grid->GetColumnX1(0), 0);
  EXPECT_EQ(Grid->GetColumnX2(3), 0);
}

TEST_F(ColumnGridTest, OneBoundaryOrNoneLeavesNoColumn) {
  for (bool one : {false, true}) {
    Grid = std::make_unique<CColumnGrid>(Context.get());
    if (one) Grid->AddExactBoundary(100);
    Grid->CloseColumns();
    EXPECT_EQ(Grid->GetColumnCount(), 0) << one;
    EXPECT_EQ(Grid->FindColumnByLeft(100), 1) << one;
    EXPECT_EQ(Grid->FindColumnByRight(100), 1) << one;
    EXPECT_EQ(Grid->GetColumnX1(1), 0) << one;
    EXPECT_EQ(Grid->GetColumnX2(1), 0) << one;
  }
}

TEST_F(ColumnGridTest, ColumnLookupsTryExactThenToleranceThenNeighbours) {
  Close({0, 100, 250});
  struct {
    bool ByLeft;
    std::int32_t X;
    std::int32_t Expected;
  } cases[] = {
      {true, 100, 2},   // exact left edge
      {true, 110, 2},   // within the tolerance of column 2's left edge
      {true, 60, 1},    // column 2 starts beyond x + 30
      {true, 400, 2},   // beyond the last column
      {true, -50, 1},   // before the first
      {false, 100, 1},  // exact right edge
      {false, 240, 2},  // within the tolerance of column 2's right edge
      {false, 60, 1},   // column 2 starts beyond x - 30
      {false, 180, 2},  // after the last column ending before x + 30
      {false, 1000, 2},
  };
  for (const auto& c : cases) {
    const std::int32_t found = c.ByLeft ? Grid->FindColumnByLeft(c.X) : Grid->FindColumnByRight(c.X);
    EXPECT_EQ(found, c.Expected) << (c.ByLeft ? "left " : "right ") << c.X;
  }
}

TEST_F(ColumnGridTest, ATextNeedingUpToTheToleranceWidensItsColumn) {
  struct {
    std::int32_t TextWidth;
    std::int32_t Column1Right;
  } cases[] = {{130, 130}, {131, 100}, {0, 100}};
  for (const auto& c : cases) {
    Grid = std::make_unique<CColumnGrid>(Context.get());
    Close({0, 100, 250});
    Grid->SetMaxTextWidth(1, c.TextWidth);
    Grid->FitColumnsToText();
    EXPECT_EQ(Grid->GetColumnX2(1), c.Column1Right) << c.TextWidth;
    EXPECT_EQ(Grid->GetColumnX1(2), c.Column1Right) << c.TextWidth;
    EXPECT_EQ(Grid->GetColumnX2(2), 250) << c.TextWidth;
    // Fitting again changes nothing.
    Grid->FitColumnsToText();
    EXPECT_EQ(Grid->GetColumnX2(1), c.Column1Right) << c.TextWidth;
  }
}

TEST_F(ColumnGridTest, TheWidestTextOfAColumnIsKeptAndUnknownColumnsIgnored) {
  Close({0, 100, 250});
  Grid->SetMaxTextWidth(2, 170);
  Grid->SetMaxTextWidth(2, 120);
  Grid->SetMaxTextWidth(0, 500);
  Grid->SetMaxTextWidth(3, 500);
  EXPECT_EQ(DsGetItemNumber(Grid->Columns, 2, "MaxTextWidth"), 170);
  EXPECT_EQ(DsGetItemNumber(Grid->Columns, 1, "MaxTextWidth"), 0);
  Grid->FitColumnsToText();
  EXPECT_EQ(Grid->GetColumnX2(2), 270);  // the last column has no neighbour to move
}

TEST_F(ColumnGridTest, ColumnWidthsAreInDigitsOfTheStandardFont) {
  Close({0, 100, 400});
  Context->DigitWidth = 7.0;
  for (int startColB : {-1, 0}) {
    libxl::IBookT<char>* book = xlCreateXMLBook();
    libxl::ISheetT<char>* sheet = book->AppendSheet("Grid", nullptr);
    Grid->SetColumnWidths(sheet, startColB);
    const auto& widths = static_cast<kit::CBook*>(book)->View().Sheets[0]->ColumnWidths;
    const int first = startColB + 1;
    ASSERT_EQ(widths.count(first), 1u) << startColB;
    ASSERT_EQ(widths.count(first + 1), 1u) << startColB;
    EXPECT_EQ(widths.count(first + 2), 0u) << startColB;
    // 300 units are three times 100 units, whatever the screen.
    EXPECT_NEAR(widths.at(first + 1) / widths.at(first), 3.0, 0.1) << startColB;
    EXPECT_NEAR(widths.at(first), FN_ConvertUnits(100, 3) / 7.0, 0.01) << startColB;
    if (startColB == 0) {
      EXPECT_DOUBLE_EQ(widths.at(0), 0.5);
    }
    book->Destroy();
  }
}

TEST_F(ColumnGridTest, PageBreakRowsAreRecordedOnce) {
  for (std::int32_t row : {0, -3, 12, 5, 12}) Grid->AddPageBreakRow(row);
  ASSERT_EQ(DsRowCount(Grid->PageBreaks), 2);
  EXPECT_EQ(DsGetItemNumber(Grid->PageBreaks, 1, "RowNum"), 12);
  EXPECT_EQ(DsGetItemNumber(Grid->PageBreaks, 2, "RowNum"), 5);
}

}  // namespace

namespace {

// Texts that overflow their one column, as a prepared layout's band
// reports them to the grid.
TEST_F(ColumnGridTest, BandsReportTheTextsThatOverflowTheirOneColumn) {
  struct {
    const char* Case;
    std::int32_t FirstColumn, LastColumn, TextWidth, Width;
    const char* Type;
    bool Empty;
    bool Ruled;
    std::int32_t Column1Right;
  } cases[] = {
      {"overflows by 20", 1, 1, 120, 200, "column", false, false, 120},
      {"counted at most as wide as its object", 1, 1, 160, 125, "column", false, false, 125},
      {"overflows by 40", 1, 1, 140, 200, "column", false, false, 100},
      {"fits", 1, 1, 90, 200, "column", false, false, 100},
      {"spans two columns", 1, 2, 120, 200, "column", false, false, 100},
      {"placeholder", 1, 1, 120, 200, "tempobj", false, false, 100},
      {"empty without border", 1, 1, 120, 200, "column", true, false, 100},
      {"ruled on both sides", 1, 1, 120, 200, "column", false, true, 100},
  };
  for (const auto& c : cases) {
    // Only the objects are read: the grid gets exactly these columns.
    CDwLayout layout(Context.get());
    CProgressState progress;
    layout.Grid = new CColumnGrid(Context.get());
    ASSERT_EQ(layout.Analyse(nullptr, FromSource(layouttest::SmallSource("processing=0")), &progress, layout.Grid), 1);
    for (std::int32_t x : {0, 100, 250}) layout.Grid->AddExactBoundary(x);
    layout.Grid->CloseColumns();
    ASSERT_EQ(layout.Bands.size(), 1u);
    ASSERT_EQ(layout.Bands[0]->Objects.size(), 1u);
    CBandObject* object = layout.Bands[0]->Objects[0];
    object->FirstColumn = c.FirstColumn;
    object->LastColumn = c.LastColumn;
    object->TextWidth = c.TextWidth;
    object->Width = c.Width;
    object->Type = c.Type;
    object->IsEmpty = c.Empty;
    object->Border = 0;
    CBandLine left(Context.get()), right(Context.get());
    if (c.Ruled) {
      object->LeftLine = &left;
      object->RightLine = &right;
    }
    layout.FinishColumns();
    EXPECT_EQ(layout.Grid->GetColumnX2(1), c.Column1Right) << c.Case;
    object->LeftLine = object->RightLine = nullptr;
  }
}

}  // namespace
