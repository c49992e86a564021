// A band's line segments: a rule drawn in pieces, or the shared side of two
// boxes, becomes one segment, so that it gives one row or column edge.
#include <algorithm>
#include <cstdlib>

#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/column_grid.h"

namespace {

// The pieces of one stroke look alike; a different Visible expression shows
// at other rows and must stay apart.
bool SameStroke(const CBandLine& kept, const CBandLine& added) {
  return kept.Color == added.Color && kept.PenWidth == added.PenWidth &&
         kept.VisibleExpression == added.VisibleExpression;
}

}  // namespace

void CBand::AddVerticalLine(CBandLine* line) {
  if (line == nullptr) return;
  if (!line->IsCopy) {
    for (CBandLine* kept : VerticalLines) {
      if (kept->IsCopy) continue;
      const bool sameX = kept->X1 - 9 < line->X1 && line->X1 < kept->X1 + 9;
      const bool touches = kept->Y2 >= line->Y1 - 20 && kept->Y1 < line->Y2 + 20;
      if (!sameX || !touches || !SameStroke(*kept, *line)) continue;
      kept->Y1 = std::min(kept->Y1, line->Y1);
      kept->Y2 = std::max(kept->Y2, line->Y2);
      delete line;
      return;
    }
  }
  VerticalLines.push_back(line);
  if (Grid != nullptr) {
    Grid->MinX = std::min(Grid->MinX, line->X1);
    Grid->MaxX = std::max(Grid->MaxX, line->X2);
  }
}

void CBand::AddHorizontalLine(CBandLine* line) {
  if (line == nullptr) return;
  if (!line->IsCopy) {
    for (CBandLine* kept : HorizontalLines) {
      if (kept->IsCopy) continue;
      const bool sameY = std::abs(kept->Y1 - line->Y1) < 9;
      const bool touches = kept->X2 >= line->X1 - 20 && kept->X1 < line->X2 + 20;
      if (!sameY || !touches || !SameStroke(*kept, *line)) continue;
      kept->X1 = std::min(kept->X1, line->X1);
      kept->X2 = std::max(kept->X2, line->X2);
      delete line;
      return;
    }
  }
  HorizontalLines.push_back(line);
}
