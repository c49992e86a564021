// The sheet writer's cancel checks: a conversion cancelled before or while a
// sheet is written stops there and reports -1, never a finished sheet. And
// the formats that later rows reuse from the first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "export/progress_state.h"
#include "kit/book.h"
#include "layout/band.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"

namespace {

using layouttest::CLayoutTest;

class SheetWriterTest : public CLayoutTest {
 protected:
  void TearDown() override {
    Layout.reset();
    if (Book != nullptr) Book->Destroy();
    CLayoutTest::TearDown();
  }
  void Prepare(const std::string& fixture) {
    Layout = std::make_unique<CDwLayout>(Context.get());
    ASSERT_EQ(Layout->Prepare(nullptr, LoadFixture(fixture), &Progress), 1);
    Book = xlCreateXMLBook();
    Sheet = Book->AppendSheet("Sheet", nullptr);
  }
  // Cells that hold a value in the kit's model of the sheet.
  int ValueCells() const {
    int count = 0;
    for (const kit::RowCells& row : static_cast<kit::CBook*>(Book)->View().Sheets[0]->Rows) {
      for (const kit::CellRecord& cell : row) count += cell.Kind != kit::CellKind::kBlank ? 1 : 0;
    }
    return count;
  }

  CProgressState Progress;
  std::unique_ptr<CDwLayout> Layout;
  libxl::IBookT<char>* Book = nullptr;
  libxl::ISheetT<char>* Sheet = nullptr;
};

TEST_F(SheetWriterTest, AWholeSheetReturnsTheNextFreeRow) {
  Prepare("region_sales_report.srd");
  const std::int32_t next = Layout->WriteSheet(Book, Sheet, 0);
  // Three header rows, six detail rows and more: the report runs on.
  EXPECT_GT(next, 9);
  EXPECT_GT(ValueCells(), 20);
}

TEST_F(SheetWriterTest, ACancelledConversionWritesNoBandAndSaysSo) {
  Prepare("region_sales_report.srd");
  Progress.Cancelled = true;
  EXPECT_EQ(Layout->WriteSheet(Book, Sheet, 0), -1);
  EXPECT_EQ(ValueCells(), 0);
}

TEST_F(SheetWriterTest, ABandInstanceStopsAtTheCancelCheckBeforeItsObjects) {
  Prepare("region_sales_report.srd");
  CBand* detail = Layout->GetBand("detail");
  detail->Book = Book;
  detail->Sheet = Sheet;
  Progress.Cancelled = true;
  EXPECT_EQ(detail->WriteRow(1, 0), -1);
  EXPECT_EQ(ValueCells(), 0);
}

TEST_F(SheetWriterTest, ANestedSheetWithoutRowsTakesNoRows) {
  Prepare("region_sales_report.srd");
  Layout->IsNested = true;
  Layout->Grid->HasNested = true;
  Layout->RowCount = 0;
  EXPECT_EQ(Layout->WriteSheet(Book, Sheet, 7), 7);
  Layout->IsNested = false;  // the layout owns its grid again
}

TEST_F(SheetWriterTest, AColumnWhoseFirstValueIsNullKeepsItsNumberFormatBelow) {
  // The crosstab's first region has no third-quarter figure; the regions
  // below it have, and show them with the column's format like the others.
  Prepare("sales_crosstab.srd");
  ASSERT_GT(Layout->WriteSheet(Book, Sheet, 0), 0);
  const kit::CellRecord* thirdQuarter = nullptr;
  const kit::CellRecord* firstQuarter = nullptr;
  for (const kit::RowCells& row : static_cast<kit::CBook*>(Book)->View().Sheets[0]->Rows) {
    for (const kit::CellRecord& cell : row) {
      if (cell.Kind != kit::CellKind::kNumber) continue;
      if (cell.Number == 11230) thirdQuarter = &cell;  // Central, Q3
      if (cell.Number == 12655) firstQuarter = &cell;  // Central, Q1
    }
  }
  ASSERT_NE(thirdQuarter, nullptr);
  ASSERT_NE(firstQuarter, nullptr);
  ASSERT_NE(firstQuarter->Format, nullptr);
  EXPECT_NE(firstQuarter->Format->NumberFormat, 0);
  ASSERT_NE(thirdQuarter->Format, nullptr);
  EXPECT_EQ(thirdQuarter->Format->NumberFormat, firstQuarter->Format->NumberFormat);
}

TEST_F(SheetWriterTest, AnObjectInTheDataWindowsColourShowsEachRowsBandColour) {
  // The booker's white is the DataWindow's own colour: its cells show the
  // detail's shading, which every second row has, like their neighbours.
  Progress.WriteBkColor = true;
  Prepare("room_bookings_shaded.srd");
  ASSERT_GT(Layout->WriteSheet(Book, Sheet, 0), 0);
  const kit::BookRecord& view = static_cast<kit::CBook*>(Book)->View();
  auto row = [&](const char* text) -> const kit::RowCells* {
    for (const kit::RowCells& cells : view.Sheets[0]->Rows) {
      for (const kit::CellRecord& cell : cells) {
        if (cell.Kind == kit::CellKind::kText && view.Texts[cell.Text] == text) return &cells;
      }
    }
    return nullptr;
  };
  auto fill = [](const kit::CellRecord& cell) {
    return cell.Format != nullptr && cell.Format->FillPattern == libxl::FILLPATTERN_SOLID ? cell.Format->FillColor
                                                                                          : libxl::kColorAutomatic;
  };
  const kit::RowCells* odd = row("M. Okoro");    // room, booker, start, hours, status
  const kit::RowCells* even = row("T. Brandt");  // the fourth booking
  ASSERT_TRUE(odd != nullptr && odd->size() >= 2);
  ASSERT_TRUE(even != nullptr && even->size() >= 2);
  EXPECT_EQ(fill((*odd)[0]), libxl::kColorAutomatic) << "odd rows are not shaded";
  EXPECT_EQ(fill((*odd)[1]), libxl::kColorAutomatic) << "white, the DataWindow's colour, is no fill";
  EXPECT_NE(fill((*even)[0]), libxl::kColorAutomatic);
  EXPECT_EQ(fill((*even)[1]), fill((*even)[0]));
}

}  // namespace
