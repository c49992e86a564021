// The groups of a DataWindow's rows, level by level, as aggregates over
// "for group n" need them. A group of level L breaks at a row when any by=
// column of the groups of levels 1..L differs from the row before (the rule
// of dw_groups.h); row 1 starts a group of every level.
#ifndef VELMORA_PBRT_DWENGINE_DW_GROUP_BREAKS_H_
#define VELMORA_PBRT_DWENGINE_DW_GROUP_BREAKS_H_

#include <map>
#include <vector>

namespace pbrt::dwengine {

class CDwDataWindow;

class CDwGroupBreaks {
 public:
  // Finds the breaks of every level the DataWindow's groups define, for its
  // rows as they are now.
  void Build(const CDwDataWindow& dw);

  // The rows [first, last] of the group of `level` that holds row. False
  // when there is no group of that level or no such row.
  bool Rows(int level, long row, long& first, long& last) const;

  // The first row from `row` on (row itself included) where level breaks; 0
  // when none does, -1 for a level without a group or a row that does not
  // exist.
  long NextBreak(int level, long row) const;

 private:
  std::map<int, std::vector<long>> Starts;  // per level: the first row of each group, ascending
  long RowTotal = 0;
};

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_GROUP_BREAKS_H_
