#include "dwengine/dw_group_breaks.h"

#include <algorithm>

#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

void CDwGroupBreaks::Build(const CDwDataWindow& dw) {
  starts_.clear();
  rows_ = dw.RowCount();
  const dwsyntax::CDwModel& model = dw.Model();
  for (const auto& group : model.Groups) {
    int level = group.Level;
    if (level < 1 || starts_.count(level) != 0) continue;
    std::vector<int> columns;
    for (const auto& outer : model.Groups) {
      if (outer.Level < 1 || outer.Level > level) continue;
      for (const std::string& name : outer.ByColumns()) {
        int column = dw.FindColumn(name);
        if (column > 0) columns.push_back(column);
      }
    }
    std::vector<long>& starts = starts_[level];
    if (rows_ > 0) starts.push_back(1);
    for (long r = 2; r <= rows_; ++r) {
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
  auto found = starts_.find(level);
  if (found == starts_.end() || row < 1 || row > rows_) return false;
  const std::vector<long>& starts = found->second;
  auto next = std::upper_bound(starts.begin(), starts.end(), row);  // starts[0] is 1 <= row
  first = *(next - 1);
  last = next == starts.end() ? rows_ : *next - 1;
  return true;
}

long CDwGroupBreaks::NextBreak(int level, long row) const {
  auto found = starts_.find(level);
  if (found == starts_.end() || row < 1 || row > rows_) return -1;
  auto next = std::lower_bound(found->second.begin(), found->second.end(), row);
  return next == found->second.end() ? 0 : *next;
}

}  // namespace pbrt::dwengine
