// The compact cell store behind a kit sheet: what the sheet's calls leave in
// it, read back through the sheet and through the rows the writers read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "kit/book.h"
#include "kit/book_view.h"
#include "kit/cell_store.h"
#include "kit/libxl.h"

namespace {

using libxl::IBookT;
using libxl::IFormatT;
using libxl::ISheetT;

// Books from xlCreateBook and xlCreateXMLBook are released through Destroy, so BookPtr calls it
// instead of delete when the fixture goes.
struct BookDeleter {
  void operator()(IBookT<char>* book) const { book->Destroy(); }
};
using BookPtr = std::unique_ptr<IBookT<char>, BookDeleter>;

enum class Kind { kXls, kXlsx };
void PrintTo(Kind kind, std::ostream* os) { *os << (kind == Kind::kXls ? "xls" : "xlsx"); }

// Every TEST_P below runs once per kind; SetUp gives each run a fresh book with one sheet, and the
// helpers read that sheet's cell store directly beside what the sheet's own calls report.
class CellStoreTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    Book.reset(GetParam() == Kind::kXls ? xlCreateBook() : xlCreateXMLBook());
    ASSERT_NE(Book, nullptr);
    Sheet = Book->AppendSheet("Sheet1", nullptr);
    ASSERT_NE(Sheet, nullptr);
  }
  // The static_cast assumes the created book is a kit::CBook; its record holds the shared texts
  // and each sheet's store.
  const kit::BookRecord& View() const { return static_cast<kit::CBook*>(Book.get())->View(); }
  const kit::CCellStore& Store() const { return View().Sheets[0]->Rows; }
  // Copies one row's cells in column order; a row with no cells, whether written to or not, gives
  // an empty list.
  kit::RowCells Row(std::uint32_t row) const {
    kit::RowCells cells;
    Store().ReadRow(row, &cells);
    return cells;
  }
  // Zero-based last indexes for each kind: 65536 rows by 256 columns for xls, and 1048576 by 16384
  // for xlsx.
  std::uint32_t LastRow() const { return GetParam() == Kind::kXls ? 65535 : 1048575; }
  std::uint32_t LastColumn() const { return GetParam() == Kind::kXls ? 255 : 16383; }

  BookPtr Book;
  ISheetT<char>* Sheet = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothKinds, CellStoreTest, ::testing::Values(Kind::kXls, Kind::kXlsx),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return info.param == Kind::kXls ? "xls" : "xlsx";
                         });

// Value and kind follow every rewrite of (2, 3), from text through numbers of different widths
// back to text, while the format from the first write survives later writes that pass a null
// format.
TEST_P(CellStoreTest, ARewrittenCellTakesItsNewValueAndKeepsItsFormat) {
  IFormatT<char>* format = Book->CreateFormat(nullptr);
  ASSERT_TRUE(Sheet->WriteText(2, 3, "first", format, libxl::CELLTYPE_STRING));
  ASSERT_TRUE(Sheet->WriteNumber(2, 3, 43831.5423611, nullptr));  // a number that needs all 64 bits
  kit::RowCells cells = Row(2);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].Kind, kit::CellKind::kNumber);
  // Exact equality: the store must give back the same double, not a rounded one.
  EXPECT_EQ(cells[0].Number, 43831.5423611);
  EXPECT_EQ(Sheet->ReadCellFormat(2, 3), format);

  ASSERT_TRUE(Sheet->WriteNumber(2, 3, 0.25, nullptr));  // a short one in the wide one's place
  ASSERT_TRUE(Sheet->WriteNumber(2, 3, -1e300, nullptr));
  ASSERT_TRUE(Sheet->WriteText(2, 3, "last", nullptr, libxl::CELLTYPE_STRING));
  cells = Row(2);
  ASSERT_EQ(cells.size(), 1u);
  ASSERT_EQ(cells[0].Kind, kit::CellKind::kText);
  // A text cell holds an index into the book's shared text table, not the string itself.
  EXPECT_EQ(View().Texts[cells[0].Text], "last");
  EXPECT_EQ(Sheet->ReadCellFormat(2, 3), format);
}

// Rewriting (0, 0) once its neighbour (0, 1) exists must change only (0, 0); the read shows both
// cells with their own latest values.
TEST_P(CellStoreTest, AWideNumberRewrittenStaysWithItsOwnCell) {
  ASSERT_TRUE(Sheet->WriteNumber(0, 0, 1.0 / 3, nullptr));
  ASSERT_TRUE(Sheet->WriteNumber(0, 1, 2.0 / 3, nullptr));
  ASSERT_TRUE(Sheet->WriteNumber(0, 0, 4.0 / 3, nullptr));
  const kit::RowCells cells = Row(0);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].Number, 4.0 / 3);
  EXPECT_EQ(cells[1].Number, 2.0 / 3);
}

