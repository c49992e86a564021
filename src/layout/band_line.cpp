#include "layout/band_line.h"

#include "context/dw_codes.h"
#include "context/pb_color.h"
#include "context/text_helpers.h"
#include "layout/dw_layout.h"
#include "layout/kit_look_styles.h"

void CBandLine::SetGeometry(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                            const std::string& xExpression, const std::string& yExpression,
                            const std::string& widthExpression, const std::string& heightExpression) {
  X1 = x1;
  Y1 = y1;
  X2 = x2;
  Y2 = y2;
  XExpression = xExpression;
  YExpression = yExpression;
  WidthExpression = widthExpression;
  HeightExpression = heightExpression;
  TopFollowsRowHeight = ToLowerText(yExpression).find("rowheight(") != std::string::npos;
  BottomFollowsRowHeight = ToLowerText(heightExpression).find("rowheight(") != std::string::npos;
}

void CBandLine::ReadPenAndBrush(CDwLayout* layout, const std::string& type, const std::string& name, bool horizontal) {
  Layout = layout;
  Type = ToLowerText(type);
  Name = ToLowerText(name);
  IsHorizontal = horizontal;
  auto number = [layout, &name](const char* suffix) { return ReadDecimalInt(layout->Describe(name + suffix)); };

  if (Type == kDwLineObject) {
    std::string value;
    layout->GetObjectProperty(name, "pen.color", value, ColorExpression);
    Color = ResolvePbColor(ReadDecimalInt(value));
    PenWidth = number(".pen.Width");
    PenStyle = number(".pen.Style");
  } else if (Type == kDwRectangleObject || Type == kDwRoundRectangleObject) {
    Color = ResolvePbColor(number(".Brush.Color"));
    // A solid fill darker than white is what the eye sees as the box's
    // edge, however thin its pen.
    if (Color < 0xFFFFFF && layout->Describe(name + ".Brush.Hatch") == "6") {
      PenWidth = horizontal ? Y2 - Y1 : X2 - X1;
      PenStyle = kDwPenSolid;
    } else {
      Color = ResolvePbColor(number(".pen.color"));
      PenWidth = number(".pen.Width");
      PenStyle = number(".pen.Style");
    }
  } else {
    PenWidth = -1;
    PenStyle = kDwPenSolid;
    Color = 0;
  }

  PenWidth = PenWidth <= 0 ? 5 : layout->ToPbUnits(PenWidth, EPbUnitsMode::PixelsToUnitsY);
  BorderStyle = KitBorderStyleOfPen(PenStyle, PenWidth);
  const std::string slideUp = layout->Describe(name + ".SlideUp");
  SlidesUp = slideUp == "directlyabove" || slideUp == "allabove";
}
