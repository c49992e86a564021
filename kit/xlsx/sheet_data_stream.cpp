#include "kit/xlsx/sheet_data_stream.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace kit {

namespace {

constexpr std::size_t kFlushBytes = 1 << 16;
constexpr std::int32_t kNotAsked = -2;
constexpr std::int32_t kUnusable = -1;
// The longest cell text the format holds, in characters.
constexpr std::size_t kMaxTextCharacters = 32767;

void AppendNumber(std::string& out, std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

// A double as libxlsxwriter writes it (its own shortest round-trip form).
void AppendDouble(std::string& out, double value) {
  char text[LXW_ATTR_32];
  lxw_sprintf_dbl(text, value);
  out += text;
}

// " r=\"C12\"": the cell's name.
void AppendCellName(std::string& out, std::uint32_t row, std::uint32_t column) {
  char letters[4];
  std::size_t count = 0;
  for (std::uint32_t n = column + 1; n > 0 && count < sizeof letters; n = (n - 1) / 26)
    letters[count++] = static_cast<char>('A' + (n - 1) % 26);
  out += " r=\"";
  while (count > 0) out += letters[--count];
  AppendNumber(out, std::uint64_t{row} + 1);
  out += '"';
}

}  // namespace

double LxwRowHeight(double points, double defaultPoints) {
  if (points == LXW_DEF_ROW_HEIGHT && defaultPoints != LXW_DEF_ROW_HEIGHT) return std::nextafter(points, 16.0);
  return points;
}

CSheetDataStream::CSheetDataStream(const BookRecord& book, std::function<lxw_format*(const FormatRecord*)> format)
    : Book(book),
      Format(std::move(format)),
      StyleIndexes(book.Formats.size(), kNotAsked),
      SharedStrings(book.Texts.size(), kNotAsked) {}

bool CSheetDataStream::Write(lxw_worksheet* worksheet, const SheetRecord& sheet, double defaultPoints,
                             const std::vector<std::uint32_t>& alsoRows) {
  Worksheet = worksheet;
  Buffer.clear();
  Buffer.reserve(kFlushBytes + 4096);
  auto nextAlso = alsoRows.begin();
  auto nextHeight = sheet.RowHeights.begin();
  RowCells cells;
  std::uint32_t row = 0;
  for (;;) {
    // The next row that has anything to write.
    std::uint32_t first, last;
    while (row < sheet.Rows.RowCount() && sheet.Rows.RowExtent(row, &first, &last) == 0) ++row;
    if (nextHeight != sheet.RowHeights.end() && nextHeight->Row < row) row = nextHeight->Row;
    if (nextAlso != alsoRows.end() && *nextAlso < row) row = *nextAlso;
    if (row >= sheet.Rows.RowCount() && nextHeight == sheet.RowHeights.end() && nextAlso == alsoRows.end()) break;

    bool stated = false;
    double points = defaultPoints;
    if (nextHeight != sheet.RowHeights.end() && nextHeight->Row == row) {
      points = LxwRowHeight((nextHeight++)->Points, defaultPoints);
      stated = true;
    }
    if (nextAlso != alsoRows.end() && *nextAlso == row) {
      ++nextAlso;
      stated = true;
    }
    sheet.Rows.ReadRow(row, &cells);
    bool hasCells = false;
    for (const CellRecord& cell : cells) hasCells = hasCells || IsCell(cell);
    // A row written states its height, the default one too, as libxlsxwriter
    // writes a row it holds.
    if ((stated || hasCells) && !WriteRow(row, cells, hasCells, points, defaultPoints)) return false;
    ++row;
  }
  return Flush();
}

bool CSheetDataStream::WriteRow(std::uint32_t row, const RowCells& cells, bool hasCells, double points,
                                double defaultPoints) {
  if (row >= LXW_ROW_MAX) return false;
  // The row's own checks, as when its height is set: a height of 0 hides
  // the row, which keeps the default height.
  const bool hidden = points == 0;
  const double height = hidden ? defaultPoints : points;
  NoteCell(row, Worksheet->dim_colmin != LXW_COL_MAX ? Worksheet->dim_colmin : 0);

  Buffer += "<row r=\"";
  AppendNumber(Buffer, std::uint64_t{row} + 1);
  Buffer += '"';
  if (height != LXW_DEF_ROW_HEIGHT) {
    Buffer += " ht=\"";
    AppendDouble(Buffer, height);
    Buffer += '"';
  }
  if (hidden) Buffer += " hidden=\"1\"";
  if (height != LXW_DEF_ROW_HEIGHT) Buffer += " customHeight=\"1\"";
  if (!hasCells) {
    Buffer += "/>";
  } else {
    Buffer += '>';
    for (const CellRecord& cell : cells)
      if (!WriteCell(row, cell)) return false;
    Buffer += "</row>";
  }
  return Buffer.size() < kFlushBytes || Flush();
}

bool CSheetDataStream::WriteCell(std::uint32_t row, const CellRecord& cell) {
  if (cell.Column >= LXW_COL_MAX) return false;
  if (!IsCell(cell)) return true;
  const bool emptyText = cell.Kind == CellKind::kText && Book.Texts[cell.Text].empty();
  std::int32_t style = 0;
  if (cell.Format != nullptr && (style = StyleIndex(cell.Format)) == kUnusable) return false;
  NoteCell(row, cell.Column);
  Buffer += "<c";
  AppendCellName(Buffer, row, cell.Column);
  if (style != 0) {
    Buffer += " s=\"";
    AppendNumber(Buffer, static_cast<std::uint64_t>(style));
    Buffer += '"';
  }
  if (cell.Kind == CellKind::kBlank || emptyText) {
    Buffer += "/>";
  } else if (cell.Kind == CellKind::kNumber) {
    Buffer += "><v>";
    AppendDouble(Buffer, cell.Number);
    Buffer += "</v></c>";
  } else {
    const std::int64_t index = SharedString(cell.Text);
    if (index < 0) return false;
    Buffer += " t=\"s\"><v>";
    AppendNumber(Buffer, static_cast<std::uint64_t>(index));
    Buffer += "</v></c>";
  }
  return true;
}

bool CSheetDataStream::IsCell(const CellRecord& cell) const {
  return cell.Format != nullptr || cell.Kind == CellKind::kNumber ||
         (cell.Kind == CellKind::kText && !Book.Texts[cell.Text].empty());
}

std::int32_t CSheetDataStream::StyleIndex(const FormatRecord* record) {
  std::int32_t& index = StyleIndexes[record->Index];
  if (index == kNotAsked) {
    lxw_format* format = Format(record);
    // Asked once per format: the library gives indexes in order of first use.
    index = format != nullptr ? lxw_format_get_xf_index(format) : kUnusable;
  }
  return index;
}

std::int64_t CSheetDataStream::SharedString(std::uint32_t text) {
  std::int64_t& index = SharedStrings[text];
  if (index >= 0) {
    // The table counts every use, as the library's own lookup does.
    ++Worksheet->sst->string_count;
  } else if (index == kNotAsked) {
    index = kUnusable;
    const char* utf8 = Book.Texts[text].data();
    if (lxw_utf8_strlen(utf8) > kMaxTextCharacters) return kUnusable;
    const sst_element* shared = lxw_get_sst_index(Worksheet->sst, utf8, LXW_FALSE);
    if (shared == nullptr) return kUnusable;
    index = shared->index;
  }
  return index;
}

void CSheetDataStream::NoteCell(std::uint32_t row, std::uint32_t column) {
  lxw_worksheet& sheet = *Worksheet;
  if (row < sheet.dim_rowmin) sheet.dim_rowmin = row;
  if (row > sheet.dim_rowmax) sheet.dim_rowmax = row;
  const lxw_col_t col = static_cast<lxw_col_t>(column);
  if (col < sheet.dim_colmin) sheet.dim_colmin = col;
  if (col > sheet.dim_colmax) sheet.dim_colmax = col;
}

bool CSheetDataStream::Flush() {
  const bool written = Buffer.empty() || std::fwrite(Buffer.data(), 1, Buffer.size(), Worksheet->file) == Buffer.size();
  Buffer.clear();
  return written;
}

}  // namespace kit
