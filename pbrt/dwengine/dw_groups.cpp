#include "dwengine/dw_groups.h"

namespace pbrt::dwengine {

// The breaks are found once and kept with the DataWindow until its rows
// change: the sheet writer asks for every row and level.
long FindDwGroupChange(const CDwDataWindow& dw, long row, int level) {
  return dw.EvalState().NextGroupBreak(dw, level, row);
}

}  // namespace pbrt::dwengine
