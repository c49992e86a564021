// The last column-edge pass: objects that the band passes set aside (texts
// without rules, boxes whose border is not drawn) get their edges once every
// other boundary is known, so that they only add what no boundary stands
// for.
#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "context/dw_codes.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/kit_look_styles.h"

namespace {

bool SideBySide(const CBandObject& a, const CBandObject& b) {
  return a.Y1 < b.GetTextBottom() && b.Y1 < a.GetTextBottom();
}

bool HasAnyLine(const CBandObject& object) {
  return object.LeftLine != nullptr || object.RightLine != nullptr || object.TopLine != nullptr ||
         object.BottomLine != nullptr;
}

}  // namespace

void CColumnGrid::AddObjectBoundaries() {
  std::vector<CBandObject*>& objects = DeferredObjects;
  std::stable_sort(objects.begin(), objects.end(), [](const CBandObject* a, const CBandObject* b) {
    return std::make_tuple(a->X1, a->Y1) < std::make_tuple(b->X1, b->Y1);
  });

  for (size_t i = 0; i < objects.size(); ++i) {
    const CBandObject* object = objects[i];
    if (object->Type == kDwReportObject || object->LeftLine != nullptr) continue;
    const std::int32_t left = FindBoundaryLeftOf(object->X1);
    const std::int32_t right = FindBoundaryAtOrRightOf(object->X1);
    if (std::abs(object->X1 - left) <= XTolerance || std::abs(right - object->X1) <= XTolerance) continue;
    // An object beside an earlier one of its band starts a column of its
    // own when that one ends in a column of its own, or when it is boxed.
    bool settled = false;
    for (size_t j = i; j-- > 0;) {
      const CBandObject* before = objects[j];
      if (before->Band != object->Band || !SideBySide(*before, *object)) continue;
      if (FindBoundaryLeftOf(before->X2 - XTolerance) >= left || object->Border != kDwBorderNone) {
        AddColumnBoundary(object->X1, true);
        settled = true;
        break;
      }
      if (before->X1 <= left) break;
    }
    // A text far from any column edge gets one; a right-aligned text is
    // placed by its right edge instead.
    if (!settled && object->X1 - left > 400 && object->Alignment != kDwAlignRight) AddColumnBoundary(object->X1, true);
  }

  for (const CBandObject* object : objects) {
    if (object->Type == kDwReportObject || HasAnyLine(*object)) continue;
    if (!IsBoxOrUnderline(object->Border)) continue;
    // The distance runs from the object's left edge: a boundary already near
    // its right edge absorbs the new one, and an object no wider than 50 next
    // to a boundary adds nothing.
    const std::int32_t right = FindBoundaryAtOrRightOf(object->X2);
    if (std::abs(right - object->X1) > 50) AddColumnBoundary(object->X2, false);
  }
}
