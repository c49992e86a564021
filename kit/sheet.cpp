#include "kit/sheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <new>

#include "kit/book.h"
#include "kit/text_codec.h"

namespace kit {

namespace {

constexpr double kMaxRowPoints = 409;
constexpr double kMaxColumnWidth = 255;
constexpr double kMaxMarginInches = 49;
constexpr int kMaxPaperCode = 118;

bool Overlaps(const MergeRange& a, const MergeRange& b) {
  return a.RowFirst <= b.RowLast && b.RowFirst <= a.RowLast && a.ColFirst <= b.ColLast && b.ColFirst <= a.ColLast;
}

}  // namespace

CSheet::CSheet(CBook* owner) : Owner(owner) { Record.Rows = CCellStore(&owner->View().Formats); }

bool CSheet::ValidCell(int row, int col) const {
  return row >= 0 && col >= 0 && static_cast<std::uint32_t>(row) < Owner->MaxRows() &&
         static_cast<std::uint32_t>(col) < Owner->MaxColumns();
}

bool CSheet::OwnFormat(libxl::IFormatT<char>* format, const FormatRecord** record) const {
  *record = nullptr;
  if (format == nullptr) return true;
  CFormat* own = static_cast<CFormat*>(format);
  if (own->Owner != Owner) return false;
  *record = &own->Record;
  return true;
}

bool CSheet::Covered(std::uint32_t row, std::uint32_t col) const {
  const std::uint32_t lowest = row > TallestMerge ? row - TallestMerge : 0;
  for (auto at = MergesByFirstRow.lower_bound(lowest); at != MergesByFirstRow.end() && at->first <= row; ++at) {
    const MergeRange& merge = Record.Merges[at->second];
    // Merges never overlap: the first one that holds the cell decides.
    if (row <= merge.RowLast && col >= merge.ColFirst && col <= merge.ColLast)
      return row != merge.RowFirst || col != merge.ColFirst;
  }
  return false;
}

bool CSheet::WriteText(int row, int col, const char* text, libxl::IFormatT<char>* format, int kind) {
  const FormatRecord* record;
  if (text == nullptr || kind != libxl::CELLTYPE_STRING || !ValidCell(row, col) || !OwnFormat(format, &record))
    return false;
  if (Covered(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)))
    return Record.Rows.WriteBlank(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), record);
  try {
    const std::size_t length = std::strlen(text);
    std::uint32_t index;
    if (IsAscii(text, length)) {
      // Most texts: interned as they are, with no UTF-8 copy.
      index = Owner->InternText(text, length < kMaxTextUnits ? length : kMaxTextUnits);
    } else {
      const std::string utf8 = CellTextUtf8(text, length);
      index = Owner->InternText(utf8.data(), utf8.size());
    }
    return Record.Rows.WriteText(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), index, record);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CSheet::WriteWideText(int row, int col, const wchar_t* text, libxl::IFormatT<char>* format, int kind) {
  const FormatRecord* record;
  if (text == nullptr || kind != libxl::CELLTYPE_STRING || !ValidCell(row, col) || !OwnFormat(format, &record))
    return false;
  if (Covered(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)))
    return Record.Rows.WriteBlank(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), record);
  try {
    const std::string utf8 = CellTextUtf8(text, std::wcslen(text));
    const std::uint32_t index = Owner->InternText(utf8.data(), utf8.size());
    return Record.Rows.WriteText(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), index, record);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CSheet::WriteNumber(int row, int col, double value, libxl::IFormatT<char>* format) {
  const FormatRecord* record;
  if (!std::isfinite(value) || !ValidCell(row, col) || !OwnFormat(format, &record)) return false;
  if (Covered(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)))
    return Record.Rows.WriteBlank(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), record);
  return Record.Rows.WriteNumber(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), value, record);
}

bool CSheet::ApplyCellFormat(int row, int col, libxl::IFormatT<char>* format) {
  const FormatRecord* record;
  if (format == nullptr || !ValidCell(row, col) || !OwnFormat(format, &record)) return false;
  return Record.Rows.ApplyFormat(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), record);
}

libxl::IFormatT<char>* CSheet::ReadCellFormat(int row, int col) {
  CellRecord cell;
  if (ValidCell(row, col) &&
      Record.Rows.Find(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), &cell) &&
      cell.Format != nullptr)
    return Owner->FormatOf(cell.Format);
  return Owner->DefaultFormat();
}

