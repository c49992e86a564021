// The sheet's row heights of one band instance, from the strips of the
// band's rows, or from the data row's own height for a detail that grows.
#include <cmath>

#include "context/converter_context.h"
#include "layout/band.h"
#include "layout/band_row_store.h"
#include "layout/dw_layout.h"
#include "layout/layout_text.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

constexpr short kUnitsToPixelsY = 4;
constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;
// Two pixels more than the strip keep a cell's text off its lower border.
constexpr int kRowPaddingPixels = 2;

}  // namespace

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
    double pixels = height;
    switch (Layout->Units) {
      case 0:
        pixels = FN_ConvertUnits(height, kUnitsToPixelsY);
        break;
      case 2:  // thousandths of an inch
        pixels = static_cast<long>(dpi * (height / 1000.0));
        break;
      case 3:  // thousandths of a centimetre
        pixels = std::lround(dpi * (height / 1000.0) / 2.54);
        break;
      default:  // pixels
        break;
    }
    const double twips = (pixels + kRowPaddingPixels) * kTwipsPerInch / dpi;
    if (twips > 0) sheet->SetRowHeight(startRow, twips / kTwipsPerPoint, nullptr, false);
    return;
  }

  for (long row = 1; row <= rows; ++row) {
    const long height = store.Get(row, "y2") - store.Get(row, "y1");
    const long pixels = FN_ConvertUnits(height, kUnitsToPixelsY);
    const long twips = (pixels + kRowPaddingPixels) * kTwipsPerInch / dpi;
    if (twips > 0) {
      sheet->SetRowHeight(static_cast<int>(startRow + row - 1), static_cast<double>(twips) / kTwipsPerPoint, nullptr,
                          false);
    }
  }
}
