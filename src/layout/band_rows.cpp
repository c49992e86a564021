// The row grid of a band: which rows each object covers, the strips those
// rows take of the band's height, and their rebuilding for a data row whose
// geometry differs. Rules on row edges and spacer rows are in
// band_row_edges.cpp, the narrowing of column spans in
// band_column_spans.cpp, the mapping of lines in band_line_cells.cpp.
#include <algorithm>
#include <cstddef>

#include "context/dw_codes.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/band_row_store.h"
#include "layout/dw_layout.h"
#include "layout/kit_look_styles.h"

namespace {

// Objects whose tops lie within this distance share a row.
constexpr std::int32_t kSameRowDistance = 15;
// A row no object has begun in yet; below any band.
constexpr std::int32_t kNoTopYet = 90000;

// The part of the band an object takes: its box, or the rules of a box
// drawn round it; an unbordered object ends where its text ends.
bool GetVerticalExtent(const CBandObject& object, std::int32_t& top, std::int32_t& bottom) {
  const bool ruled = object.TopLine != nullptr && object.BottomLine != nullptr && object.LeftLine != nullptr &&
                     object.RightLine != nullptr;
  if (ruled) {
    top = object.TopLine->Y1;
    bottom = object.BottomLine->Y1;
  } else {
    top = object.Y1;
    bottom = object.Border != kDwBorderNone ? object.Y2 : object.GetTextBottom();
  }
  return top < bottom;
}

// Whether other lies above an object whose extent starts at top: it ends on
// a rule at or above that top, or it starts clearly higher and ends (or its
// text ends) no lower than just below that top.
bool LiesAbove(const CBandObject& other, std::int32_t top) {
  if (other.BottomLine != nullptr) return other.BottomLine->Y1 <= top;
  if (other.Y1 >= top - kSameRowDistance) return false;
  return other.Y2 < top + kSameRowDistance || other.GetTextBottom() < top + kSameRowDistance;
}

long AppendRow(CBandRowStore& store, std::int32_t y1, std::int32_t y2) {
  const long row = store.Insert(0);
  store.Set(row, "y1", y1);
  store.Set(row, "y2", y2);
  return row;
}

}  // namespace

std::int32_t CBand::AssignObjectRows() {
  CBandRowStore store(RowStore);
  std::int32_t maxRow = 1;
  std::int32_t lowest = 0;
  const std::size_t count = Objects.size();
  // The first pass settles the rows of the objects below each object, which
  // the second pass reads when it repeats every decision and writes the
  // rows' strips.
  for (int pass = 1; pass <= 2; ++pass) {
    for (std::size_t i = 0; i < count; ++i) {
      CBandObject* object = Objects[i];
      if (!object->VisibleInRow) continue;
      std::int32_t top = 0;
      std::int32_t bottom = 0;
      if (!GetVerticalExtent(*object, top, bottom)) continue;
      lowest = std::max(lowest, bottom);

      for (std::size_t j = i; j-- > 0;) {
        if (!LiesAbove(*Objects[j], top)) continue;
        object->FirstRow = object->LastRow = Objects[j]->LastRow + 1;
        break;
      }

      const CBandObject* below = nullptr;
      for (std::size_t j = i + 1; j < count; ++j) {
        const CBandObject* other = Objects[j];
        if (!other->VisibleInRow) continue;
        const bool sharesRule = other->TopLine != nullptr && other->TopLine == object->BottomLine;
        if (sharesRule || other->Y1 + kSameRowDistance > bottom) {
          below = other;
          break;
        }
      }
      if (below != nullptr && below->FirstRow > object->FirstRow) object->LastRow = below->FirstRow - 1;

      // An object with nothing below it reaches down to the lowest row so
      // far: a tall object beside stacked ones spans all of them.
      const std::int32_t reach = std::max(object->LastRow, maxRow);
      if (below == nullptr) object->LastRow = reach;
      if (object->FirstRow > object->LastRow) object->FirstRow = object->LastRow;
      maxRow = reach;
      if (pass == 1) continue;

      while (store.Count() < maxRow) {
        const long row = store.Insert(0);
        if (row == 0) break;
        store.Set(row, "y1", kNoTopYet);
        store.Set(row, "textrect_y1", kNoTopYet);
      }
      const long first = object->FirstRow;
      const long last = object->LastRow;
      if (object->TopLine != nullptr && object->BottomLine != nullptr) {
        store.SetRule(first, "TopLine");
        store.Lower(first, "y1", object->TopLine->Y1);
        store.SetRule(last, "BottomLine");
        store.Raise(last, "y2", object->BottomLine->Y2);
      } else {
        store.Lower(first, "y1", top);
        store.Raise(last, "y2", bottom);
      }
      store.Lower(first, "textrect_y1", object->Y1);
      store.Raise(last, "textrect_y2", object->GetTextBottom());
    }
  }
  return lowest;
}

