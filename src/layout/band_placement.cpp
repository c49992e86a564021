// Placing a band's objects on the closed column grid: the columns each
// object covers, boxed objects taking in a narrow neighbour column, objects
// that slide up following what grows above them, sliding rules anchored to
// such an object, the grid styles' boxes and placeholders; and, before any
// column exists, header labels given the extent of their detail columns.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "context/datastore_items.h"
#include "context/dw_codes.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout/kit_look_styles.h"

namespace {

// An object takes in a neighbour column when it overshoots its own edge
// column by more than kOvershoot and leaves at most kShortfall of the
// neighbour uncovered.
constexpr std::int32_t kOvershoot = 10;
constexpr std::int32_t kShortfall = 50;
// How far above an object (or beside it) what it follows may stand.
constexpr std::int32_t kSlideReach = 30;

bool OverlapsVertically(const CBandObject& a, const CBandObject& b) { return a.Y1 < b.Y2 && a.Y2 > b.Y1; }

// Objects whose growth moves what lies below them.
bool CanBeFollowed(const CBandObject& object) {
  return object.Type == kDwReportObject || !object.SlideUpObjects.empty() || object.AutoSize;
}

// Objects a sliding rule can hang from.
bool CanAnchor(const CBandObject& object) { return object.Type == kDwReportObject || !object.SlideUpObjects.empty(); }

}  // namespace

void CBand::LayoutObjects() {
  if (Layout == nullptr || Grid == nullptr) return;
  for (CBandObject* object : Objects) {
    if (object->Type == kDwReportObject && object->NestedLayout != nullptr) object->NestedLayout->LayoutRows();
  }
  SortObjectsByX();

  for (CBandObject* object : Objects) {
    if (!object->VisibleInRow) continue;
    const bool boxedByRules = object->LeftLine != nullptr && object->RightLine != nullptr &&
                              object->TopLine != nullptr && object->BottomLine != nullptr;
    if (boxedByRules) {
      object->FirstColumn = Grid->FindColumnByLeft(object->LeftLine->X1);
      object->LastColumn = Grid->FindColumnByRight(object->RightLine->X1);
    } else {
      object->FirstColumn = Grid->FindColumnByLeft(object->X1);
      object->LastColumn = Grid->FindColumnByRight(object->X2);
    }
    Layout->MinColumn = std::min(Layout->MinColumn, object->FirstColumn);
    Layout->MaxColumn = std::max(Layout->MaxColumn, object->LastColumn);
  }

  WidenIntoNeighbourColumns();

  // The grid-style detail is one sheet row as high as the band.
  if (Layout->IsGridOrCrosstab() && Name == "detail" && !HoldsNestedReport) {
    DsInsertRow(RowStore, 0);
    DsSetItemLong(RowStore, 1, "y1", 0);
    DsSetItemLong(RowStore, 1, "y2", Height);
    if (AutoSize && DsRowCount(RowStore) == 1) {
      for (CBandObject* object : Objects) object->VAlign = libxl::ALIGNV_TOP;
    }
    return;
  }

  SortObjectsByY();
  const size_t count = Objects.size();
  for (size_t i = 0; i < count; ++i) {
    CBandObject* object = Objects[i];
    if (!object->VisibleInRow || !object->SlideUp) continue;
    for (size_t j = i; j-- > 0;) {
      CBandObject* above = Objects[j];
      if (!CanBeFollowed(*above)) continue;
      const bool reaches = above->OrigY2 <= object->Y1 + kSlideReach && above->OrigY1 < object->Y1 &&
                           above->OrigX2 > object->X1 && above->OrigX1 < object->X2;
      if (!reaches) continue;
      above->SlideUpObjects.push_back(object);
      object->SlideUpAnchors.push_back(above);
      const std::int32_t height = object->Y2 - object->Y1;
      object->Y1 = object->OrigY1 + (above->Y2 - above->OrigY2);
      object->Y2 = object->Y1 + height;
      // An object that lies under this one's width follows it alone;
      // one that sticks out beside it may follow others too.
      if (above->OrigX1 - kSlideReach <= object->X1 && above->OrigX2 + kSlideReach >= object->X2) break;
    }
  }

  SortLines();
  auto anchor = [this](CBandLine* line) {
    if (!line->SlidesUp) return;
    line->SlideAnchor = nullptr;
    for (size_t j = Objects.size(); j-- > 0;) {
      CBandObject* object = Objects[j];
      if (!CanAnchor(*object)) continue;
      if (object->Y2 < line->Y1 + kSlideReach && object->Y1 < line->Y1 && object->X2 > line->X1 &&
          object->X1 < line->X2) {
        line->SlideAnchor = object;
        return;
      }
    }
  };
  for (CBandLine* line : HorizontalLines) anchor(line);
  for (CBandLine* line : VerticalLines) anchor(line);

  BuildRows();
}

