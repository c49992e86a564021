#include "layout/band_line.h"

#include "layout/layout_text.h"

void CBandLine::SetGeometry(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                            const std::string& x1Expression, const std::string& y1Expression,
                            const std::string& x2Expression, const std::string& y2Expression) {
  X1 = x1;
  Y1 = y1;
  X2 = x2;
  Y2 = y2;
  X1Expression = x1Expression;
  Y1Expression = y1Expression;
  X2Expression = x2Expression;
  Y2Expression = y2Expression;
  TopFollowsRowHeight = ToLowerText(y1Expression).find("rowheight(") != std::string::npos;
  BottomFollowsRowHeight = ToLowerText(y2Expression).find("rowheight(") != std::string::npos;
}
