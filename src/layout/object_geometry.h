// A box in a band, in PowerBuilder units, with the expressions behind it as
// the DataWindow gives them: those of x, y, width and height (of x1, y1, x2
// and y2 for a line). The object reader reads one per object
// (CDwLayout::GetObjectGeometry); a band object is one (its current box,
// CBandObject), and so is a line segment (its coordinates, with the
// expressions of the object it was drawn from, CBandLine). Only the detail,
// group and tree-level bands keep the expressions; elsewhere the box is
// fixed.
#ifndef VELMORA_LAYOUT_OBJECT_GEOMETRY_H_
#define VELMORA_LAYOUT_OBJECT_GEOMETRY_H_

#include <cstdint>
#include <string>

struct ObjectGeometry {
  std::int32_t X1 = 0;
  std::int32_t Y1 = 0;
  std::int32_t X2 = 0;
  std::int32_t Y2 = 0;
  std::string XExpression;
  std::string YExpression;
  std::string WidthExpression;
  std::string HeightExpression;
};

#endif  // VELMORA_LAYOUT_OBJECT_GEOMETRY_H_
