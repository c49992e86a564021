/*
 * Keeps, for each group level, the first row of every group in ascending order, so that Rows and
 * NextBreak can answer with a binary search instead of rescanning the rows. Build must run again
 * whenever the rows change. Until then, both queries answer for the rows as they were, and a level
 * that Build did not see answers false or -1.
 */
#include "dwengine/dw_group_breaks.h"

#include <algorithm>

#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

void CDwGroupBreaks::Build(const CDwDataWindow& dw) {
  Starts.clear();
  RowTotal = dw.RowCount();
  const dwsyntax::CDwModel& model = dw.Model();
  for (const auto& group : model.Groups) {
    int level = group.Level;
    // A level seen a second time is skipped, since its columns already come from every group of
    // levels 1..level.
    if (level < 1 || Starts.count(level) != 0) continue;
    std::vector<int> columns;
    for (const auto& outer : model.Groups) {
      if (outer.Level < 1 || outer.Level > level) continue;
      for (const std::string& name : outer.ByColumns()) {
        int column = dw.FindColumn(name);
        // Names that FindColumn does not find are dropped; a level left with no columns has only
        // its start at row 1.
        if (column > 0) columns.push_back(column);
      }
    }
    std::vector<long>& starts = Starts[level];
    if (RowTotal > 0) starts.push_back(1);
    for (long r = 2; r <= RowTotal; ++r) {
      for (int column : columns) {
        if (!(*dw.Cell(r, column) == *dw.Cell(r - 1, column))) {
          starts.push_back(r);
          break;
        }
      }
    }
  }
}

bool CDwGroupBreaks::Rows(int level, long row, long& first, long& last) const {
  auto found = Starts.find(level);
  if (found == Starts.end() || row < 1 || row > RowTotal) return false;
  const std::vector<long>& starts = found->second;
  auto next = std::upper_bound(starts.begin(), starts.end(), row);  // starts[0] is 1 <= row
  first = *(next - 1);
  // With starts {1, 4, 9} and RowTotal 12, row 5 finds next at 9, so it gives first 4 and last 8;
  // row 10 gives first 9 and last 12.
  last = next == starts.end() ? RowTotal : *next - 1;
  return true;
}

long CDwGroupBreaks::NextBreak(int level, long row) const {
  auto found = Starts.find(level);
  if (found == Starts.end() || row < 1 || row > RowTotal) return -1;
  // Row itself counts: with starts {1, 4, 9}, row 4 gives 4, row 5 gives 9 and row 10 gives 0.
  auto next = std::lower_bound(found->second.begin(), found->second.end(), row);
  return next == found->second.end() ? 0 : *next;
}

}  // namespace pbrt::dwengine
