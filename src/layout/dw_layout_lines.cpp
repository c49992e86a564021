// Line segments of a layout: the rules drawn by lines, rectangles and the
// box or underline borders of objects, and the copies of rules that lie on
// the seam between two bands.
#include <string>
#include <vector>

#include "context/dw_codes.h"
#include "context/text_helpers.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout/kit_look_styles.h"

namespace {

struct Segment {
  std::int32_t X1, Y1, X2, Y2;
  bool Horizontal;
};

// The segments of one object, in the order they are made.
std::vector<Segment> SegmentsOf(const std::string& type, const std::string& border, const ObjectGeometry& box,
                                bool gridStyle) {
  const std::int32_t x1 = box.X1, y1 = box.Y1, x2 = box.X2, y2 = box.Y2;
  const std::int32_t w = x2 - x1, h = y2 - y1;
  const Segment top{x1, y1, x2, y1, true}, bottom{x1, y2, x2, y2, true};
  const Segment left{x1, y1, x1, y2, false}, right{x2, y1, x2, y2, false};
  if (type == kDwLineObject) {
    // A line keeps its own extent, at most 5 across.
    if (w > 100 && h <= 5) return {{x1, y1, x2, y2, true}};
    if (h >= 50 && w <= 5) return {{x1, y1, x2, y2, false}};
    return {};
  }
  if (type == kDwRectangleObject || type == kDwRoundRectangleObject) {
    if (w >= 100 && h >= 50) return {top, bottom, left, right};
    // A flat box is a rule along its top; a narrow one along its left.
    if (w >= 100 && h < 30) return {top};
    if (w < 30 && h >= 50) return {left};
    return {};
  }
  if (type != kDwTextObject && type != kDwColumnObject && type != kDwComputeObject) return {};
  if (gridStyle || w <= 100 || h <= 50) return {};
  if (border == std::to_string(kDwBorderBox)) return {left, right, top, bottom};
  if (border == std::to_string(kDwBorderUnderline)) return {bottom};
  return {};
}

// A copy of line at height y, with no Visible expression: it shapes rows
// and columns but is never drawn.
CBandLine* CopyAt(CDwLayout* layout, const CBandLine& line, std::int32_t y) {
  CBandLine* copy = new CBandLine(line.Context);
  copy->SetGeometry(line.X1, y, line.X2, y, line.XExpression, std::string(), line.WidthExpression, std::string());
  copy->IsCopy = true;
  copy->ReadPenAndBrush(layout, line.Type, line.Name, true);
  return copy;
}

}  // namespace

void CDwLayout::AddObjectSegments(CBand* band, const std::string& type, const std::string& name,
                                  const std::string& border, const ObjectGeometry& geometry,
                                  const std::string& visibleExpression) {
  if (band == nullptr) return;
  const std::string lowerType = ToLowerText(type);
  for (const Segment& s : SegmentsOf(lowerType, border, geometry, IsGridStyle())) {
    CBandLine* line = new CBandLine(Context);
    line->VisibleExpression = visibleExpression;
    line->SetGeometry(s.X1, s.Y1, s.X2, s.Y2, geometry.XExpression, geometry.YExpression, geometry.WidthExpression,
                      geometry.HeightExpression);
    line->ReadPenAndBrush(this, lowerType, name, s.Horizontal);
    if (s.Horizontal) {
      band->AddHorizontalLine(line);
    } else {
      band->AddVerticalLine(line);
    }
  }
}

void CDwLayout::MirrorBandEdgeLines() {
  const std::int32_t tolerance = Grid != nullptr ? Grid->YTolerance : 20;
  // Bands made while mirroring would have no lines; the list is fixed here.
  const std::vector<CBand*> bands = Bands;
  for (CBand* band : bands) {
    if (band->HorizontalLines.empty()) continue;
    const std::string neighbourName = GetNeighbourBand(band->Name);
    if (neighbourName.empty() || !HasBand(neighbourName)) continue;
    CBand* neighbour = GetBand(neighbourName);

    std::vector<CBandLine*> atBottom;
    for (const CBandLine* line : band->HorizontalLines) {
      if (!line->IsCopy && line->Y1 + tolerance > band->Height) atBottom.push_back(CopyAt(this, *line, 0));
    }
    std::vector<CBandLine*> atTop;
    for (const CBandLine* line : neighbour->HorizontalLines) {
      if (!line->IsCopy && line->Y1 - tolerance <= 0) atTop.push_back(CopyAt(this, *line, band->Height));
    }
    for (CBandLine* copy : atBottom) neighbour->AddHorizontalLine(copy);
    for (CBandLine* copy : atTop) band->AddHorizontalLine(copy);
  }
}
