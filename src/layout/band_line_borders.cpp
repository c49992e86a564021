// A line segment written as borders of the cells it runs along in one band
// instance.
#include "context/pb_color.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/dw_layout.h"

namespace {

// The record takes over the look the sheet already gives the cell, so a
// rule of a band without objects does not wipe what is there.
void CopySheetLook(libxl::IBookT<char>* book, libxl::ISheetT<char>* sheet, CCellRecord* cell) {
  if (book == nullptr || sheet == nullptr) return;
  libxl::IFormatT<char>* format = sheet->ReadCellFormat(cell->Row, cell->Column);
  if (format == nullptr) return;
  cell->AlignH = format->GetHorizontalAlignment();
  cell->AlignV = format->GetVerticalAlignment();
  if (const libxl::IFontT<char>* font = format->GetFont()) {
    cell->Font.Bold = font->GetBold();
    if (font->GetColor() > 0) cell->Font.Color = PbColorOfKitColor(book, font->GetColor());
    cell->Font.Italic = font->GetItalic();
    cell->Font.Face = font->GetName();
    cell->Font.Size = font->GetSize();
    cell->Font.StrikeOut = font->GetStrikeOut();
    cell->Font.Underline = font->GetUnderline() != libxl::UNDERLINE_NONE;
  }
  if (format->GetNumberFormat() > 0) {
    cell->NumberFormat = book->GetNumberFormatText(format->GetNumberFormat());
  }
  cell->Wrap = format->GetWrap();
  TakeFormatBorders(book, *format, *cell);
}

}  // namespace

void CBand::ApplyLineBorders(const CBandLine& line, std::int32_t startRow) {
  if (line.IsCopy) return;
  const std::int32_t offset = Layout != nullptr ? Layout->StartColumnOffset() : -1;
  if (line.VerticalSide != 0) {
    const std::int32_t column = offset + (line.VerticalSide == 1 ? line.FirstColumn : line.LastColumn);
    for (std::int32_t row = line.FirstRow; row <= line.LastRow; ++row) {
      CCellRecord* cell = GetCell(startRow + row - 1, column);
      if (line.VerticalSide == 1) {
        cell->BorderLeft = line.BorderStyle;
        cell->BorderLeftColor = line.Color;
      } else {
        cell->BorderRight = line.BorderStyle;
        cell->BorderRightColor = line.Color;
      }
    }
    return;
  }
  if (line.HorizontalSide == 0) return;
  const std::int32_t row = startRow + (line.HorizontalSide == 1 ? line.FirstRow : line.LastRow) - 1;
  // The row above the sheet's first has no cells to carry a border.
  if (row < 0) return;
  const bool linesOnly = Objects.empty() && VerticalLines.empty();
  for (std::int32_t column = line.FirstColumn; column <= line.LastColumn; ++column) {
    CCellRecord* cell = GetCell(row, offset + column);
    if (linesOnly) CopySheetLook(Book, Sheet, cell);
    if (line.HorizontalSide == 1) {
      cell->BorderTop = line.BorderStyle;
      cell->BorderTopColor = line.Color;
    } else {
      cell->BorderBottom = line.BorderStyle;
      cell->BorderBottomColor = line.Color;
    }
  }
}
