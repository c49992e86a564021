#include "layout/object_capture.h"

#include <windows.h>

#include "context/text_helpers.h"
#include "context/unit_conversion.h"
#include "layout/dw_layout.h"
#include "layout/object_bitmap.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// PrintWindow's flag for the client area alone.
constexpr UINT kPrintClientOnly = 1;

std::int32_t ObjectNumber(const CDwLayout& layout, const std::string& objectName, const char* property) {
  return ReadDecimalInt(layout.Describe(objectName + property));
}

std::int32_t RowHeightAt(const CDwLayout& layout, std::int32_t row) {
  return ReadDecimalInt(layout.Evaluate("RowHeight()", row));
}

// The height of the control's window in PowerBuilder units.
std::int32_t WindowHeight(HWND window) {
  RECT box = {0, 0, 0, 0};
  if (window == nullptr || !GetWindowRect(window, &box)) return 0;
  return ConvertPbUnits(box.bottom - box.top, EPbUnitsMode::PixelsToUnitsY);
}

}  // namespace

CCaptureSpan GetCaptureSpan(CDwLayout& layout, std::int32_t dataRow, const std::string& bandName,
                            const std::string& objectName) {
  CCaptureSpan span;
  const std::int32_t y = ObjectNumber(layout, objectName, ".y");
  const std::int32_t height = ObjectNumber(layout, objectName, ".height");
  const std::int32_t header = layout.HasBand("header") ? layout.GetBandHeight("header") : 0;
  if (bandName == "header") {
    span.Top = y;
    span.Height = height;
  } else if (bandName == "detail") {
    std::int32_t top = header;
    for (std::int32_t row = 1; row < dataRow; ++row) top += RowHeightAt(layout, row);
    span.Top = top + y;
    span.Height = RowHeightAt(layout, dataRow) - 2 * y;
  } else if (bandName == "summary") {
    std::int32_t top = header;
    if (layout.HasBand("detail")) {
      for (std::int32_t row = 1; row <= dataRow; ++row) top += RowHeightAt(layout, row);
    }
    span.Top = top + y;
    span.Height = height;
  } else {
    // The footer, and the bands that have no fixed place down the control,
    // are measured up from the bottom of the window.
    const std::int32_t footer = layout.HasBand("footer") ? layout.GetBandHeight("footer") : 0;
    span.Top = WindowHeight(layout.Handle) - footer + y;
    span.Height = height;
  }
  return span;
}

std::string CaptureObjectImage(CDwLayout& layout, std::int32_t dataRow, const std::string& bandName,
                               const std::string& objectName) {
  HWND window = layout.Handle;
  if (window == nullptr || FN_ConvertUnits == nullptr) return std::string();
  const CCaptureSpan span = GetCaptureSpan(layout, dataRow, bandName, objectName);
  const int top = ConvertPbUnits(span.Top, EPbUnitsMode::UnitsToPixelsY) + 1;
  const int left = ConvertPbUnits(ObjectNumber(layout, objectName, ".x"), EPbUnitsMode::UnitsToPixelsX) + 1;
  const int width = ConvertPbUnits(ObjectNumber(layout, objectName, ".width"), EPbUnitsMode::UnitsToPixelsX) - 1;
  const int height = ConvertPbUnits(span.Height, EPbUnitsMode::UnitsToPixelsY) - 1;
  if (width < 1 || height < 1) return std::string();

  HDC windowDc = GetDC(window);
  if (windowDc == nullptr) return std::string();
  std::string image;
  HDC memoryDc = CreateCompatibleDC(windowDc);
  HBITMAP bitmap = memoryDc != nullptr ? CreateCompatibleBitmap(windowDc, width, height) : nullptr;
  if (bitmap != nullptr) {
    HGDIOBJ previous = SelectObject(memoryDc, bitmap);
    const bool rendered = PrintWindow(window, memoryDc, kPrintClientOnly) != FALSE;
    if (rendered) BitBlt(memoryDc, 0, 0, width, height, windowDc, left, top, SRCCOPY);
    // The pixels are read from the bitmap once it is out of the context.
    SelectObject(memoryDc, previous);
    if (rendered) image = BitmapToBmp(bitmap);
    DeleteObject(bitmap);
  }
  if (memoryDc != nullptr) DeleteDC(memoryDc);
  ReleaseDC(window, windowDc);
  return image;
}
