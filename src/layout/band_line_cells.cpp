// Line segments onto cells: the rows of the band and the grid columns that
// each rule runs along, and the side of those cells it borders.
#include <string>

#include "context/datastore_items.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_row_store.h"
#include "layout/column_grid.h"

namespace {

// A band this low holding only rules has no row of its own to show.
constexpr std::int32_t kThinBandHeight = 30;
// A horizontal rule this close to a row edge lies on it.
constexpr std::int32_t kRowEdgeDistance = 30;
// A rule's ends may stop a little short of, or run a little past, its
// columns' edges.
constexpr std::int32_t kLineEndSlack = 5;

std::string Number(std::int32_t value) { return std::to_string(value); }

void MapLineColumns(CBandLine& line, const CColumnGrid* grid) {
  if (grid == nullptr) return;
  line.FirstColumn = grid->FindColumnByLeft(line.X1 + kLineEndSlack);
  line.LastColumn = grid->FindColumnByRight(line.X2 - kLineEndSlack);
}

// The grid column whose left or right edge a vertical rule stands on: exact
// edges first, right before left, then edges within the grid's tolerance.
void MapVerticalColumn(CBandLine& line, const CColumnGrid* grid) {
  line.FirstColumn = line.LastColumn = 0;
  line.VerticalSide = 0;
  if (grid == nullptr || grid->Columns == nullptr) return;
  const long columns = DsRowCount(grid->Columns);
  if (columns < 1) return;
  const std::int32_t x = line.X1;
  const std::string rightOfX = Number(x + grid->XTolerance);
  const std::string leftOfX = Number(x - grid->XTolerance);
  const struct {
    std::string Filter;
    std::int32_t Side;
  } searches[] = {
      {"x2=" + Number(x), 2},
      {"x1=" + Number(x), 1},
      {"x2<" + rightOfX + " AND x2> " + leftOfX, 2},
      {"x1<" + rightOfX + " AND X1> " + leftOfX, 1},
  };
  for (const auto& search : searches) {
    const long column = DsFind(grid->Columns, search.Filter, 1, columns);
    if (column < 1) continue;
    line.FirstColumn = line.LastColumn = static_cast<std::int32_t>(column);
    line.VerticalSide = search.Side;
    return;
  }
}

// The row whose top or bottom edge a horizontal rule lies on or nearest to.
void MapHorizontalRow(CBandLine& line, const CBandRowStore& store) {
  line.FirstRow = line.LastRow = 1;
  line.HorizontalSide = 0;
  const std::int32_t y = line.Y1;
  const std::string at = Number(y);
  const std::string below = Number(y + kRowEdgeDistance);
  const std::string above = Number(y - kRowEdgeDistance);
  long row = 0;
  std::int32_t side = 0;
  if ((row = store.Find("y2=" + at)) > 0) {
    side = 2;
  } else if ((row = store.Find("y1=" + at)) > 0) {
    side = 1;
  } else if ((row = store.Find("y2<" + below + " AND Y2> " + above)) > 0) {
    side = 2;
  } else if ((row = store.Find("y1<" + below + " AND Y1> " + above)) > 0) {
    side = 1;
  } else if ((row = store.Find("Y1<" + at + " AND Y2>" + at)) > 0) {
    // Inside a row: the nearer edge, the bottom when nearly as near.
    side = store.Get(row, "y2") - y <= y - store.Get(row, "y1") + 20 ? 2 : 1;
  } else if ((row = store.Find("Y1>" + at)) > 0) {
    side = 1;
  } else if ((row = store.FindLast("Y1<" + at)) > 0) {
    side = 2;
  } else {
    return;
  }
  line.FirstRow = line.LastRow = static_cast<std::int32_t>(row);
  line.HorizontalSide = side;
}

}  // namespace

void CBand::MapLinesToCells() {
  CBandRowStore store(RowStore);
  if (Objects.empty() && VerticalLines.empty() && store.Count() == 1 && Height <= kThinBandHeight) {
    // The band takes no row: its rules border the first sheet row of the
    // instance (at the top of the page) or the sheet row above it.
    const bool startsPage = Name == "header" || Name == "header[1]";
    for (CBandLine* line : HorizontalLines) {
      MapLineColumns(*line, Grid);
      line->FirstRow = line->LastRow = startsPage ? 1 : 0;
      line->HorizontalSide = startsPage ? 1 : 2;
    }
    store.Reset();
    return;
  }
  for (CBandLine* line : VerticalLines) {
    if (line->IsCopy) continue;
    line->FirstRow = FindRowByTop(line->Y1);
    line->LastRow = FindRowByBottom(line->Y2);
    MapVerticalColumn(*line, Grid);
  }
  for (CBandLine* line : HorizontalLines) {
    if (line->IsCopy) continue;
    MapLineColumns(*line, Grid);
    MapHorizontalRow(*line, store);
  }
}
