// Column spans of objects that share rows and columns: cut back where a box
// reaches only a little into another object's column, fitted to the text
// where the alignment allows, flagged where they still overlap. Grid
// columns are 100 wide: 1 is 0..100, 2 is 100..200, ... 5 is 400..500.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "row_grid_fixture.h"

namespace {

using layouttest::Box;
using layouttest::CRowGridTest;

using Span = std::pair<std::int32_t, std::int32_t>;

class BandColumnSpansTest : public CRowGridTest {
 protected:
  CBand* GridBand() {
    CBand* band = EmptyBand("detail", 100);
    SetColumns({0, 100, 200, 300, 400, 500});
    return band;
  }

  // An object in row 1 over the columns first..last; a text width of 0
  // lets its text fill its box.
  CBandObject* Add(CBand* band, std::int32_t x1, std::int32_t x2, std::int32_t first, std::int32_t last,
                   std::int32_t alignment = 0, std::int32_t textWidth = 0) {
    CBandObject* object = AddText(band, {x1, 10, x2, 74});
    object->FirstColumn = first;
    object->LastColumn = last;
    object->Alignment = alignment;
    object->HAlign = alignment == 1 ? 3 : alignment == 2 ? 2 : 1;
    object->TextWidth = textWidth;
    return object;
  }

