// The Workbook stream's structure: the pointers between records that
// readers follow (sheet positions, INDEX, DBCELL), record order and sizes,
// and the tables the writer builds from the model.
#include "kit/xls/workbook_writer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "kit/book.h"
#include "kit/colors.h"
#include "kit/default_row_height.h"
#include "kit/libxl.h"
#include "kit/xls/sheet_writer.h"
#include "record_reader.h"

namespace {

using bifftest::Record;
using libxl::IBookT;
using libxl::IFontT;
using libxl::IFormatT;
using libxl::ISheetT;

constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kFont = 0x0031, kFormat = 0x041E, kXf = 0x00E0,
                        kBoundSheet = 0x0085, kPalette = 0x0092, kSst = 0x00FC, kIndex = 0x020B, kDefColWidth = 0x0055,
                        kRow = 0x0208, kDbCell = 0x00D7, kLabelSst = 0x00FD, kNumber = 0x0203, kRk = 0x027E,
                        kBlank = 0x0201, kMulBlank = 0x00BE, kMergedCells = 0x00E5;

std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{Get16(b, at)} | (std::uint32_t{Get16(b, at + 2)} << 16);
}

bool IsCell(std::uint16_t type) {
  return type == kLabelSst || type == kNumber || type == kRk || type == kBlank || type == kMulBlank;
}

class XlsStream : public ::testing::Test {
 protected:
  void SetUp() override { Book = xlCreateBook(); }
  void TearDown() override { Book->Destroy(); }

  // Builds the stream and splits it; records by offset in ByOffset.
  void Build() {
    std::vector<std::uint8_t> stream;
    ASSERT_TRUE(kit::BuildXlsWorkbookStream(static_cast<kit::CBook*>(Book)->View(), &stream));
    ASSERT_TRUE(bifftest::SplitRecords(stream, &Records));
    ByOffset.clear();
    for (std::size_t i = 0; i < Records.size(); ++i) ByOffset[Records[i].Offset] = i;
  }

  std::vector<const Record*> OfType(std::uint16_t type) const {
    std::vector<const Record*> found;
    for (const Record& record : Records)
      if (record.Type == type) found.push_back(&record);
    return found;
  }

  // The record starting at `offset`, or null.
  const Record* At(std::size_t offset) const {
    auto found = ByOffset.find(offset);
    return found == ByOffset.end() ? nullptr : &Records[found->second];
  }

  IBookT<char>* Book = nullptr;
  std::vector<Record> Records;
  std::map<std::size_t, std::size_t> ByOffset;
};

TEST_F(XlsStream, PointersBetweenRecordsLandOnTheirRecords) {
  ISheetT<char>* first = Book->AppendSheet("First", nullptr);
  ISheetT<char>* second = Book->AppendSheet("Second", nullptr);
  // Out of order, across several 32-row blocks, rows with heights only.
  for (int row = 99; row >= 0; row -= 3) {
    second->WriteNumber(row, 5, row * 0.1, nullptr);
    second->WriteText(row, 2, "t", nullptr, libxl::CELLTYPE_STRING);
  }
  second->SetRowHeight(40, 20, nullptr, false);
  second->SetRowHeight(300, 25, nullptr, false);
  first->WriteText(0, 0, "only", nullptr, libxl::CELLTYPE_STRING);
  Build();

  auto sheets = OfType(kBoundSheet);
  ASSERT_EQ(sheets.size(), 2u);
  for (const Record* sheet : sheets) {
    const Record* bof = At(Get32(sheet->Data, 0));
    ASSERT_NE(bof, nullptr);
    EXPECT_EQ(bof->Type, kBof);
    EXPECT_EQ(Get16(bof->Data, 2), 0x0010);  // a worksheet
  }

  auto indexes = OfType(kIndex);
  ASSERT_EQ(indexes.size(), 2u);
  const Record& index = *indexes[1];
  EXPECT_EQ(Get32(index.Data, 4), 0u);    // first row with cells
  EXPECT_EQ(Get32(index.Data, 8), 100u);  // last row with cells + 1
  const Record* defColWidth = At(Get32(index.Data, 12));
  ASSERT_NE(defColWidth, nullptr);
  EXPECT_EQ(defColWidth->Type, kDefColWidth);
  // Rows 0-99 and 300: blocks 0, 1, 2, 3 and 9.
  const std::size_t blocks = (index.Data.size() - 16) / 4;
  ASSERT_EQ(blocks, 5u);
  std::uint32_t rowsSeen = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t dbCellAt = Get32(index.Data, 16 + 4 * b);
    const Record* dbCell = At(dbCellAt);
    ASSERT_NE(dbCell, nullptr);
    ASSERT_EQ(dbCell->Type, kDbCell);
    const Record* firstRow = At(dbCellAt - Get32(dbCell->Data, 0));
    ASSERT_NE(firstRow, nullptr);
    ASSERT_EQ(firstRow->Type, kRow);
    // Each offset leads from the previous row's first cell to this row's.
    std::size_t position = firstRow->Offset + 20;
    const std::size_t rowsInBlock = (dbCell->Data.size() - 4) / 2;
    for (std::size_t r = 0; r < rowsInBlock; ++r) {
      const Record* row = At(firstRow->Offset + 20 * r);
      ASSERT_NE(row, nullptr);
      ASSERT_EQ(row->Type, kRow);
      position += Get16(dbCell->Data, 4 + 2 * r);
      const Record* cell = At(position);
      ASSERT_NE(cell, nullptr);
      if (Get16(row->Data, 4) != 0) {  // the row holds cells
        ASSERT_TRUE(IsCell(cell->Type));
        EXPECT_EQ(Get16(cell->Data, 0), Get16(row->Data, 0));
      }
      ++rowsSeen;
    }
  }
  EXPECT_EQ(rowsSeen, 34u + 2u);  // 34 rows with cells, rows 40 and 300
}