void CBand::AddGridPlaceholders() {
  if (Layout == nullptr || Grid == nullptr || !Layout->IsGridStyle()) return;
  if (Name == "footer") return;
  if (Name == "detail") {
    for (CBandObject* object : Objects) object->Border = kDwBorderBox;
    return;
  }
  std::int32_t firstRow = 1;
  if (Name == Layout->HeaderBandName) {
    // The column titles start at the title top.
    firstRow = FindRowByTop(Layout->TitleTop);
  } else if (Layout->Processing == kDwCrosstab && Name.find("header") != std::string::npos &&
             Name < Layout->HeaderBandName) {
    // Crosstab header levels above the column titles keep their look.
    return;
  }
  const std::int32_t lastRow = static_cast<std::int32_t>(DsRowCount(RowStore));

  // Every object under the column that starts in the title rows is boxed;
  // a column nothing covers gets an empty boxed cell.
  auto coverColumn = [this, firstRow, lastRow](std::int32_t first, std::int32_t last) {
    bool covered = false;
    for (size_t i = 0; i < Objects.size() && Objects[i]->FirstColumn <= first; ++i) {
      CBandObject* object = Objects[i];
      if (object->LastColumn < first || object->FirstRow < firstRow) continue;
      object->Border = kDwBorderBox;
      covered = true;
    }
    if (covered) return;
    CBandObject* placeholder = new CBandObject(Context);
    placeholder->Type = kPlaceholderObject;
    placeholder->Layout = Layout;
    placeholder->Band = this;
    placeholder->FirstRow = firstRow;
    placeholder->LastRow = lastRow;
    placeholder->FirstColumn = first;
    placeholder->LastColumn = last;
    placeholder->Border = kDwBorderBox;
    Objects.push_back(placeholder);
  };
  if (Layout->HasBand("detail")) {
    for (const CBandObject* column : Layout->GetBand("detail")->Objects) {
      coverColumn(column->FirstColumn, column->LastColumn);
    }
  } else {
    const std::int32_t columns = Grid->GetColumnCount();
    for (std::int32_t column = 1; column <= columns; ++column) coverColumn(column, column);
  }
}

void CBand::AlignHeaderLabels(CBand* detail) {
  if (detail == nullptr || Name == "detail") return;
  detail->SortObjectsByX();
  std::vector<CBandObject*>& columns = detail->Objects;
  for (CBandObject* label : Objects) {
    size_t at = columns.size();
    for (size_t i = 0; i < columns.size(); ++i) {
      const CBandObject* column = columns[i];
      if (column->Name + "_t" == label->Name && label->X1 < column->X2 && label->X2 > column->X1) {
        at = i;
        break;
      }
    }
    if (at == columns.size()) continue;
    CBandObject* column = columns[at];

    if (label->X1 < column->X1) {
      // Widen to the left, up to the first neighbour on the column's rows.
      std::int32_t x1 = label->X1;
      for (size_t j = at; j-- > 0;) {
        const CBandObject* neighbour = columns[j];
        if (neighbour->X2 < label->X1) break;
        if ((neighbour->X1 >= label->X1 && neighbour->X1 >= column->X1) || !OverlapsVertically(*neighbour, *column)) {
          continue;
        }
        if (neighbour->X2 <= label->X1) {
          x1 = label->X1;
        } else {
          x1 = neighbour->X2 < column->X1 ? neighbour->X2 : column->X1;
        }
        break;
      }
      column->X1 = x1;
    }
    if (label->X2 > column->X2) {
      std::int32_t x2 = label->X2;
      for (size_t j = at + 1; j < columns.size(); ++j) {
        const CBandObject* neighbour = columns[j];
        if (neighbour->X1 > label->X2) break;
        if ((neighbour->X2 <= label->X2 && neighbour->X2 <= column->X2) || !OverlapsVertically(*neighbour, *column)) {
          continue;
        }
        if (neighbour->X1 >= label->X2) {
          x2 = label->X2;
        } else {
          x2 = neighbour->X1 > column->X2 ? neighbour->X1 : column->X2;
        }
        break;
      }
      column->X2 = x2;
    }
    label->X1 = column->X1;
    label->X2 = column->X2;
  }
}

void CBand::WidenIntoNeighbourColumns() {
  const std::int32_t columns = Grid->GetColumnCount();
  const bool everyObjectWidens = Layout->IsGridOrCrosstab();
  const size_t count = Objects.size();
  for (size_t i = 0; i < count; ++i) {
    CBandObject* object = Objects[i];
    if (!object->VisibleInRow || (object->Border != kDwBorderBox && !everyObjectWidens)) continue;
    const std::int32_t first = object->FirstColumn;
    const std::int32_t last = object->LastColumn;
    if (first > 1 && Grid->GetColumnX1(first) - object->X1 > kOvershoot &&
        object->X1 - Grid->GetColumnX1(first - 1) <= kShortfall) {
      bool taken = false;
      for (size_t j = 0; j < i && !taken; ++j) {
        const CBandObject* before = Objects[j];
        taken = OverlapsVertically(*before, *object) && before->LastColumn >= first - 1;
      }
      if (!taken) object->FirstColumn = first - 1;
    }
    if (last < columns && object->X2 - Grid->GetColumnX2(last) > kOvershoot &&
        Grid->GetColumnX2(last + 1) - object->X2 <= kShortfall) {
      bool taken = false;
      for (size_t j = i + 1; j < count && !taken; ++j) {
        const CBandObject* after = Objects[j];
        taken = OverlapsVertically(*after, *object) && after->FirstColumn <= last + 1;
      }
      if (!taken) object->LastColumn = last + 1;
    }
  }
}