bool CBand::SettleGridRows() {
  if (Layout == nullptr || !Layout->IsGridOrCrosstab()) return true;
  CBandRowStore store(RowStore);
  const long rows = store.Count();
  store.Set(rows, "y2", Height);
  if (rows == 1) return false;
  if (Name.find("header") == std::string::npos) {
    store.Set(1, "y1", 0);
    return false;
  }
  const int order = Layout->HeaderBandName.compare(Name);
  if (order < 0) return false;
  if (order == 0) {
    // The column titles and everything below them are boxed.
    const long first = store.Find(RowFilter("Y1>=", Layout->TitleTop));
    for (long row = first; first >= 1 && row <= rows; ++row) {
      store.SetRule(row, "TopLine");
      store.SetRule(row, "BottomLine");
    }
  }
  return true;
}

void CBand::JoinRows() {
  CBandRowStore store(RowStore);
  const long rows = store.Count();
  if (!store.HasRule(1, "TopLine")) store.Set(1, "y1", 0);
  if (!store.HasRule(rows, "BottomLine") && !AutoSize) store.Set(rows, "y2", Height);
  for (long row = 1; row <= rows; ++row) {
    store.Set(row, "NewRowNum", static_cast<std::int32_t>(row));
    if (row == rows) break;
    const bool ruledBelow = store.HasRule(row, "BottomLine");
    const bool ruledAbove = store.HasRule(row + 1, "TopLine");
    if (ruledBelow && !ruledAbove) {
      store.Set(row + 1, "y1", store.Get(row, "y2"));
    } else if (ruledAbove && !ruledBelow) {
      store.Set(row, "y2", store.Get(row + 1, "y1"));
    } else if (!ruledAbove && !ruledBelow) {
      // Unruled rows meet in the middle of a narrow gap; of a wide one the
      // upper row takes only a little.
      const std::int32_t gap = store.Get(row + 1, "y1") - store.Get(row, "y2");
      const std::int32_t bottom = store.Get(row, "y2") + (gap <= 60 ? gap / 2 : 20);
      store.Set(row, "y2", bottom);
      store.Set(row + 1, "y1", bottom);
    }
  }
}

void CBand::BuildRows() {
  CBandRowStore store(RowStore);
  if (Layout != nullptr && Layout->IsGridStyle() && Name == "detail" && !HoldsNestedReport && AutoSize) {
    // The grid's detail grows with its tallest cell: one row, texts on top.
    store.Reset();
    AppendRow(store, 0, Height);
    for (CBandObject* object : Objects) object->VAlign = libxl::ALIGNV_TOP;
    return;
  }

  SortObjectsByY();
  store.Reset();
  const std::int32_t lowest = AssignObjectRows();
  if (store.Count() == 0) {
    // A band with nothing to show is one row; its content is the whole
    // band, so that no empty space around it is made a second row.
    const long row = AppendRow(store, 0, Height);
    store.Set(row, "textrect_y2", Height);
  }

  if (Layout != nullptr && Layout->Processing == kDwGraph) {
    // A graph fills its band, or the box of the report that nests it.
    const long rows = store.Count();
    store.Set(1, "y1", 0);
    const std::int32_t regionHeight = Layout->RegionBottom - Layout->RegionTop;
    if (Layout->IsNested && regionHeight > 0) store.Set(rows, "y2", regionHeight);
    for (long row = 1; row < rows; ++row) {
      if (store.Get(row, "y2") > store.Get(row + 1, "y1")) store.Set(row, "y2", store.Get(row + 1, "y1"));
    }
    return;
  }

  for (long row = 1; row <= store.Count(); ++row) store.Set(row, "OldRowNum", static_cast<std::int32_t>(row));
  if (Name == "detail" && Layout != nullptr && Layout->HasNested) {
    TrailingSpace = Height - lowest > 20 ? Height - lowest : 0;
  }
  if (AutoSize) Height = lowest;

  bool rowsInserted = false;
  if (SettleGridRows()) {
    rowsInserted = PlaceRulesOnRowEdges();
    MeasureRowSpaces();
    rowsInserted = InsertSpacerRows() || rowsInserted;
  }
  JoinRows();

  const long rows = store.Count();
  if (rowsInserted && rows > 1) {
    for (CBandObject* object : Objects) {
      const long first = store.Find(RowFilter("OldRowNum=", object->FirstRow));
      if (first > 0) object->FirstRow = store.Get(first, "NewRowNum");
      const long last = store.Find(RowFilter("OldRowNum=", object->LastRow));
      if (last > 0) object->LastRow = store.Get(last, "NewRowNum");
    }
  }
  for (long row = 1; row < rows; ++row) {
    if (store.Get(row, "y2") > store.Get(row + 1, "y1")) store.Set(row, "y2", store.Get(row + 1, "y1"));
  }

  NarrowOverlappingSpans();
  if (Name == "detail" && rows == 1 && AutoSize) {
    for (CBandObject* object : Objects) object->VAlign = libxl::ALIGNV_TOP;
  }
  MapLinesToCells();
}

void CBand::ReevaluateForRow(std::int32_t dataRow) {
  bool changed = false;
  // Every object is refreshed, also after the first change.
  for (CBandObject* object : Objects) changed = object->RefreshForRow(dataRow) || changed;
  if (!changed) return;
  for (CBandObject* object : Objects) object->FirstRow = object->LastRow = 1;
  BuildRows();
  SortObjectsByRowCol();
}
