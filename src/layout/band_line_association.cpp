// Which rule frames which object: every object learns the nearest rule on
// each side unless another object stands between the two, and ruled gaps
// that hold nothing get a placeholder so that they keep a row of their own.
#include <algorithm>
#include <cstddef>
#include <string>

#include "context/dw_codes.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"

namespace {

// Rules and objects this close count as touching.
constexpr std::int32_t kReach = 30;
// Two rules at least this far apart leave room for a row between them.
constexpr std::int32_t kGapHeight = 50;

// Objects that are framed by rules and that keep a rule from an object
// beyond them.
bool TakesPart(const CBandObject& object) {
  return object.Type != kDwReportObject && object.Type != kPlaceholderObject && !object.IsPicture && !object.EmptyBox;
}

// Objects that keep a rule from an object before them; nested reports and
// pictures stand in the way too.
bool BlocksFromBehind(const CBandObject& object) { return object.Type != kPlaceholderObject && !object.EmptyBox; }

bool OverlapsVertically(const CBandObject& a, const CBandObject& b) {
  return a.Y1 + kReach < b.Y2 && a.Y2 - kReach > b.Y1;
}

bool OverlapsSpan(const CBandObject& object, std::int32_t left, std::int32_t right) {
  return object.X1 + kReach < right && object.X2 - kReach > left;
}

}  // namespace

void CBand::AssociateLines() {
  if (Layout == nullptr || Grid == nullptr || VerticalLines.empty() || HorizontalLines.empty()) return;
  SortLines();
  AddRuledGapPlaceholders();
  SortObjectsByX();
  AssociateSideLines();
  SortObjectsByY();
  AssociateTopAndBottomLines();
}

void CBand::AddRuledGapPlaceholders() {
  // Gaps, from the lowest pair of rules upwards.
  for (size_t i = HorizontalLines.size() - 1; i >= 1; --i) {
    CBandLine* upper = HorizontalLines[i - 1];
    CBandLine* lower = HorizontalLines[i];
    if (lower->Y1 - upper->Y1 < kGapHeight) continue;
    bool occupied = false;
    for (const CBandObject* object : Objects) {
      if (object->Y1 >= upper->Y1 - kReach && object->Y2 <= lower->Y1 + kReach) {
        occupied = true;
        break;
      }
    }
    if (occupied) continue;
    CBandObject* gap = new CBandObject(Context);
    gap->Type = kPlaceholderObject;
    gap->Layout = Layout;
    gap->Band = this;
    gap->SetBox(lower->X1 + 30, upper->Y1 + 20, lower->X1 + 50, lower->Y1 - 20, std::string(), std::string(),
                std::string(), std::string());
    gap->TopLine = upper;
    gap->BottomLine = lower;
    AddObject(gap);
  }
}

void CBand::AssociateSideLines() {
  const size_t count = Objects.size();
  for (size_t i = 0; i < count; ++i) {
    CBandObject* object = Objects[i];
    if (!TakesPart(*object)) continue;
    object->LeftLine = nullptr;
    object->RightLine = nullptr;
    CBandLine* left = nullptr;
    for (CBandLine* line : VerticalLines) {
      if (line->Y1 < object->Y1 + kReach && line->Y2 >= object->Y2 - kReach && line->X1 < object->X1 + kReach) {
        left = line;
      }
    }
    if (left == nullptr) continue;
    bool blocked = false;
    for (size_t j = i; j-- > 0;) {
      CBandObject* before = Objects[j];
      if (before->X2 - kReach < left->X1) break;
      if (!TakesPart(*before) || !OverlapsVertically(*before, *object)) continue;
      before->LeftLine = nullptr;
      blocked = true;
      break;
    }
    if (blocked) continue;
    object->LeftLine = left;

    CBandLine* right = nullptr;
    for (CBandLine* line : VerticalLines) {
      if (line->Y1 <= object->Y1 + kReach && line->Y2 >= object->Y2 - kReach && line->X1 > object->X2 - kReach) {
        right = line;
        break;
      }
    }
    if (right == nullptr) continue;
    for (size_t j = i + 1; j < count; ++j) {
      CBandObject* after = Objects[j];
      if (after->X1 + kReach > right->X1) break;
      if (!BlocksFromBehind(*after) || !OverlapsVertically(*after, *object)) continue;
      after->RightLine = nullptr;
      blocked = true;
      break;
    }
    if (!blocked) object->RightLine = right;
  }
}

void CBand::AssociateTopAndBottomLines() {
  const size_t count = Objects.size();
  for (size_t i = 0; i < count; ++i) {
    CBandObject* object = Objects[i];
    if (!TakesPart(*object)) continue;
    object->TopLine = nullptr;
    object->BottomLine = nullptr;
    // The span a rule must keep free: between the object's side rules, or
    // across the object and the rule together.
    auto spanLeft = [object](const CBandLine* rule) {
      return object->LeftLine != nullptr ? object->LeftLine->X1 : std::min(object->X1, rule->X1);
    };
    auto spanRight = [object](const CBandLine* rule) {
      return object->RightLine != nullptr ? object->RightLine->X1 : std::max(object->X2, rule->X2);
    };

    CBandLine* top = nullptr;
    for (CBandLine* line : HorizontalLines) {
      if (line->X1 < object->X2 && line->X2 > object->X1 && line->Y1 < object->Y1 + kReach) top = line;
    }
    if (top != nullptr) {
      const std::int32_t left = spanLeft(top);
      const std::int32_t right = spanRight(top);
      bool blocked = false;
      for (size_t j = i; j-- > 0;) {
        CBandObject* before = Objects[j];
        if (before->Y2 - kReach < top->Y1) break;
        if (!TakesPart(*before) || !OverlapsSpan(*before, left, right)) continue;
        before->TopLine = nullptr;
        blocked = true;
        break;
      }
      if (!blocked) object->TopLine = top;
    }

    CBandLine* bottom = nullptr;
    for (CBandLine* line : HorizontalLines) {
      if (line->X1 < object->X2 && line->X2 > object->X1 && line->Y1 >= object->Y2 - kReach) {
        bottom = line;
        break;
      }
    }
    if (bottom == nullptr) continue;
    const std::int32_t left = spanLeft(bottom);
    const std::int32_t right = spanRight(bottom);
    bool blocked = false;
    for (size_t j = i + 1; j < count; ++j) {
      CBandObject* after = Objects[j];
      if (after->Y1 + kReach > bottom->Y1) break;
      if (!BlocksFromBehind(*after) || !OverlapsSpan(*after, left, right)) continue;
      after->BottomLine = nullptr;
      blocked = true;
      break;
    }
    if (!blocked) object->BottomLine = bottom;
  }
}
