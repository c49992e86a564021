// Row edges that follow the band's drawing: horizontal rules become row
// edges (or blank rows of their own), and wide empty spaces become blank
// spacer rows while narrow ones are shared by the rows beside them.
#include <algorithm>
#include <vector>

#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/band_row_store.h"

namespace {

// A rule this close to a row edge, or in a gap this narrow, is that edge.
constexpr std::int32_t kNearRule = 30;
constexpr std::int32_t kNarrowGap = 60;
// A rule at least this far from the rows' drawing opens a blank row; a
// little nearer when the drawing on the other side is ruled too.
constexpr std::int32_t kRuleRowHeight = 50;
constexpr std::int32_t kRuledRuleRowHeight = 30;
// Spaces from this height on become blank rows; between two ruled rows
// from the lower one.
constexpr std::int32_t kSpacerHeight = 60;
constexpr std::int32_t kRuledSpacerHeight = 30;

// Where a row's drawing begins: its rule, or its content.
std::int32_t DrawingTop(const CBandRowStore& store, long row) {
  return store.HasRule(row, "TopLine") ? store.Get(row, "y1") : store.Get(row, "textrect_y1");
}

std::int32_t DrawingBottom(const CBandRowStore& store, long row) {
  return store.HasRule(row, "BottomLine") ? store.Get(row, "y2") : store.Get(row, "textrect_y2");
}

// A new row after `row` (appended after the last one).
long InsertAfter(CBandRowStore& store, long row) { return store.Insert(row >= store.Count() ? 0 : row + 1); }

// A row that holds nothing but a rule: its content is its strip.
void SetRuleRow(CBandRowStore& store, long row, std::int32_t y1, std::int32_t y2, const char* rule) {
  store.Set(row, "y1", y1);
  store.Set(row, "y2", y2);
  store.SetRule(row, rule);
  store.Set(row, "textrect_y1", y1);
  store.Set(row, "textrect_y2", y2);
}

void SetBlankRow(CBandRowStore& store, long row, std::int32_t y1, std::int32_t y2) {
  store.Set(row, "y1", y1);
  store.Set(row, "y2", y2);
}

// A rule in a narrow gap between two rows (or between the band's top and
// the first row) becomes the edge of both, when neither is ruled there.
bool JoinNarrowGap(CBandRowStore& store, std::int32_t y) {
  for (long row = store.Count(); row >= 1; --row) {
    const std::int32_t aboveBottom = row > 1 ? store.Get(row - 1, "y2") : 0;
    const bool aboveRuled = row > 1 && store.HasRule(row - 1, "BottomLine");
    const std::int32_t top = store.Get(row, "y1");
    if (y <= aboveBottom - kNearRule || top + kNearRule <= y) continue;
    if (store.HasRule(row, "TopLine") || aboveRuled) continue;
    if (top - aboveBottom >= kNarrowGap) continue;
    store.Set(row, "y1", y);
    store.SetRule(row, "TopLine");
    if (row > 1) {
      store.Set(row - 1, "y2", y);
      store.SetRule(row - 1, "BottomLine");
    }
    return true;
  }
  return false;
}

// Whether an object that shows something (visible in this row or not)
// stands across the space from upper to lower, so that the space cannot
// become a row of its own.
bool ObjectStandsAcross(const std::vector<CBandObject*>& objects, std::int32_t upper, std::int32_t lower,
                        std::int32_t tolerance) {
  return std::any_of(objects.begin(), objects.end(), [&](const CBandObject* object) {
    return !object->IsEmpty && object->Y2 > upper + tolerance && object->Y1 < lower - tolerance;
  });
}

}  // namespace

