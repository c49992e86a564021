#include "layout/band_object.h"

#include <algorithm>

#include "context/dw_codes.h"
#include "context/text_helpers.h"
#include "layout/dw_layout.h"
#include "layout/kit_look_styles.h"

void CBandObject::SetBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         const std::string& xExpression, const std::string& yExpression,
                         const std::string& widthExpression, const std::string& heightExpression) {
  X1 = OrigX1 = x1;
  Y1 = OrigY1 = y1;
  X2 = OrigX2 = x2;
  Y2 = OrigY2 = y2;
  XExpression = xExpression;
  YExpression = yExpression;
  WidthExpression = widthExpression;
  HeightExpression = heightExpression;
  if (!xExpression.empty() || !yExpression.empty() || !widthExpression.empty() || !heightExpression.empty()) {
    HasGeometryExpressions = true;
  }
  BoxChanged = false;
}

void CBandObject::SetColumnType(const std::string& columnType) {
  const std::string type = IsNoValue(columnType) ? std::string() : columnType;
  ColumnType = type.compare(0, 4, "char") == 0 ? "char" : type;
  if (ColumnType == "char") {
    PreviousValue.clear();
  } else if (ColumnType == "datetime") {
    PreviousValue = "1900-01-01 00:00:00";
  } else if (ColumnType == "date") {
    PreviousValue = "1900-01-01";
  } else if (ColumnType == "time") {
    PreviousValue = "00:00:00";
  } else {
    PreviousValue = "0";
  }
}

namespace {

// The text sits at the box's edges: placeholders, nested reports, the
// objects of grid and crosstab styles, and texts not measured or wider than
// their box.
bool TextFillsBox(const CBandObject& object) {
  if (object.Type == kPlaceholderObject || object.Type == kDwReportObject) return true;
  if (object.Layout != nullptr && object.Layout->IsGridOrCrosstab() && !object.IsLayerObject) return true;
  return object.TextWidth == 0 || object.TextWidth > object.Width;
}

}  // namespace

std::int32_t CBandObject::GetTextLeft() const {
  if (TextFillsBox(*this)) return X1;
  switch (Alignment) {
    case kDwAlignRight:
      return X2 - TextWidth;
    case kDwAlignCenter:
      return X1 + (Width - TextWidth) / 2;
    default:
      return X1;
  }
}

std::int32_t CBandObject::GetTextRight() const {
  if (TextFillsBox(*this)) return X2;
  switch (Alignment) {
    case kDwAlignRight:
      return X2;
    case kDwAlignCenter:
      return X2 - (Width - TextWidth) / 2;
    default:
      return X1 + TextWidth;
  }
}

std::int32_t CBandObject::GetTextBottom() const {
  if (Type == kPlaceholderObject || Type == kDwReportObject || !AutoSize) return Y2;
  if (Layout != nullptr && Layout->IsGridOrCrosstab() && !IsLayerObject) return Y2;
  return TextHeight > 0 ? Y1 + TextHeight : Y2;
}

std::int32_t CBandObject::GetLastWrittenRow() const {
  std::int32_t last = LastWrittenRow;
  for (const CBandObject* follower : SlideUpObjects) last = std::max(last, follower->GetLastWrittenRow());
  return last;
}