TEST_P(CellStoreTest, EveryNumberReadsBackExactly) {
  // 536870911 is 2^29 - 1 and ±536870912 is ±2^29, so the list crosses that edge both ways; the
  // last three are the smallest denormal and the largest finite doubles of each sign.
  const double values[] = {0.0,
                           -0.0,
                           1,
                           -1,
                           12.34,
                           -12.34,
                           0.1,
                           0.05,
                           536870911,
                           -536870912,
                           536870912,
                           5368709.12,
                           45322.544,
                           1e300,
                           -1e-300,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::lowest()};
  std::uint32_t col = 0;
  for (double value : values) ASSERT_TRUE(Sheet->WriteNumber(1, col++, value, nullptr)) << value;
  const kit::RowCells cells = Row(1);
  ASSERT_EQ(cells.size(), std::size(values));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].Kind, kit::CellKind::kNumber);
    EXPECT_EQ(cells[i].Number, values[i]) << i;
    // -0.0 compares equal to 0.0, so only the sign bit shows whether a negative zero kept its
    // sign.
    EXPECT_EQ(std::signbit(cells[i].Number), std::signbit(values[i])) << i;
  }
}

// Traces one cell's format through a write with none, ApplyCellFormat, and a write with a new
// format, then a blank made by formatting alone and a cell given the default format explicitly.
TEST_P(CellStoreTest, ReadCellFormatGivesBackWhatTheCellCarries) {
  IFormatT<char>* first = Book->CreateFormat(nullptr);
  IFormatT<char>* second = Book->CreateFormat(nullptr);
  IFormatT<char>* standard = Sheet->ReadCellFormat(9, 9);  // no cell: the default format
  ASSERT_NE(standard, nullptr);
  ASSERT_TRUE(Sheet->WriteNumber(0, 0, 1, nullptr));
  EXPECT_EQ(Sheet->ReadCellFormat(0, 0), standard) << "a cell written without a format";
  ASSERT_TRUE(Sheet->ApplyCellFormat(0, 0, first));
  EXPECT_EQ(Sheet->ReadCellFormat(0, 0), first);
  ASSERT_TRUE(Sheet->WriteText(0, 0, "x", second, libxl::CELLTYPE_STRING));
  EXPECT_EQ(Sheet->ReadCellFormat(0, 0), second);
  ASSERT_TRUE(Sheet->ApplyCellFormat(0, 1, first));  // a formatted blank
  EXPECT_EQ(Sheet->ReadCellFormat(0, 1), first);
  // The default format given explicitly is kept as given, apart from none.
  ASSERT_TRUE(Sheet->ApplyCellFormat(0, 2, standard));
  EXPECT_EQ(Sheet->ReadCellFormat(0, 2), standard);
  const kit::RowCells cells = Row(0);
  ASSERT_EQ(cells.size(), 3u);
  // (0, 1) exists only because a format was applied to it, so it reads as a blank cell rather than
  // being absent.
  EXPECT_EQ(cells[1].Kind, kit::CellKind::kBlank);
  // The explicit default is stored as the record with Index 0, not as a null format.
  ASSERT_NE(cells[2].Format, nullptr);
  EXPECT_EQ(cells[2].Format->Index, 0u);
}

// Six rows in scrambled order, each with ten columns in scrambled order, must read back sorted by
// row and by column.
TEST_P(CellStoreTest, RowsAndColumnsWrittenOutOfOrderReadInOrder) {
  const int rows[] = {7, 0, 300, 2, 1100, 1};
  // Each value is row * 100 + column, so a cell read back at the wrong place shows a wrong number.
  for (int row : rows)
    for (int col : {9, 0, 4, 2, 8, 1, 3, 7, 5, 6}) ASSERT_TRUE(Sheet->WriteNumber(row, col, row * 100 + col, nullptr));
  // A row that outgrows the room its first cells took, written right to left.
  for (int col = 60; col >= 10; --col) ASSERT_TRUE(Sheet->WriteNumber(2, col, 200 + col, nullptr));
  // The highest row written is 1100, so the count is 1101 even though only six rows hold cells.
  EXPECT_EQ(Store().RowCount(), 1101u);
  for (std::uint32_t row = 0; row < Store().RowCount(); ++row) {
    const kit::RowCells cells = Row(row);
    const bool written = std::find(std::begin(rows), std::end(rows), static_cast<int>(row)) != std::end(rows);
    // Row 2 has its first ten columns plus columns 10 to 60, 61 cells in all; rows never written
    // are empty.
    ASSERT_EQ(cells.size(), written ? (row == 2 ? 61u : 10u) : 0u) << row;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i].Column, i);
      EXPECT_EQ(cells[i].Number, row * 100.0 + i) << row << "," << i;
    }
  }
}

