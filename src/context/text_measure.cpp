// Measuring texts in screen fonts, with the fonts and the size of the letter
// A cached per face, height and weight in FontMetricsStore.
#include <cstring>

#include "abi/pb_words.h"
#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/dw_codes.h"
#include "context/unit_conversion.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

constexpr UINT kMeasureFlags = DT_CALCRECT | DT_WORDBREAK;

long TruncatedItem(HWND store, long row, const char* column) {
  return static_cast<long>(DsGetItemNumber(store, row, column));
}

}  // namespace

void CConverterContext::MeasureText(const LOGFONTA& font, int boxWidth, int boxHeight, int alignment, bool keepHeight,
                                    int& width, int& height, int& charWidth, int& charHeight, bool& multiLine,
                                    const std::string& text) {
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, font.lfFaceName, LF_FACESIZE);

  HDC dc = GetDC(nullptr);
  HFONT screenFont = nullptr;
  bool cached = false;
  if (FontMetricsStore != nullptr) {
    const std::string expression = "name = '" + DsQuoteText(face) + "' and size=" + std::to_string(font.lfHeight) +
                                   " and bold=" + std::to_string(font.lfWeight);
    const long row = DsFind(FontMetricsStore, expression, 1, DsRowCount(FontMetricsStore));
    if (row > 0) {
      const auto word =
          static_cast<std::uint32_t>(static_cast<long long>(DsGetItemNumber(FontMetricsStore, row, "hFont")));
      charWidth = static_cast<int>(TruncatedItem(FontMetricsStore, row, "spaceCharWidth"));
      charHeight = static_cast<int>(TruncatedItem(FontMetricsStore, row, "spaceCharHeight"));
      screenFont = static_cast<HFONT>(HandleFromPbWord(word));
      cached = screenFont != nullptr;
    }
  }

  HGDIOBJ previous = nullptr;
  if (cached) {
    previous = SelectObject(dc, screenFont);
  } else {
    screenFont = CreateFontA(-MulDiv(font.lfHeight, DpiY, 72), 0, 0, 0, font.lfWeight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                             VARIABLE_PITCH | FF_SWISS, face);
    previous = SelectObject(dc, screenFont);
    RECT letter = {0, 0, 0, 0};
    DrawTextA(dc, "A", -1, &letter, DT_CALCRECT);
    charWidth = ConvertPbUnits(letter.right - letter.left, EPbUnitsMode::PixelsToUnitsX);
    charHeight = ConvertPbUnits(letter.bottom - letter.top, EPbUnitsMode::PixelsToUnitsY);
    if (FontMetricsStore != nullptr) {
      const long row = DsInsertRow(FontMetricsStore, 0);
      DsSetItemLong(FontMetricsStore, row, "hFont", static_cast<long>(PbWordFromHandle(screenFont)));
      DsSetItemString(FontMetricsStore, row, "name", face);
      DsSetItemLong(FontMetricsStore, row, "size", font.lfHeight);
      DsSetItemLong(FontMetricsStore, row, "bold", font.lfWeight);
      DsSetItemLong(FontMetricsStore, row, "spaceCharWidth", charWidth);
      DsSetItemLong(FontMetricsStore, row, "spaceCharHeight", charHeight);
    }
  }

  UINT flags = kMeasureFlags;
  if (alignment == kDwAlignRight) flags |= DT_RIGHT;
  if (alignment == kDwAlignCenter) flags |= DT_CENTER;
  RECT box = {0, 0, ConvertPbUnits(boxWidth, EPbUnitsMode::UnitsToPixelsX),
              ConvertPbUnits(boxHeight, EPbUnitsMode::UnitsToPixelsY)};
  DrawTextA(dc, text.c_str(), -1, &box, flags);
  width = ConvertPbUnits(box.right - box.left, EPbUnitsMode::PixelsToUnitsX);
  height = ConvertPbUnits(box.bottom - box.top, EPbUnitsMode::PixelsToUnitsY);

  if (height > boxHeight && !keepHeight) height = boxHeight;
  if (charHeight > 0 && height > 0) multiLine = height / charHeight > 1;
  if (!multiLine && text.find_first_of("\r\n") != std::string::npos) multiLine = true;

  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  // Without a cache to own it the font would be lost: it goes at once.
  if (FontMetricsStore == nullptr && screenFont != nullptr) DeleteObject(screenFont);
}
