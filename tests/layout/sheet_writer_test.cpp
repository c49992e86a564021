// The sheet writer's cancel checks: a conversion cancelled before or while a
// sheet is written stops there and reports -1, never a finished sheet.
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

}  // namespace
