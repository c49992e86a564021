// Column spans of objects that overlap: a cell holds one value and a merged
// range must not cover another object's cell, so a span that reaches only a
// little into another object's column ends before it, spans are fitted to
// their texts where the alignment allows, and pairs that still overlap are
// flagged for the instance writer.
#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "context/dw_codes.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/kit_look_styles.h"

namespace {

// A box reaching less than this into a column does not claim it.
constexpr std::int32_t kClaimWidth = 100;

bool SpansColumns(const CBandObject& object) { return object.LastColumn > object.FirstColumn; }

bool IsCellObject(const CBandObject& object) {
  return object.Type != kDwReportObject && object.Type != kPlaceholderObject;
}

// A blank object counts against a boxed one only: the box is drawn.
bool IsCandidate(const CBandObject& other, const CBandObject& object) {
  return other.VisibleInRow && (!other.IsEmpty || object.Border != kDwBorderNone) && IsCellObject(other);
}

bool SharesSpace(const CBandObject& a, const CBandObject& b) {
  return a.FirstRow <= b.LastRow && a.LastRow >= b.FirstRow && a.FirstColumn <= b.LastColumn &&
         a.LastColumn >= b.FirstColumn;
}

// Column lookups of a text's edges narrow a span; they never leave it
// without a column.
void SetLastColumn(CBandObject& object, std::int32_t column) {
  object.LastColumn = std::max(column, object.FirstColumn);
}

void SetFirstColumn(CBandObject& object, std::int32_t column) {
  object.FirstColumn = std::min(column, object.LastColumn);
}

void FitToText(CBandObject& object, const CColumnGrid& grid) {
  object.FirstColumn = grid.FindColumnByLeft(object.GetTextLeft());
  SetLastColumn(object, grid.FindColumnByRight(object.GetTextRight()));
}

void FlagOverlap(CBandObject& a, CBandObject& b) {
  a.OverlapsNeighbour = true;
  b.OverlapsNeighbour = true;
}

}  // namespace

void CBand::NarrowOverlappingSpans() {
  if (Grid == nullptr) return;
  const CColumnGrid& grid = *Grid;
  const std::int32_t t = RowTolerance;
  SortObjectsByColRow();
  const std::size_t count = Objects.size();
  for (std::size_t i = 0; i < count; ++i) {
    CBandObject& object = *Objects[i];
    if (!object.VisibleInRow || !SpansColumns(object) || (object.IsEmpty && object.Border == kDwBorderNone) ||
        !IsCellObject(object)) {
      continue;
    }

    for (std::size_t j = i; j-- > 0;) {
      CBandObject& other = *Objects[j];
      if (!IsCandidate(other, object)) continue;
      if (other.FirstRow > object.LastRow) continue;
      if (other.LastRow >= object.LastRow && other.LastColumn < object.FirstColumn) break;
      if (!SharesSpace(other, object)) continue;
      // Texts decide from here on: a repeating band's values are measured
      // now, only for objects that meet another.
      object.MeasureWidestValue();
      other.MeasureWidestValue();
      // The earlier object reaches only a little, or with its text not at
      // all, into this one's first column: it ends before it. A cut that
      // would leave it no column is not made.
      if (SpansColumns(other) && other.FirstColumn < object.FirstColumn) {
        const std::int32_t x = grid.GetColumnX1(object.FirstColumn);
        if (other.X2 - x < kClaimWidth || other.GetTextRight() - t < x) {
          other.LastColumn = object.FirstColumn - 1;
          break;
        }
      }
      // This one reaches only a little, or with its text not at all, into
      // the earlier one's last column: it starts after it.
      if (object.LastColumn > other.LastColumn) {
        const std::int32_t x = grid.GetColumnX2(other.LastColumn);
        if (x - object.X1 < kClaimWidth || object.GetTextLeft() + t > x) {
          object.FirstColumn = other.LastColumn + 1;
          break;
        }
      }
      if (other.Alignment == kDwAlignLeft) {
        SetLastColumn(other, grid.FindColumnByRight(other.GetTextRight()));
        if (other.LastColumn < object.FirstColumn) continue;
      }
      if (object.Alignment == kDwAlignRight) {
        SetFirstColumn(object, grid.FindColumnByRight(object.GetTextLeft()));
        if (object.FirstColumn > other.LastColumn) continue;
      }
      if (object.Alignment != kDwAlignLeft) FitToText(object, grid);
      if (other.Alignment == kDwAlignCenter) FitToText(other, grid);
      if (other.Alignment == kDwAlignLeft && other.VisibleExpression.empty() && object.VisibleExpression.empty() &&
          SpansColumns(other) && other.LastColumn == object.FirstColumn) {
        other.LastColumn = object.FirstColumn - 1;
        break;
      }
      FlagOverlap(object, other);
    }

    for (std::size_t j = i + 1; j < count; ++j) {
      CBandObject& other = *Objects[j];
      if (!IsCandidate(other, object)) continue;
      if (other.FirstRow > object.LastRow || other.LastRow < object.FirstRow) continue;
      if (other.LastColumn < object.FirstColumn) break;
      if (other.FirstColumn > object.LastColumn) continue;
      object.MeasureWidestValue();
      // This one reaches only a little, or with its text not at all, into
      // the later one's first column: it ends before it, unless that would
      // leave it no column.
      const std::int32_t x = grid.GetColumnX1(other.FirstColumn);
      if (other.FirstColumn > object.FirstColumn &&
          (std::abs(object.X2 - x) < kClaimWidth || object.GetTextRight() - t < x)) {
        object.LastColumn = other.FirstColumn - 1;
        break;
      }
      FlagOverlap(object, other);
    }
  }
}
