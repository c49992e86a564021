// The sheet's row heights of one band instance, from the strips of the
// band's rows, or from the data row's own height for a detail that grows.
#include "context/converter_context.h"
#include "context/text_helpers.h"
#include "context/unit_conversion.h"
#include "layout/band.h"
#include "layout/band_row_store.h"
#include "layout/dw_layout.h"

void CBand::SetRowHeights(libxl::ISheetT<char>* sheet, std::int32_t dataRow, std::int32_t startRow) {
  if (sheet == nullptr || Context == nullptr) return;
  // Without a screen resolution no height can be worked out.
  const int dpi = Context->DpiY;
  if (dpi <= 0) return;
  const CBandRowStore store(RowStore);
  const long rows = store.Count();

  if (Name == "detail" && rows == 1 && AutoSize) {
    if (Layout == nullptr) return;
    const std::int32_t height = ReadDecimalInt(Layout->Evaluate("RowHeight()", dataRow));
    const double pixels = static_cast<double>(DwUnitsToPixelsDown(height, Layout->Units, dpi));
    const double points = GrownRowPoints(pixels + kRowPaddingPixels, dpi);
    if (points > 0) sheet->SetRowHeight(startRow, points, nullptr, false);
    return;
  }

  for (long row = 1; row <= rows; ++row) {
    const long height = store.Get(row, "y2") - store.Get(row, "y1");
    const long pixels = ConvertPbUnits(height, EPbUnitsMode::UnitsToPixelsY);
    const double points = RowPointsOfPixels(pixels + kRowPaddingPixels, dpi);
    if (points > 0) sheet->SetRowHeight(static_cast<int>(startRow + row - 1), points, nullptr, false);
  }
}