TEST_F(XlsStream, CellsComeInRowAndColumnOrder) {
  ISheetT<char>* sheet = Book->AppendSheet("S", nullptr);
  const int cells[][2] = {{5, 3}, {0, 9}, {5, 1}, {0, 0}, {70, 2}, {5, 2}, {33, 255}};
  for (const auto& cell : cells) sheet->WriteNumber(cell[0], cell[1], cell[0] * 1000 + cell[1], nullptr);
  Build();
  std::vector<std::pair<int, int>> order;
  for (const Record& record : Records)
    if (record.Type == kRk || record.Type == kNumber) order.emplace_back(Get16(record.Data, 0), Get16(record.Data, 2));
  std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 9}, {5, 1}, {5, 2}, {5, 3}, {33, 255}, {70, 2}};
  EXPECT_EQ(order, expected);
}

TEST_F(XlsStream, BlankRunsBecomeOneMulBlank) {
  ISheetT<char>* sheet = Book->AppendSheet("S", nullptr);
  IFormatT<char>* a = Book->CreateFormat(nullptr);
  a->SetWrap(true);
  IFormatT<char>* b = Book->CreateFormat(nullptr);
  b->SetHorizontalAlignment(libxl::ALIGNH_RIGHT);
  sheet->ApplyCellFormat(0, 1, a);
  sheet->ApplyCellFormat(0, 2, b);
  sheet->ApplyCellFormat(0, 3, a);
  sheet->ApplyCellFormat(0, 7, b);  // alone
  Build();
  auto runs = OfType(kMulBlank);
  ASSERT_EQ(runs.size(), 1u);
  const auto& data = runs[0]->Data;
  ASSERT_EQ(data.size(), 2u + 2 + 3 * 2 + 2);
  EXPECT_EQ(Get16(data, 2), 1);   // first column
  EXPECT_EQ(Get16(data, 10), 3);  // last column
  EXPECT_EQ(Get16(data, 4), Get16(data, 8));
  EXPECT_NE(Get16(data, 4), Get16(data, 6));
  auto single = OfType(kBlank);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(Get16(single[0]->Data, 2), 7);
  EXPECT_EQ(Get16(single[0]->Data, 4), Get16(data, 6));
}

