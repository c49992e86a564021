// One horizontal or vertical segment of a band, made from a line, a side of
// a rectangle or the box or underline border of an object; it ends as a
// border of the cells it runs along.
//
// The object reader makes segments (CDwLayout::AddObjectSegments) and hands
// them to their band, which merges collinear ones (CBand::AddVerticalLine,
// CBand::AddHorizontalLine). The row building maps them onto rows and grid
// columns (CBand::MapLinesToCells), and each instance of the band writes
// them as borders of the cells they run along (CBand::ApplyLineBorders).
#ifndef VELMORA_LAYOUT_BAND_LINE_H_
#define VELMORA_LAYOUT_BAND_LINE_H_

#include <cstdint>
#include <string>

#include "layout/kit_look_styles.h"
#include "layout/object_geometry.h"

class CBandObject;
class CConverterContext;
class CDwLayout;

// Its ObjectGeometry holds the segment's coordinates and the geometry
// expressions of the object it was drawn from.
class CBandLine : public ObjectGeometry {
 public:
  explicit CBandLine(CConverterContext* context) : Context(context) {}
  CBandLine(const CBandLine&) = delete;
  CBandLine& operator=(const CBandLine&) = delete;

  // Stores the coordinates and the expressions; a y or height (y2)
  // expression that uses RowHeight() makes that edge follow the height of
  // the row.
  void SetGeometry(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const std::string& xExpression,
                   const std::string& yExpression, const std::string& widthExpression,
                   const std::string& heightExpression);

  // Reads colour, width and style of the stroke through layout's Describe
  // and derives the border style. A filled box draws its sides in its fill
  // colour; the border of a text, column or computed field is thin and
  // black. The width ends in PowerBuilder units, 5 when none is given.
  void ReadPenAndBrush(CDwLayout* layout, const std::string& type, const std::string& name, bool horizontal);

  CDwLayout* Layout = nullptr;
  CBandObject* SlideAnchor = nullptr;  // borrowed
  std::string Name;
  std::string Type;
  std::string VisibleExpression;
  bool IsHorizontal = false;
  std::int32_t Color = 0;
  std::int32_t PenWidth = 0;
  std::int32_t PenStyle = kDwPenSolid;  // EDwPenStyle, as the DataWindow gives it
  std::string ColorExpression;
  std::int32_t BorderStyle = libxl::BORDERSTYLE_NONE;  // the kit's, from PenStyle and PenWidth
  std::int32_t FirstRow = 1;
  std::int32_t LastRow = 1;
  std::int32_t FirstColumn = 0;
  std::int32_t LastColumn = 0;
  std::int32_t VerticalSide = 0;
  std::int32_t HorizontalSide = 0;
  bool IsCopy = false;
  bool TopFollowsRowHeight = false;
  bool BottomFollowsRowHeight = false;
  bool SlidesUp = false;
  CConverterContext* Context;
};

#endif  // VELMORA_LAYOUT_BAND_LINE_H_