bool CSheet::MergeCells(int rowFirst, int rowLast, int colFirst, int colLast) {
  if (!ValidCell(rowFirst, colFirst) || !ValidCell(rowLast, colLast) || rowFirst > rowLast || colFirst > colLast ||
      (rowFirst == rowLast && colFirst == colLast))
    return false;
  MergeRange range = {static_cast<std::uint32_t>(rowFirst), static_cast<std::uint32_t>(rowLast),
                      static_cast<std::uint32_t>(colFirst), static_cast<std::uint32_t>(colLast)};
  std::uint32_t lowest = range.RowFirst > TallestMerge ? range.RowFirst - TallestMerge : 0;
  for (auto at = MergesByFirstRow.lower_bound(lowest); at != MergesByFirstRow.end() && at->first <= range.RowLast; ++at)
    if (Overlaps(Record.Merges[at->second], range)) return false;
  try {
    Record.Merges.push_back(range);
    try {
      MergesByFirstRow.emplace(range.RowFirst, Record.Merges.size() - 1);
    } catch (...) {
      Record.Merges.pop_back();
      throw;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  TallestMerge = std::max(TallestMerge, range.RowLast - range.RowFirst);
  // What the other cells of the range held is never seen: they keep only
  // their formats.
  for (std::uint32_t r = range.RowFirst; r <= range.RowLast; ++r)
    Record.Rows.ClearValues(r, r == range.RowFirst ? range.ColFirst + 1 : range.ColFirst, range.ColLast);
  return true;
}

bool CSheet::SetRowHeight(int row, double points, libxl::IFormatT<char>* format, bool hidden) {
  if (format != nullptr || hidden || !ValidCell(row, 0) || !std::isfinite(points) || points < 0 ||
      points > kMaxRowPoints)
    return false;
  try {
    Record.RowHeights.Set(static_cast<std::uint32_t>(row), points);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CSheet::SetColumnWidth(int colFirst, int colLast, double width, libxl::IFormatT<char>* format, bool hidden) {
  if (format != nullptr || hidden || !ValidCell(0, colFirst) || !ValidCell(0, colLast) || colFirst > colLast ||
      !std::isfinite(width) || width < 0 || width > kMaxColumnWidth)
    return false;
  try {
    for (int col = colFirst; col <= colLast; ++col) Record.ColumnWidths[static_cast<std::uint32_t>(col)] = width;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CSheet::PlacePicture(int row, int col, int pictureId, int width, int height, int dx, int dy, int position) {
  const BookRecord& book = Owner->View();
  if (!ValidCell(row, col) || pictureId < 0 || static_cast<std::size_t>(pictureId) >= book.Pictures.size() ||
      dx < 0 || dy < 0 || position < libxl::POSITION_MOVE_AND_SIZE || position > libxl::POSITION_ABSOLUTE)
    return false;
  const PictureRecord& picture = book.Pictures[static_cast<std::size_t>(pictureId)];
  PicturePlacement placement;
  placement.Row = static_cast<std::uint32_t>(row);
  placement.Column = static_cast<std::uint32_t>(col);
  placement.Picture = pictureId;
  placement.Width = width > 0 ? static_cast<std::uint32_t>(width) : picture.Width;
  placement.Height = height > 0 ? static_cast<std::uint32_t>(height) : picture.Height;
  placement.OffsetX = static_cast<std::uint32_t>(dx);
  placement.OffsetY = static_cast<std::uint32_t>(dy);
  placement.Position = position;
  try {
    Record.Pictures.push_back(placement);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CSheet::AddRowPageBreak(int row, bool pageBreak) {
  if (row < 1 || !ValidCell(row, 0)) return false;
  std::vector<std::uint32_t>& breaks = Record.RowBreaks;
  auto at = std::lower_bound(breaks.begin(), breaks.end(), static_cast<std::uint32_t>(row));
  bool present = at != breaks.end() && *at == static_cast<std::uint32_t>(row);
  if (!pageBreak) {
    if (present) breaks.erase(at);
    return present;
  }
  if (present) return true;
  if (breaks.size() >= Owner->MaxRowBreaks()) return false;
  try {
    breaks.insert(at, static_cast<std::uint32_t>(row));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CSheet::SetPrintTitleRows(int rowFirst, int rowLast) {
  if (!ValidCell(rowFirst, 0) || !ValidCell(rowLast, 0) || rowFirst > rowLast) return false;
  Record.HasPrintTitles = true;
  Record.PrintTitleFirst = static_cast<std::uint32_t>(rowFirst);
  Record.PrintTitleLast = static_cast<std::uint32_t>(rowLast);
  return true;
}

bool CSheet::FreezePanes(int row, int col) {
  if (!ValidCell(row, col)) return false;
  Record.FrozenRows = static_cast<std::uint32_t>(row);
  Record.FrozenColumns = static_cast<std::uint32_t>(col);
  return true;
}

bool CSheet::SetMargin(BorderSide side, double inches) {
  if (!std::isfinite(inches) || inches < 0 || inches > kMaxMarginInches) return false;
  Record.Margin[side] = inches;
  Record.MarginSet[side] = true;
  return true;
}

bool CSheet::SetPaperSize(int code) {
  if (code < 0 || code > kMaxPaperCode) return false;
  Record.Paper = code;
  return true;
}

bool CSheet::SetPrintScale(int percent) {
  if (percent < 10 || percent > 400) return false;
  Record.Scale = percent;
  return true;
}

}  // namespace kit
