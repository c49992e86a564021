// Group breaks. A group of level L breaks at a row when any by= column of
// the groups of levels 1..L differs from the row before, so an outer break
// is a break of every inner level; row 1 is a break of every level. Tree
// levels are defined by group(level=N) blocks as well and answer the same.
#ifndef VELMORA_PBRT_DWENGINE_DW_GROUPS_H_
#define VELMORA_PBRT_DWENGINE_DW_GROUPS_H_

#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

// The first row from `row` on (row itself included) where level breaks; 0
// when none does, -1 for a level without a group or a row that does not exist.
long FindDwGroupChange(const CDwDataWindow& dw, long row, int level);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_GROUPS_H_
