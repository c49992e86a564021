// The look of one object for one data row in the record of its first cell:
// font, background, alignment, wrap, number format and borders, from the
// object's constants or the cached values of its expressions.
#include <string>

#include "context/converter_context.h"
#include "context/dw_codes.h"
#include "context/pb_color.h"
#include "context/text_helpers.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/dw_layout.h"
#include "layout/kit_look_styles.h"

void CBand::ApplyCellStyle(CBandObject* object, std::int32_t sheetRow, std::int32_t sheetColumn, std::int32_t dataRow) {
  if (object == nullptr || Layout == nullptr) return;
  CCellRecord* cell = GetCell(sheetRow, sheetColumn);
  const std::int32_t position = object->RowInDetail;
  auto cached = [this, position](const std::string& expression) {
    return Layout->GetCachedExpressionValue(expression, position);
  };
  const std::int32_t dataWindowColor = Layout->BackColor;

  if (object->CachedFormat != nullptr) {
    cell->ReadyFormat = object->CachedFormat;
    object->FormatCached = true;
    return;
  }

  if (object->IsEmpty) {
    // A blank object shows only its borders.
  } else if (object->Type == kPlaceholderObject) {
    if (!ColorExpression.empty()) {
      const std::int32_t color = ResolvePbColor(ReadDecimalInt(cached(ColorExpression)));
      if (color != kPbTransparent) cell->BkColor = color;
    } else if (BackColor != kPbTransparent) {
      cell->BkColor = BackColor;
    }
  } else {
    CFontSpec& font = cell->Font;
    const std::string face = object->FontFaceExpression.empty() ? std::string() : cached(object->FontFaceExpression);
    font.Face = face.empty() ? std::string(object->Font.lfFaceName) : face;
    font.Size = object->Font.lfHeight;
    if (!object->FontHeightExpression.empty()) {
      const std::int32_t height = ReadDecimalInt(cached(object->FontHeightExpression));
      // A positive height is in the DataWindow's units, a negative one in
      // points.
      if (height > 0) font.Size = Context->UnitsToPoints(height, Layout->Units);
      if (height < 0) font.Size = -height;
    }
    font.Bold = object->FontWeightExpression.empty() ? object->Font.lfWeight == 700
                                                     : ReadDecimalInt(cached(object->FontWeightExpression)) >= 700;
    auto flag = [&cached](const std::string& expression, BYTE constant) {
      if (expression.empty()) return constant != 0;
      const std::string value = cached(expression);
      return value == "1" || value == "yes";
    };
    font.Italic = flag(object->FontItalicExpression, object->Font.lfItalic);
    font.Underline = flag(object->FontUnderlineExpression, object->Font.lfUnderline);
    font.StrikeOut = flag(object->FontStrikeoutExpression, object->Font.lfStrikeOut);
    const std::int32_t textColor = object->TextColorExpression.empty()
                                       ? object->TextColor
                                       : ResolvePbColor(ReadDecimalInt(cached(object->TextColorExpression)));
    if (textColor != kPbTransparent) font.Color = textColor;

    // The band's background first; the object's own replaces it. The
    // DataWindow's own colour is the sheet's, never a fill.
    if (!ColorExpression.empty()) {
      const std::int32_t color = ResolvePbColor(ReadDecimalInt(Layout->Evaluate(ColorExpression, dataRow)));
      if (color != kPbTransparent && color != dataWindowColor) cell->BkColor = color;
    } else if (BackColor > 0 && BackColor != kPbTransparent && BackColor != dataWindowColor) {
      cell->BkColor = BackColor;
    }
    if (!object->BackColorExpression.empty()) {
      const std::int32_t color = ResolvePbColor(ReadDecimalInt(cached(object->BackColorExpression)));
      if (color != dataWindowColor && color != kPbTransparent) cell->BkColor = color;
    } else if (object->BackColor != kPbTransparent && object->BackColor != dataWindowColor) {
      cell->BkColor = object->BackColor;
    }

    cell->AlignH = object->HAlign;
    cell->AlignV = object->VAlign;
    cell->Wrap = object->MultiLine;
    if (cell->Kind == kCellNumber) {
      cell->NumberFormat = object->FormatExpression.empty() ? object->Format : cached(object->FormatExpression);
    }
  }

  PutObjectBorder(object->Border, *cell);
  object->FormatCached = true;
}