TEST_P(CellStoreTest, ASheetOfOneCell) {
  ASSERT_TRUE(Sheet->WriteText(0, 0, "alone", nullptr, libxl::CELLTYPE_STRING));
  EXPECT_EQ(Store().RowCount(), 1u);
  std::uint32_t first = 9, last = 9;
  // RowExtent returns the row's cell count and sets first and last to its lowest and highest
  // columns; starting them at 9 shows they were set.
  EXPECT_EQ(Store().RowExtent(0, &first, &last), 1u);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(last, 0u);
  // Row 1 lies past RowCount, so the count is 0; first and last are not checked for it.
  EXPECT_EQ(Store().RowExtent(1, &first, &last), 0u);
  kit::CellRecord cell;
  EXPECT_FALSE(Store().Find(0, 1, &cell));
  ASSERT_TRUE(Store().Find(0, 0, &cell));
  EXPECT_EQ(View().Texts[cell.Text], "alone");
}

TEST_P(CellStoreTest, TheFormatsLastRowAndColumnHoldACellAndNoFurther) {
  IFormatT<char>* format = Book->CreateFormat(nullptr);
  const int row = static_cast<int>(LastRow()), col = static_cast<int>(LastColumn());
  ASSERT_TRUE(Sheet->WriteNumber(row, col, 7, format));
  ASSERT_TRUE(Sheet->WriteText(row, 0, "first column", nullptr, libxl::CELLTYPE_STRING));
  ASSERT_TRUE(Sheet->ApplyCellFormat(0, col, format));
  // One past the last row or the last column is refused, for writes and for formatting alike.
  EXPECT_FALSE(Sheet->WriteNumber(row + 1, 0, 1, nullptr));
  EXPECT_FALSE(Sheet->WriteNumber(0, col + 1, 1, nullptr));
  EXPECT_FALSE(Sheet->ApplyCellFormat(row + 1, col + 1, format));
  // Writing to the last row makes RowCount the full row count, though only row 0 and the last row
  // hold cells.
  EXPECT_EQ(Store().RowCount(), LastRow() + 1);
  EXPECT_EQ(Sheet->ReadCellFormat(row, col), format);
  const kit::RowCells cells = Row(LastRow());
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].Column, 0u);
  EXPECT_EQ(cells[1].Column, LastColumn());
  EXPECT_EQ(cells[1].Number, 7);
  EXPECT_EQ(Row(0).size(), 1u);
  EXPECT_EQ(Row(LastRow() - 1).size(), 0u);
}

// Formats are made until the book refuses one; the assertion keeps the count of every one made
// below kMaxFormats.
TEST_P(CellStoreTest, EveryFormatTheBookMakesCanBeNamedByACell) {
  IFormatT<char>* last = nullptr;
  std::size_t made = 0;
  while (IFormatT<char>* format = Book->CreateFormat(nullptr)) {
    last = format;
    ASSERT_LT(++made, kit::CCellStore::kMaxFormats);
  }
  EXPECT_EQ(made, GetParam() == Kind::kXls ? 4000u : 63999u);
  ASSERT_TRUE(Sheet->WriteNumber(0, 0, 1, last));
  EXPECT_EQ(Sheet->ReadCellFormat(0, 0), last);
}

// A store built without a format table works on its own: size() counts rows up to the highest one
// written, and store[row] views that row's cells.
TEST(CellStore, AStoreOnItsOwnKeepsCellsWithoutFormats) {
  kit::CCellStore store;
  EXPECT_EQ(store.RowCount(), 0u);
  EXPECT_EQ(store.size(), 0u);
  ASSERT_TRUE(store.WriteNumber(3, 16383, 2.5, nullptr));
  EXPECT_FALSE(store.WriteNumber(3, 16384, 2.5, nullptr)) << "beyond what a packed cell holds";
  ASSERT_EQ(store.size(), 4u);
  ASSERT_EQ(store[3].size(), 1u);
  EXPECT_EQ(store[3][0].Format, nullptr);
  EXPECT_EQ(store[3][0].Number, 2.5);
  // The inspection view follows a change.
  ASSERT_TRUE(store.WriteNumber(3, 0, 1, nullptr));
  EXPECT_EQ(store[3].size(), 2u);
}

// The table is indexed by FormatRecord::Index and has one slot more than kMaxFormats, so the
// refused record has a slot too.
TEST(CellStore, AFormatBeyondWhatACellNamesIsRefused) {
  std::vector<kit::FormatRecord> formats(2);
  formats[0].Index = kit::CCellStore::kMaxFormats - 1;
  formats[1].Index = kit::CCellStore::kMaxFormats;
  std::vector<const kit::FormatRecord*> table(kit::CCellStore::kMaxFormats + 1, nullptr);
  table[formats[0].Index] = &formats[0];
  table[formats[1].Index] = &formats[1];
  kit::CCellStore store(&table);
  ASSERT_TRUE(store.WriteText(0, 0, 0, &formats[0]));
  // Both refusals leave the store as it was: (0, 0) keeps its first format, and (0, 1) is never
  // created.
  EXPECT_FALSE(store.WriteText(0, 1, 0, &formats[1]));
  EXPECT_FALSE(store.ApplyFormat(0, 0, &formats[1]));
  kit::CellRecord cell;
  ASSERT_TRUE(store.Find(0, 0, &cell));
  EXPECT_EQ(cell.Format, &formats[0]);
  EXPECT_FALSE(store.Find(0, 1, &cell));
}

}  // namespace