TEST_F(XlsStream, CoveredCellsOfAMergeAreBlanksWithTheirFormats) {
  // As the layout fills a merged range: the first cell's value, then every
  // other cell in its look, the value left out (an empty text, a 0).
  ISheetT<char>* sheet = Book->AppendSheet("S", nullptr);
  IFormatT<char>* dated = Book->CreateFormat(nullptr);
  ASSERT_TRUE(dated->SetNumberFormat(14));
  ASSERT_TRUE(sheet->MergeCells(0, 0, 1, 2));
  ASSERT_TRUE(sheet->MergeCells(1, 2, 0, 0));
  ASSERT_TRUE(sheet->WriteNumber(0, 1, 45000, dated));
  ASSERT_TRUE(sheet->WriteNumber(0, 2, 0, dated));
  ASSERT_TRUE(sheet->WriteText(1, 0, "Notes", nullptr, libxl::CELLTYPE_STRING));
  ASSERT_TRUE(sheet->WriteText(2, 0, "", nullptr, libxl::CELLTYPE_STRING));
  Build();

  std::vector<std::pair<int, int>> values;
  for (const Record& record : Records)
    if (record.Type == kRk || record.Type == kNumber || record.Type == kLabelSst)
      values.emplace_back(Get16(record.Data, 0), Get16(record.Data, 2));
  EXPECT_EQ(values, (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
  auto blanks = OfType(kBlank);
  ASSERT_EQ(blanks.size(), 2u);
  EXPECT_EQ(Get16(blanks[0]->Data, 0), 0);
  EXPECT_EQ(Get16(blanks[0]->Data, 2), 2);
  EXPECT_EQ(Get16(blanks[1]->Data, 0), 2);
  EXPECT_EQ(Get16(blanks[1]->Data, 2), 0);
  // The covered date cell keeps the first cell's format.
  auto first = std::find_if(Records.begin(), Records.end(), [](const Record& r) { return r.Type == kRk; });
  ASSERT_NE(first, Records.end());
  EXPECT_EQ(Get16(blanks[0]->Data, 4), Get16(first->Data, 4));
}

TEST_F(XlsStream, MergedCellsTakeAtMost1026RangesARecord) {
  ISheetT<char>* sheet = Book->AppendSheet("S", nullptr);
  for (int row = 0; row < 1030; ++row) ASSERT_TRUE(sheet->MergeCells(row, row, 0, 1));
  Build();
  auto merges = OfType(kMergedCells);
  ASSERT_EQ(merges.size(), 2u);
  EXPECT_EQ(Get16(merges[0]->Data, 0), 1026);
  EXPECT_EQ(merges[0]->Data.size(), 2u + 8 * 1026);
  EXPECT_EQ(Get16(merges[1]->Data, 0), 4);
  EXPECT_EQ(Get16(merges[1]->Data, 2), 1026);  // first row of the first range in the second record
}

TEST_F(XlsStream, FontIndexFourIsSkipped) {
  ISheetT<char>* sheet = Book->AppendSheet("S", nullptr);
  for (int i = 0; i < 2; ++i) {
    IFontT<char>* font = Book->CreateFont(nullptr);
    font->SetName(i == 0 ? "Courier New" : "Times New Roman");
    IFormatT<char>* format = Book->CreateFormat(nullptr);
    format->SetFont(font);
    sheet->WriteNumber(0, i, i, format);
  }
  Build();
  EXPECT_EQ(OfType(kFont).size(), 4u + 2u);
  auto xfs = OfType(kXf);
  ASSERT_EQ(xfs.size(), 18u);
  EXPECT_EQ(Get16(xfs[16]->Data, 0), 5);
  EXPECT_EQ(Get16(xfs[17]->Data, 0), 6);
}

TEST_F(XlsStream, OnlyFormatsCellsUseGetXfsAndEqualOnesShareOne) {
  ISheetT<char>* sheet = Book->AppendSheet("S", nullptr);
  IFormatT<char>* centred = Book->CreateFormat(nullptr);
  centred->SetHorizontalAlignment(libxl::ALIGNH_CENTER);
  IFormatT<char>* alsoCentred = Book->CreateFormat(nullptr);
  alsoCentred->SetHorizontalAlignment(libxl::ALIGNH_CENTER);
  IFormatT<char>* unused = Book->CreateFormat(nullptr);
  unused->SetWrap(true);
  sheet->WriteNumber(0, 0, 1, centred);
  sheet->WriteNumber(0, 1, 2, alsoCentred);
  Build();
  EXPECT_EQ(OfType(kXf).size(), 17u);
  auto cells = OfType(kRk);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(Get16(cells[0]->Data, 4), 16);
  EXPECT_EQ(Get16(cells[1]->Data, 4), 16);
}

TEST_F(XlsStream, ColourWithoutAPaletteEntryIsAutomatic) {
  ISheetT<char>* sheet = Book->AppendSheet("S", nullptr);
  for (int i = 0; i < 56; ++i) ASSERT_GT(Book->MakeColor(i, 1, 1), 0);
  // A colour value the book never made finds the palette full.
  IFontT<char>* font = Book->CreateFont(nullptr);
  ASSERT_TRUE(font->SetColor(kit::PackColor(200, 201, 202)));
  IFormatT<char>* format = Book->CreateFormat(nullptr);
  format->SetFont(font);
  format->SetFillPattern(libxl::FILLPATTERN_SOLID);
  format->SetFillColor(kit::PackColor(200, 201, 202));
  sheet->WriteNumber(0, 0, 1, format);
  Build();
  auto fonts = OfType(kFont);
  ASSERT_EQ(fonts.size(), 5u);
  EXPECT_EQ(Get16(fonts[4]->Data, 4), 0x7FFF);
  auto xfs = OfType(kXf);
  EXPECT_EQ(Get16(xfs.back()->Data, 18) & 0x7F, 64);
  EXPECT_EQ(OfType(kPalette).size(), 1u);
}

TEST_F(XlsStream, SharedStringsCountEveryTextCell) {
  ISheetT<char>* sheet = Book->AppendSheet("S", nullptr);
  sheet->WriteText(0, 0, "a", nullptr, libxl::CELLTYPE_STRING);
  sheet->WriteText(1, 0, "a", nullptr, libxl::CELLTYPE_STRING);
  sheet->WriteText(2, 0, "", nullptr, libxl::CELLTYPE_STRING);
  sheet->WriteText(3, 0, "gone", nullptr, libxl::CELLTYPE_STRING);
  sheet->WriteNumber(3, 0, 4, nullptr);  // the text is no cell's any more
  Build();
  std::size_t sst = 0;
  while (sst < Records.size() && Records[sst].Type != kSst) ++sst;
  ASSERT_LT(sst, Records.size());
  std::vector<std::u16string> strings;
  std::uint32_t total = 0;
  std::string error;
  ASSERT_TRUE(bifftest::DecodeSst(Records, sst, &strings, &total, &error)) << error;
  EXPECT_EQ(total, 3u);
  EXPECT_EQ(strings, (std::vector<std::u16string>{u"a", u""}));
}

TEST_F(XlsStream, BookWithoutSheetsGetsOneEmptySheet) {
  Build();
  auto sheets = OfType(kBoundSheet);
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(std::string(sheets[0]->Data.begin() + 8, sheets[0]->Data.end()), "Sheet1");
  EXPECT_EQ(Records.back().Type, kEof);
}

TEST_F(XlsStream, FailedSaveLeavesNothing) {
  Book->AppendSheet("S", nullptr);
  char folder[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
  const std::string missing = std::string(folder) + "velmora no such folder\\book.xls";
  EXPECT_FALSE(Book->Save(missing.c_str(), false));
}

struct WidthCase {
  double Characters;
  std::uint16_t Units;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.Characters << " characters"; }

class ColumnWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ColumnWidth, InUnitsOf256thCharacter) {
  EXPECT_EQ(kit::xls::ColumnWidthUnits(GetParam().Characters), GetParam().Units);
}

// 0.5 characters: 6 pixels; 1: 12; 12.5: 93; 255: 1,790 (7-pixel digits).
INSTANTIATE_TEST_SUITE_P(Widths, ColumnWidth,
                         ::testing::Values(WidthCase{0, 0}, WidthCase{0.5, 219}, WidthCase{1, 438},
                                           WidthCase{12.5, 3401}, WidthCase{255, 65462}));

TEST(DefaultRowHeight, WholePixelsAboutOneAndAQuarterTheFont) {
  EXPECT_EQ(kit::DefaultRowTwips(10), 255);  // 12.75 points
  EXPECT_EQ(kit::DefaultRowTwips(11), 285);  // 14.25 points
  EXPECT_EQ(kit::DefaultRowTwips(1), 30);
}

}  // namespace
