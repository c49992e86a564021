// The x positions a band gives the sheet's column grid. In grid styles the
// detail columns make the columns, and a tree view's levels add where their
// objects start; elsewhere rules, the alignment of texts, boxes and
// right-aligned texts all give edges, and edges close to a boundary merge
// into it.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "context/dw_codes.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_names.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout/kit_look_styles.h"

namespace {

bool IsRuledOnBothSides(const CBandObject& object) { return object.LeftLine != nullptr && object.RightLine != nullptr; }

// A rule counts when it is the first, or stands at least the tolerance right
// of the rule counted before it; rules closer than that are one column edge.
template <class AddEdge>
std::int32_t AddSpacedRules(const std::vector<CBandLine*>& lines, std::int32_t tolerance, AddEdge addEdge) {
  std::int32_t lastAdded = 0;
  std::int32_t largest = 0;
  for (const CBandLine* line : lines) {
    if (lastAdded > 0 && line->X1 < lastAdded + tolerance) continue;
    addEdge(line->X1);
    lastAdded = line->X1;
    largest = std::max(largest, line->X1);
  }
  return largest;
}

}  // namespace

void CBand::CollectColumnEdges() {
  if (Name != "detail" || Layout == nullptr || Grid == nullptr) return;
  // A nested report's columns merge into the sheet's; the top level keeps
  // every edge of its detail as it is.
  const bool nested = Layout->IsNested;
  auto addLeft = [this, nested](std::int32_t x) {
    if (nested) {
      Grid->AddColumnBoundary(x, true);
    } else {
      Grid->AddExactBoundary(x);
    }
  };
  auto addRight = [this, nested](std::int32_t x) {
    if (nested) {
      Grid->AddColumnBoundary(x, false);
    } else {
      Grid->AddExactBoundary(x);
    }
  };

  if (Layout->IsGridStyle()) {
    std::int32_t right = 0;
    for (const CBandObject* object : Objects) {
      if (object->Type == kPlaceholderObject) continue;
      addLeft(object->X1);
      right = std::max(right, object->X2);
    }
    addRight(right);
    return;
  }

  const std::int32_t tolerance = Grid->XTolerance;
  SortLines();
  std::int32_t right = AddSpacedRules(VerticalLines, tolerance, addLeft);
  for (size_t i = 0; i < Objects.size(); ++i) {
    const CBandObject* object = Objects[i];
    if (object->Type == kPlaceholderObject || object->LeftLine != nullptr || object->RightLine != nullptr) continue;
    if (object->Alignment == kDwAlignRight) {
      Grid->AddColumnBoundary(object->X2, false);
      if (i > 0) {
        // A text that ends where this right-aligned one begins: beside it on
        // its line, the two meet at the earlier text's end; on another line
        // the earlier text starts a column of its own.
        const CBandObject* before = Objects[i - 1];
        if (before->X2 + tolerance >= object->X1) {
          const bool besideIt = before->Y1 < object->Y2 && before->Y2 > object->Y1;
          if (besideIt) {
            Grid->AddColumnBoundary(before->X2, false);
          } else {
            Grid->AddColumnBoundary(before->X1, true);
          }
        }
      }
    } else if (object->Alignment == kDwAlignCenter) {
      Grid->AddColumnBoundary(object->X1, true);
      Grid->AddColumnBoundary(object->X2, false);
    } else {
      Grid->AddColumnBoundary(object->X1, true);
    }
    right = std::max(right, object->X2);
  }
  addRight(right);
}

void CBand::CollectLineAndBoxEdges() {
  if (Layout == nullptr || Grid == nullptr) return;
  if (Name != "detail") {
    AddSpacedRules(VerticalLines, Grid->XTolerance, [this](std::int32_t x) { Grid->AddColumnBoundary(x, true); });
  }
  const bool gridStyle = Layout->IsGridStyle();
  const bool treeLevel = IsTreeLevelBand(Name);
  for (CBandObject* object : Objects) {
    if (object->Type == kDwReportObject || object->Type == kPlaceholderObject || IsRuledOnBothSides(*object)) continue;
    if (gridStyle && !object->IsLayerObject) {
      if (!Layout->HasBand("detail")) {
        // Without a detail band the other bands' objects make the columns.
        Grid->AddExactBoundary(object->X1);
      } else if (treeLevel) {
        // A tree level's objects stand side by side on its own row, indented
        // over the detail's columns: each starts a column (or the one whose
        // edge it nearly meets), so that a field beside the level's first
        // one never shares the cell that the first one's merge covers.
        Grid->AddColumnBoundary(object->X1, true);
      }
      continue;
    }
    if (!IsBoxOrUnderline(object->Border)) continue;
    if (object->SkipBorder) {
      Grid->DeferredObjects.push_back(object);
    } else {
      Grid->AddColumnBoundary(object->X1, true);
      Grid->AddColumnBoundary(object->X2, false);
    }
  }
  for (const CBandLine* line : HorizontalLines) {
    Grid->AddColumnBoundary(line->X1, true);
    Grid->AddColumnBoundary(line->X2, false);
  }
}

void CBand::CollectRightEdges() {
  if (Layout == nullptr || Grid == nullptr) return;
  SortObjectsByX();
  const bool gridStyle = Layout->IsGridStyle();
  const bool isDetail = Name == "detail";
  for (CBandObject* object : Objects) {
    if (object->Type == kDwReportObject) {
      Grid->AddColumnBoundary(object->X2, false);
      continue;
    }
    if (object->Type == kPlaceholderObject || IsRuledOnBothSides(*object) || IsBoxOrUnderline(object->Border)) continue;
    if (gridStyle && !object->IsLayerObject) continue;
    if (isDetail || !object->IsEmpty) Grid->DeferredObjects.push_back(object);
    if (!isDetail && object->Alignment == kDwAlignRight && !object->IsEmpty) {
      // A boundary within reach of the text's right edge stands for it.
      const std::int32_t edge = Grid->FindBoundaryAtOrRightOf(object->X2 - 30);
      if ((edge <= object->X1 && object->X2 - edge > 100) || edge - object->X2 > 100) {
        Grid->AddColumnBoundary(object->X2, false);
      }
    }
  }
}