  static Span Columns(const CBandObject* object) { return {object->FirstColumn, object->LastColumn}; }
};

TEST_F(BandColumnSpansTest, ASpanReachingALittleIntoTheNextObjectsColumnEndsBeforeIt) {
  // A label over columns 2 to 4 and a field in column 4, in the same row.
  struct {
    const char* Case;
    std::int32_t LabelRight;
    std::int32_t LabelTextWidth;
    Span Label;
    bool Flagged;
  } cases[] = {
      {"the box ends 60 into column 4", 360, 0, {2, 3}, false},
      {"the box ends 160 into column 4, its text 40 before it", 460, 150, {2, 3}, false},
      {"box and text reach 110 into column 4", 460, 300, {2, 4}, true},
  };
  for (const auto& c : cases) {
    CBand* band = GridBand();
    CBandObject* label = Add(band, 110, c.LabelRight, 2, 4, 0, c.LabelTextWidth);
    CBandObject* field = Add(band, 300, 390, 4, 4);
    band->NarrowOverlappingSpans();
    EXPECT_EQ(Columns(label), c.Label) << c.Case;
    EXPECT_EQ(Columns(field), Span(4, 4)) << c.Case;
    EXPECT_EQ(label->OverlapsNeighbour, c.Flagged) << c.Case;
    EXPECT_EQ(field->OverlapsNeighbour, c.Flagged) << c.Case;
  }
}

TEST_F(BandColumnSpansTest, ASpanBeginningALittleBeforeAnEarlierObjectsColumnEndStartsAfterIt) {
  // An object over columns 3 to 5 beside an earlier one in column 3 alone.
  struct {
    const char* Case;
    std::int32_t Left;
    Span Wide;
    bool Flagged;
  } cases[] = {
      {"it begins 80 before column 3 ends", 220, {4, 5}, false},
      {"it begins 100 before column 3 ends", 200, {3, 5}, true},
  };
  for (const auto& c : cases) {
    CBand* band = GridBand();
    CBandObject* narrow = Add(band, 210, 290, 3, 3);
    CBandObject* wide = Add(band, c.Left, 490, 3, 5);
    band->NarrowOverlappingSpans();
    EXPECT_EQ(Columns(wide), c.Wide) << c.Case;
    EXPECT_EQ(Columns(narrow), Span(3, 3)) << c.Case;
    EXPECT_EQ(wide->OverlapsNeighbour, c.Flagged) << c.Case;
    EXPECT_EQ(narrow->OverlapsNeighbour, c.Flagged) << c.Case;
  }
}

TEST_F(BandColumnSpansTest, ObjectsReachingWellIntoEachOtherKeepTheirSpansAndAreFlagged) {
  CBand* band = GridBand();
  CBandObject* left = Add(band, 110, 390, 2, 4);
  CBandObject* right = Add(band, 210, 490, 3, 5);
  band->NarrowOverlappingSpans();
  EXPECT_EQ(Columns(left), Span(2, 4));
  EXPECT_EQ(Columns(right), Span(3, 5));
  EXPECT_TRUE(left->OverlapsNeighbour);
  EXPECT_TRUE(right->OverlapsNeighbour);
}

TEST_F(BandColumnSpansTest, SpansAreFittedToTheirTextsWhereTheAlignmentAllows) {
  // An earlier object over columns 2 to 4 (110..390) and a later one over 3
  // to 5 (210..490) whose texts reach into each other's columns: the earlier
  // one flags the pair when it looks forward; the later one, looking back,
  // fits the spans to the texts.
  struct {
    const char* Case;
    std::int32_t EarlierAlignment;
    std::int32_t EarlierTextWidth;
    std::int32_t LaterAlignment;
    std::int32_t LaterTextWidth;
    Span Earlier;
    Span Later;
  } cases[] = {
      // The left-aligned text ends at 260, in column 3: cut back to 2.
      {"left-aligned earlier text", 0, 150, 0, 0, {2, 2}, {3, 5}},
      // The right-aligned text starts at 340, in column 4; the earlier
      // object then ends before it.
      {"right-aligned later text", 0, 0, 1, 150, {2, 3}, {4, 5}},
      // Centred texts at 200..300 and 300..400.
      {"centred texts", 2, 100, 2, 100, {3, 3}, {4, 4}},
  };
  for (const auto& c : cases) {
    CBand* band = GridBand();
    CBandObject* earlier = Add(band, 110, 390, 2, 4, c.EarlierAlignment, c.EarlierTextWidth);
    CBandObject* later = Add(band, 210, 490, 3, 5, c.LaterAlignment, c.LaterTextWidth);
    band->NarrowOverlappingSpans();
    EXPECT_EQ(Columns(earlier), c.Earlier) << c.Case;
    EXPECT_EQ(Columns(later), c.Later) << c.Case;
    EXPECT_TRUE(earlier->OverlapsNeighbour) << c.Case;
    EXPECT_TRUE(later->OverlapsNeighbour) << c.Case;
  }
}

TEST_F(BandColumnSpansTest, BlankObjectsCountOnlyAgainstBorderedOnes) {
  // The label over columns 2 to 4 ends 90 into column 4, where a blank
  // object stands; a blank label is considered only when it has a border.
  struct {
    const char* Case;
    bool LabelBlank;
    std::int32_t LabelBorder;
    bool FieldBlank;
    Span Label;
  } cases[] = {
      {"blank field, unbordered label", false, 0, true, {2, 4}},
      {"blank field, boxed label", false, 2, true, {2, 3}},
      {"blank unbordered label", true, 0, false, {2, 4}},
      {"blank boxed label", true, 2, false, {2, 3}},
  };
  for (const auto& c : cases) {
    CBand* band = GridBand();
    CBandObject* label = Add(band, 110, 390, 2, 4);
    label->IsEmpty = c.LabelBlank;
    label->Border = c.LabelBorder;
    CBandObject* field = Add(band, 300, 390, 4, 4);
    field->IsEmpty = c.FieldBlank;
    band->NarrowOverlappingSpans();
    EXPECT_EQ(Columns(label), c.Label) << c.Case;
  }
}

TEST_F(BandColumnSpansTest, ReportsPlaceholdersAndHiddenObjectsAreLeftAlone) {
  struct {
    const char* Case;
    const char* LabelType;
    bool LabelVisible;
    const char* FieldType;
  } cases[] = {
      {"nested report", "report", true, "text"},
      {"placeholder", "tempobj", true, "text"},
      {"hidden", "text", false, "text"},
      {"beside a nested report", "text", true, "report"},
      {"beside a placeholder", "text", true, "tempobj"},
  };
  for (const auto& c : cases) {
    CBand* band = GridBand();
    CBandObject* label = Add(band, 110, 360, 2, 4);
    label->Type = c.LabelType;
    label->VisibleInRow = c.LabelVisible;
    CBandObject* field = Add(band, 300, 390, 4, 4);
    field->Type = c.FieldType;
    band->NarrowOverlappingSpans();
    EXPECT_EQ(Columns(label), Span(2, 4)) << c.Case;
    EXPECT_FALSE(label->OverlapsNeighbour) << c.Case;
  }
}

TEST_F(BandColumnSpansTest, ObjectsInOneColumnAreNotComparedWithEachOther) {
  CBand* band = GridBand();
  CBandObject* first = Add(band, 110, 190, 2, 2);
  CBandObject* second = Add(band, 120, 180, 2, 2);
  band->NarrowOverlappingSpans();
  EXPECT_EQ(Columns(first), Span(2, 2));
  EXPECT_EQ(Columns(second), Span(2, 2));
  EXPECT_FALSE(first->OverlapsNeighbour);
  EXPECT_FALSE(second->OverlapsNeighbour);
}

TEST_F(BandColumnSpansTest, ObjectsInOtherRowsDoNotMeet) {
  CBand* band = GridBand();
  CBandObject* label = Add(band, 110, 360, 2, 4);
  CBandObject* field = Add(band, 300, 390, 4, 4);
  field->FirstRow = field->LastRow = 2;
  band->NarrowOverlappingSpans();
  EXPECT_EQ(Columns(label), Span(2, 4));
}

TEST_F(BandColumnSpansTest, ACutNeverLeavesASpanWithoutAColumn) {
  // Both start in column 2; the first one's text is 5 wide and ends 15
  // into column 2. Cutting it before the other's first column would leave
  // it no column: they overlap instead.
  CBand* band = GridBand();
  CBandObject* first = Add(band, 110, 290, 2, 3, 0, 5);
  CBandObject* second = Add(band, 150, 390, 2, 4, 2);
  band->NarrowOverlappingSpans();
  EXPECT_EQ(Columns(first), Span(2, 2));
  EXPECT_EQ(Columns(second), Span(2, 4));
  EXPECT_TRUE(first->OverlapsNeighbour);
  EXPECT_TRUE(second->OverlapsNeighbour);
}

TEST_F(BandColumnSpansTest, RowBuildingNarrowsTheSpans) {
  CBand* band = GridBand();
  CBandObject* label = Add(band, 110, 360, 2, 4);
  CBandObject* field = Add(band, 300, 390, 4, 4);
  band->BuildRows();
  EXPECT_EQ(label->FirstRow, 1);
  EXPECT_EQ(field->FirstRow, 1);
  EXPECT_EQ(Columns(label), Span(2, 3));
}

}  // namespace
