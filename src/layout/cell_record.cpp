#include "layout/cell_record.h"

#include <algorithm>

std::int32_t PbColorOfKitColor(libxl::IBookT<char>* book, libxl::Color color) {
  int r = 0, g = 0, b = 0;
  book->SplitColor(color, &r, &g, &b);
  return static_cast<std::int32_t>(r + 256 * g + 65536 * b);
}

void TakeFormatBorders(libxl::IBookT<char>* book, const libxl::IFormatT<char>& format, CCellRecord& cell) {
  cell.BorderLeft = format.GetLeftBorderStyle();
  cell.BorderRight = format.GetRightBorderStyle();
  cell.BorderTop = format.GetTopBorderStyle();
  cell.BorderBottom = format.GetBottomBorderStyle();
  if (format.GetLeftBorderColor() > 0) cell.BorderLeftColor = PbColorOfKitColor(book, format.GetLeftBorderColor());
  if (format.GetRightBorderColor() > 0) cell.BorderRightColor = PbColorOfKitColor(book, format.GetRightBorderColor());
  if (format.GetTopBorderColor() > 0) cell.BorderTopColor = PbColorOfKitColor(book, format.GetTopBorderColor());
  if (format.GetBottomBorderColor() > 0) {
    cell.BorderBottomColor = PbColorOfKitColor(book, format.GetBottomBorderColor());
  }
}

void CopyBorders(const CCellRecord& from, CCellRecord& to) {
  to.BorderLeft = from.BorderLeft;
  to.BorderRight = from.BorderRight;
  to.BorderTop = from.BorderTop;
  to.BorderBottom = from.BorderBottom;
  to.BorderLeftColor = from.BorderLeftColor;
  to.BorderRightColor = from.BorderRightColor;
  to.BorderTopColor = from.BorderTopColor;
  to.BorderBottomColor = from.BorderBottomColor;
}

void PutBorders(const CCellRecord& cell, CFormatKey& key) {
  key.BorderLeft = std::max(cell.BorderLeft, 0);
  key.BorderRight = std::max(cell.BorderRight, 0);
  key.BorderTop = std::max(cell.BorderTop, 0);
  key.BorderBottom = std::max(cell.BorderBottom, 0);
  key.BorderLeftColor = std::max(cell.BorderLeftColor, 0);
  key.BorderRightColor = std::max(cell.BorderRightColor, 0);
  key.BorderTopColor = std::max(cell.BorderTopColor, 0);
  key.BorderBottomColor = std::max(cell.BorderBottomColor, 0);
}
