// Rows of a band found by a y position, for lines and placeholders that
// must land on the row grid.
#include <algorithm>
#include <string>

#include "layout/band.h"
#include "layout/band_row_store.h"

namespace {

// edge is "y1" or "y2": that edge at y, or within tolerance of it; else the
// row before the first row starting below y + tolerance; else the row after
// the last one ending above it, or the last row.
std::int32_t FindRowByEdge(HWND handle, const char* edge, std::int32_t y, std::int32_t tolerance) {
  const CBandRowStore store(handle);
  const long rows = store.Count();
  const std::string name = edge;
  long row = store.Find(name + "= " + std::to_string(y));
  if (row == 0) {
    row = store.Find(name + "<= " + std::to_string(y + tolerance) + " AND " + name +
                     ">= " + std::to_string(y - tolerance));
  }
  if (row == 0) {
    row = store.Find(RowFilter("y1> ", y + tolerance));
    if (row > 0) {
      row -= 1;
    } else {
      const long above = store.FindLast(RowFilter("y2<", y + tolerance));
      row = above > 0 ? above + 1 : rows;
    }
  }
  if (row < 1) return 1;
  return static_cast<std::int32_t>(std::min(row, rows));
}

}  // namespace

std::int32_t CBand::FindRowByTop(std::int32_t y) const { return FindRowByEdge(RowStore, "y1", y, RowTolerance); }

std::int32_t CBand::FindRowByBottom(std::int32_t y) const { return FindRowByEdge(RowStore, "y2", y, RowTolerance); }