bool CBand::PlaceRulesOnRowEdges() {
  CBandRowStore store(RowStore);
  bool inserted = false;
  for (const CBandLine* line : HorizontalLines) {
    const long rows = store.Count();
    if (rows == 0) break;
    const std::int32_t y = line->Y1;

    const long starting = store.Find(RowFilter("Y1=", y));
    const long ending = store.Find(RowFilter("Y2=", y));
    if (starting > 0) {
      store.SetRule(starting, "TopLine");
      if (ending > 0) store.SetRule(ending, "BottomLine");
      continue;
    }
    if (ending > 0) {
      store.SetRule(ending, "BottomLine");
      continue;
    }
    if (rows > 1 && JoinNarrowGap(store, y)) continue;

    const std::int32_t firstTop = store.Get(1, "y1");
    if (firstTop > y) {
      if (firstTop - y >= kRuleRowHeight) {
        SetRuleRow(store, store.Insert(1), y, firstTop, "TopLine");
        inserted = true;
      }
      continue;
    }
    const std::int32_t lastBottom = store.Get(rows, "y2");
    if (y > lastBottom) {
      if (y - lastBottom >= kRuleRowHeight) {
        SetRuleRow(store, store.Insert(0), lastBottom, y, "BottomLine");
        inserted = true;
      }
      continue;
    }

    // Among the rows: a blank row from the rule down to the next row's
    // drawing, or else from the previous row's drawing down to the rule.
    const long next = store.Find(RowFilter("Y1>", y));
    if (next > 0) {
      const std::int32_t v = DrawingTop(store, next);
      const bool room = v - y >= kRuleRowHeight || (v - y >= kRuledRuleRowHeight && store.HasRule(next, "TopLine"));
      if (room) {
        if (!ObjectStandsAcross(Objects, y, v, RowTolerance)) {
          if (next > 1) {
            store.Set(next - 1, "y2", y);
            store.SetRule(next - 1, "BottomLine");
          }
          SetRuleRow(store, store.Insert(next), y, v, "TopLine");
          inserted = true;
        }
        continue;
      }
    }
    const long previous = store.FindLast(RowFilter("Y2<", y));
    if (previous > 0) {
      const std::int32_t w = DrawingBottom(store, previous);
      const bool room =
          y - w >= kRuleRowHeight || (y - w >= kRuledRuleRowHeight && store.HasRule(previous, "BottomLine"));
      if (room && !ObjectStandsAcross(Objects, w, y, RowTolerance)) {
        SetRuleRow(store, InsertAfter(store, previous), w, y, "BottomLine");
        inserted = true;
      }
    }
  }
  return inserted;
}

void CBand::MeasureRowSpaces() {
  CBandRowStore store(RowStore);
  const long rows = store.Count();
  for (long row = 1; row <= rows; ++row) {
    const std::int32_t top = DrawingTop(store, row);
    const std::int32_t bottom = DrawingBottom(store, row);
    const std::int32_t above = row == 1 ? top : top - DrawingBottom(store, row - 1);
    const std::int32_t below = row < rows ? DrawingTop(store, row + 1) - bottom : Height - bottom;
    store.Set(row, "topspace", std::max(above, 0));
    store.Set(row, "bottomspace", std::max(below, 0));
  }
}

bool CBand::InsertSpacerRows() {
  CBandRowStore store(RowStore);
  bool inserted = false;
  for (long row = store.Count(); row >= 1; --row) {
    const std::int32_t above = store.Get(row, "topspace");
    const std::int32_t below = store.Get(row, "bottomspace");
    const bool last = row == store.Count();
    const std::int32_t nextTop = last ? Height : store.Get(row + 1, "y1");
    if (below >= kSpacerHeight) {
      std::int32_t start = 0;
      std::int32_t end = nextTop;
      if (store.HasRule(row, "BottomLine")) {
        start = store.Get(row, "y2");
        end = start + below;
      } else if (store.HasRule(row, "TopLine")) {
        // The content keeps below it the padding it has above it.
        start = store.Get(row, "textrect_y2") + store.Get(row, "textrect_y1") - store.Get(row, "y1");
      } else if (above <= kSpacerHeight) {
        // Half the space above becomes padding below; the row above gives
        // that half up.
        start = store.Get(row, "textrect_y2") + above / 2;
        if (row > 1) store.Set(row - 1, "bottomspace", store.Get(row - 1, "bottomspace") - above / 2);
      } else {
        start = store.Get(row, "textrect_y2");
      }
      store.Set(row, "bottomspace", 0);
      SetBlankRow(store, InsertAfter(store, row), start, end);
      inserted = true;
    } else if (!last && below >= kRuledSpacerHeight && store.HasRule(row, "BottomLine") &&
               store.HasRule(row + 1, "TopLine")) {
      // Two ruled boxes keep the gap between them.
      SetBlankRow(store, InsertAfter(store, row), store.Get(row, "y2"), store.Get(row + 1, "y1"));
      inserted = true;
    }
  }

  const std::int32_t above = store.Get(1, "topspace");
  if (above >= kSpacerHeight || (above >= kRuledSpacerHeight && store.HasRule(1, "TopLine"))) {
    const std::int32_t top = DrawingTop(store, 1);
    store.Set(1, "topspace", 0);
    SetBlankRow(store, store.Insert(1), 0, top);
    inserted = true;
  }
  if (!AutoSize) {
    const long rows = store.Count();
    const std::int32_t below = store.Get(rows, "bottomspace");
    if (below >= kSpacerHeight || (below >= kRuledSpacerHeight && store.HasRule(rows, "BottomLine"))) {
      const std::int32_t bottom = DrawingBottom(store, rows);
      store.Set(rows, "bottomspace", 0);
      SetBlankRow(store, store.Insert(0), bottom, Height);
      inserted = true;
    }
  }
  return inserted;
}
