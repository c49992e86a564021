#include "tests/kit/xlsx_parity/parity_cases.h"

namespace parity {

namespace {

CellSpec Number(std::uint32_t row, std::uint32_t column, double value, int format = -1) {
  CellSpec cell;
  cell.Row = row, cell.Column = column, cell.Kind = CellKind::kNumber, cell.Number = value, cell.Format = format;
  return cell;
}

CellSpec Text(std::uint32_t row, std::uint32_t column, const std::string& text, int format = -1) {
  CellSpec cell;
  cell.Row = row, cell.Column = column, cell.Kind = CellKind::kText, cell.Text = text, cell.Format = format;
  return cell;
}

CellSpec Blank(std::uint32_t row, std::uint32_t column, int format) {
  CellSpec cell;
  cell.Row = row, cell.Column = column, cell.Kind = CellKind::kBlank, cell.Format = format;
  return cell;
}

FormatSpec Bold() {
  FormatSpec format;
  format.Bold = true;
  return format;
}

FormatSpec Filled(std::uint32_t rgb) {
  FormatSpec format;
  format.FillRgb = rgb;
  return format;
}

FormatSpec Money() {
  FormatSpec format;
  format.NumberFormat = "#,##0.00";
  format.AlignRight = true;
  return format;
}

FormatSpec Percent() {
  FormatSpec format;
  format.BuiltInNumberFormat = 10;  // 0.00%
  return format;
}

FormatSpec Underlined() {
  FormatSpec format;
  format.ThinBottomBorder = true;
  return format;
}

// Numbers of every form the number writer meets, one row of each kind.
ParityCase Numbers() {
  const double kNumbers[][6] = {
      {0, 1, 42, 536870911, 536870912, 4294967296.0},           // integers, around RK's range
      {0.5, 0.1, 1.0 / 3, 1234.5678, 0.01, 45322.54524305556},  // fractions, a date serial
      {-1, -0.07, -123456789.125, -1e-7, -0.0, -2.5e10},        // negatives
      {1e15, 9007199254740991.0, 1.7976931348623157e308, 1e300, 123456789012345678.0, 1e21},  // large
      {1e-300, 5e-324, 2.2250738585072014e-308, 1e-5, 0.000123, 1e-16},                       // tiny
  };
  SheetSpec sheet;
  sheet.Name = "Numbers";
  std::uint32_t row = 0;
  for (const auto& values : kNumbers) {
    std::uint32_t column = 0;
    for (double value : values) sheet.Cells.push_back(Number(row, column++, value));
    ++row;
  }
  ParityCase numbers;
  numbers.Name = "numbers";
  numbers.Sheets.push_back(sheet);
  return numbers;
}

// Texts, repeated and escaped ones, empty texts with and without a format.
ParityCase Texts() {
  ParityCase texts;
  texts.Name = "texts";
  texts.Formats = {Bold()};
  SheetSpec sheet;
  sheet.Name = "Texts";
  sheet.Cells = {
      Text(0, 0, "Hello"),
      Text(0, 1, "World"),
      Text(0, 2, "Hello"),
      Text(1, 0, ""),     // no cell at all
      Text(1, 1, "", 0),  // a formatted blank
      Text(1, 3, "Hello", 0),
      Text(2, 1, "a & b < c > \"d\""),
      Text(2, 2, " padded "),
      Text(2, 3, "Line1\r\nLine2"),
      Text(3, 0, "caf\xC3\xA9"),  // café
      Text(4, 0, ""),             // a row of nothing but an empty text: no row
      Text(5, 4, "World"),
      Text(5, 5, "Hello"),
  };
  texts.Sheets.push_back(sheet);
  return texts;
}

// Formatted blanks alone in a row and among numbers.
ParityCase Blanks() {
  ParityCase blanks;
  blanks.Name = "blanks";
  blanks.Formats = {Filled(0xFFFF00)};
  SheetSpec sheet;
  sheet.Name = "Blanks";
  sheet.Cells = {Blank(0, 1, 0), Number(2, 0, 1), Blank(2, 1, 0), Number(2, 2, 3), Blank(4, 16383, 0)};
  blanks.Sheets.push_back(sheet);
  return blanks;
}

// Row heights on a sheet whose default row is not libxlsxwriter's 15
// points: a row of 15 points, custom, hidden and the largest heights, rows
// with a height and no cells, and rows of the default height after them.
ParityCase HeightsUnderSmallerDefault() {
  ParityCase heights;
  heights.Name = "heights";
  SheetSpec sheet;
  sheet.Name = "Heights";
  sheet.Cells = {Number(0, 0, 1), Number(1, 0, 2),  Number(2, 1, 3),  Number(4, 0, 5),
                 Number(7, 0, 8), Number(9, 2, 10), Number(12, 0, 13)};
  sheet.Heights = {{1, 15}, {2, 30.75}, {3, 8.25}, {4, 0}, {5, 0}, {6, 409}, {9, 14.25}, {10, 15}, {11, 0.75}};
  heights.Sheets.push_back(sheet);
  return heights;
}

// The same rows where the default row is libxlsxwriter's own 15 points
// (standard font of 12 points): rows of that height state none.
ParityCase HeightsUnderLibraryDefault() {
  ParityCase heights = HeightsUnderSmallerDefault();
  heights.Name = "heights_default_15";
  heights.StandardFontSize = 12;
  heights.DefaultRowPoints = 15;
  return heights;
}

// Merges with a text, with an empty text and a format, and with nothing,
// among cells before and after them in their rows.
ParityCase Merges() {
  ParityCase merges;
  merges.Name = "merges";
  merges.Formats = {Bold(), Underlined()};
  SheetSpec sheet;
  sheet.Name = "Merges";
  sheet.Cells = {Text(1, 0, "Before"), Text(1, 5, "After"), Number(2, 0, 7), Number(6, 1, 1)};
  MergeSpec title;
  title.RowFirst = 1, title.RowLast = 2, title.ColFirst = 1, title.ColLast = 3, title.Text = "Merged", title.Format = 0;
  MergeSpec ruled;
  ruled.RowFirst = 4, ruled.RowLast = 4, ruled.ColFirst = 0, ruled.ColLast = 2, ruled.Format = 1;
  MergeSpec bare;
  bare.RowFirst = 8, bare.RowLast = 10, bare.ColFirst = 4, bare.ColLast = 6;
  sheet.Merges = {title, ruled, bare};
  sheet.Heights = {{4, 20}};
  merges.Sheets.push_back(sheet);
  return merges;
}

// A picture over rows of their own heights, hidden and default rows, rows
// with cells and rows that only a merge covers; another below the cells.
ParityCase Pictures() {
  ParityCase pictures;
  pictures.Name = "pictures";
  pictures.Formats = {Bold()};
  SheetSpec sheet;
  sheet.Name = "Pictures";
  sheet.Cells = {Text(0, 0, "Title", 0), Number(1, 0, 1), Number(3, 0, 3), Number(5, 1, 6)};
  sheet.Heights = {{0, 30}, {2, 0}, {3, 15}, {4, 45.75}};
  MergeSpec bare;
  bare.RowFirst = 6, bare.RowLast = 7, bare.ColFirst = 2, bare.ColLast = 3;
  sheet.Merges = {bare};
  PictureSpec across;
  across.Row = 0, across.Column = 1, across.PictureWidth = 10, across.PictureHeight = 8;
  across.Width = 80, across.Height = 200, across.OffsetX = 3, across.OffsetY = 5;
  PictureSpec below;
  below.Row = 12, below.Column = 0, below.PictureWidth = 16, below.PictureHeight = 16;
  below.Width = 16, below.Height = 16;
  sheet.Pictures = {across, below};
  pictures.Sheets.push_back(sheet);
  return pictures;
}

// Several formats, first used in another order than they were made, two of
// them alike, over two sheets that share texts.
ParityCase Formats() {
  ParityCase formats;
  formats.Name = "formats";
  formats.Formats = {Bold(), Money(), Percent(), Filled(0x00B050), Money(), Underlined()};
  SheetSpec first;
  first.Name = "First";
  first.Cells = {Number(0, 0, 1234.5, 1), Number(0, 1, 0.25, 2), Text(0, 2, "Total", 0),
                 Number(1, 0, -7, 4),  // alike with the money format: one style
                 Text(1, 1, "Total", 3),  Blank(1, 2, 5),        Number(2, 2, 3, 0)};
  SheetSpec second;
  second.Name = "Second";
  second.Cells = {Text(0, 0, "Total"), Text(0, 1, "Only here", 5), Number(1, 0, 2, 2)};
  formats.Sheets = {first, second};
  return formats;
}

// Enough rows that the kit's row buffer is written out several times.
ParityCase ManyRows() {
  ParityCase many;
  many.Name = "many_rows";
  many.Formats = {Money()};
  SheetSpec sheet;
  sheet.Name = "Many";
  for (std::uint32_t row = 0; row < 3000; ++row) {
    sheet.Cells.push_back(Number(row, 0, row + 1));
    sheet.Cells.push_back(Text(row, 1, "Item " + std::to_string(row % 37)));
    sheet.Cells.push_back(Number(row, 2, row * 1.25 + 0.01, 0));
    if (row % 5 == 0) sheet.Cells.push_back(Text(row, 3, "Note"));
    if (row % 100 == 50) sheet.Heights.push_back({row, 24});
  }
  many.Sheets.push_back(sheet);
  return many;
}

// Rows of numbers only, the default height after custom ones, for
// libxlsxwriter's constant-memory mode too.
ParityCase NumberRows() {
  ParityCase rows;
  rows.Name = "number_rows";
  rows.Formats = {Percent()};
  SheetSpec sheet;
  sheet.Name = "Rows";
  for (std::uint32_t row = 0; row < 40; row += 3)
    sheet.Cells.push_back(Number(row, row % 7, row * 0.5, row % 2 ? 0 : -1));
  sheet.Heights = {{3, 22.5}, {4, 0}, {20, 12}};
  rows.Sheets.push_back(sheet);
  return rows;
}

}  // namespace

bool FitsConstantMemory(const ParityCase& parityCase) {
  for (const SheetSpec& sheet : parityCase.Sheets) {
    if (!sheet.Merges.empty()) return false;
    for (const CellSpec& cell : sheet.Cells)
      if (cell.Kind == CellKind::kText) return false;
  }
  return true;
}

const std::vector<ParityCase>& ParityCases() {
  static const std::vector<ParityCase> cases = {Numbers(),
                                                Texts(),
                                                Blanks(),
                                                HeightsUnderSmallerDefault(),
                                                HeightsUnderLibraryDefault(),
                                                Merges(),
                                                Pictures(),
                                                Formats(),
                                                ManyRows(),
                                                NumberRows()};
  return cases;
}

}  // namespace parity
