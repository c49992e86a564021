// Line segments mapped onto the band's rows and the grid's columns: the
// side of the cells each rule borders, and the thin bands that hold only a
// rule and take no row. Grid columns are 100 wide: 1 is 0..100 ... 4 is
// 300..400.
#include <gtest/gtest.h>

#include <string>

#include "context/datastore_items.h"
#include "row_grid_fixture.h"

namespace {

using layouttest::CRowGridTest;
using layouttest::RowSpans;

class BandLineCellsTest : public CRowGridTest {
 protected:
  // A band holding one object (so that it is not a lines-only band) whose
  // rows are set by hand.
  CBand* BandWithRows(const RowSpans& strips) {
    CBand* band = EmptyBand("detail", 300);
    SetColumns({0, 100, 200, 300, 400});
    AddText(band, {0, 10, 100, 74});
    SetRows(band, strips);
    return band;
  }
};

TEST_F(BandLineCellsTest, AHorizontalRuleBordersTheRowEdgeNearestToIt) {
  const RowSpans contiguous = {{0, 100}, {100, 200}, {200, 300}};
  const RowSpans gapped = {{0, 100}, {140, 200}, {260, 300}};
  struct {
    const char* Case;
    const RowSpans* Strips;
    std::int32_t Y;
    std::int32_t Row;
    std::int32_t Side;  // 1 top, 2 bottom
  } cases[] = {
      {"on a bottom edge", &contiguous, 100, 1, 2},
      {"on the first top edge", &contiguous, 0, 1, 1},
      {"10 below a bottom edge", &contiguous, 210, 2, 2},
      // 50 above the bottom, 50 below the top: within 20 of as near.
      {"inside a row, half way", &contiguous, 150, 2, 2},
      {"inside a row, nearer its top", &contiguous, 135, 2, 1},
      {"20 below a bottom edge in a gap", &gapped, 120, 1, 2},
      {"25 below a top edge, no bottom edge near", &gapped, 165, 2, 1},
      {"in a gap far from both edges: the next row's top", &gapped, 230, 3, 1},
      {"below every row: the last row's bottom", &gapped, 400, 3, 2},
  };
  for (const auto& c : cases) {
    CBand* band = BandWithRows(*c.Strips);
    CBandLine* rule = AddRule(band, c.Y, 100, 300);
    band->MapLinesToCells();
    EXPECT_EQ(rule->FirstRow, c.Row) << c.Case;
    EXPECT_EQ(rule->LastRow, c.Row) << c.Case;
    EXPECT_EQ(rule->HorizontalSide, c.Side) << c.Case;
    // Its ends, 5 in from the column edges, give columns 2 and 3.
    EXPECT_EQ(rule->FirstColumn, 2) << c.Case;
    EXPECT_EQ(rule->LastColumn, 3) << c.Case;
  }
}

TEST_F(BandLineCellsTest, AVerticalRuleBordersTheColumnEdgeItStandsOn) {
  struct {
    std::int32_t X;
    std::int32_t Column;
    std::int32_t Side;  // 1 left, 2 right
  } cases[] = {
      {200, 2, 2},  // a right edge comes before a left edge
      {0, 1, 1},    // the first left edge
      {400, 4, 2},  // the last right edge
      {215, 2, 2},  // within the tolerance of a right edge
      {-20, 1, 1},  // within the tolerance of a left edge only
      {150, 0, 0},  // 50 from every edge: not mapped
      {430, 0, 0},  // 30 beyond the last edge: not within the tolerance
  };
  for (const auto& c : cases) {
    CBand* band = BandWithRows({{0, 100}, {100, 200}, {200, 300}});
    CBandLine* rule = AddVerticalRule(band, c.X, 100, 300);
    band->MapLinesToCells();
    EXPECT_EQ(rule->FirstColumn, c.Column) << c.X;
    EXPECT_EQ(rule->LastColumn, c.Column) << c.X;
    EXPECT_EQ(rule->VerticalSide, c.Side) << c.X;
    EXPECT_EQ(rule->FirstRow, 2) << c.X;
    EXPECT_EQ(rule->LastRow, 3) << c.X;
  }
}

TEST_F(BandLineCellsTest, AVerticalRuleRunsAlongTheRowsItsEndsFallInto) {
  CBand* band = BandWithRows({{0, 100}, {100, 200}, {200, 300}});
  CBandLine* rule = AddVerticalRule(band, 100, 10, 190);
  band->MapLinesToCells();
  EXPECT_EQ(rule->FirstRow, 1);
  EXPECT_EQ(rule->LastRow, 2);
}

TEST_F(BandLineCellsTest, CopiesOfANeighboursRulesAreNotMapped) {
  CBand* band = BandWithRows({{0, 100}, {100, 200}, {200, 300}});
  CBandLine* copy = AddRule(band, 100);
  copy->IsCopy = true;
  CBandLine* verticalCopy = AddVerticalRule(band, 200, 0, 300);
  verticalCopy->IsCopy = true;
  band->MapLinesToCells();
  for (const CBandLine* line : {copy, verticalCopy}) {
    EXPECT_EQ(line->HorizontalSide + line->VerticalSide, 0);
    EXPECT_EQ(line->FirstColumn, 0);
    EXPECT_EQ(line->FirstRow, 1);
  }
}

TEST_F(BandLineCellsTest, AThinBandHoldingOnlyARuleTakesNoRow) {
  // 24 high with one rule across the grid (and a copy of a neighbour's
  // rule): in the header the rule tops the instance's first sheet row,
  // elsewhere it underlines the sheet row above the instance.
  struct {
    const char* Name;
    std::int32_t Row;
    std::int32_t Side;
  } cases[] = {
      {"header", 1, 1}, {"header[1]", 1, 1}, {"summary", 0, 2}, {"trailer.1", 0, 2}, {"header.1", 0, 2},
  };
  for (const auto& c : cases) {
    CBand* band = EmptyBand(c.Name, 24);
    SetColumns({0, 100, 200, 300, 400});
    CBandLine* rule = AddRule(band, 12, 0, 400);
    CBandLine* copy = AddRule(band, 0, 0, 400);
    copy->IsCopy = true;
    band->BuildRows();
    EXPECT_EQ(DsRowCount(band->RowStore), 0) << c.Name;
    for (const CBandLine* line : {rule, copy}) {
      EXPECT_EQ(line->FirstRow, c.Row) << c.Name;
      EXPECT_EQ(line->LastRow, c.Row) << c.Name;
      EXPECT_EQ(line->HorizontalSide, c.Side) << c.Name;
      EXPECT_EQ(line->FirstColumn, 1) << c.Name;
      EXPECT_EQ(line->LastColumn, 4) << c.Name;
    }
  }
}

TEST_F(BandLineCellsTest, OnlyALowBandOfRulesAloneGivesUpItsRow) {
  struct {
    const char* Case;
    std::int32_t Height;
    bool Rule;
    bool Object;
    bool Vertical;
    long Rows;
  } cases[] = {
      {"20 high, nothing in it", 20, false, false, false, 0},
      {"30 high with a rule", 30, true, false, false, 0},
      {"31 high with a rule", 31, true, false, false, 1},
      {"24 high with a rule and an object", 24, true, true, false, 1},
      {"24 high with a rule and a vertical rule", 24, true, false, true, 1},
  };
  for (const auto& c : cases) {
    CBand* band = EmptyBand("summary", c.Height);
    SetColumns({0, 100, 200, 300, 400});
    if (c.Rule) AddRule(band, 12, 0, 400);
    if (c.Object) AddText(band, {0, 2, 100, 22});
    if (c.Vertical) AddVerticalRule(band, 200, 0, 24);
    band->BuildRows();
    EXPECT_EQ(DsRowCount(band->RowStore), c.Rows) << c.Case;
  }
}

TEST_F(BandLineCellsTest, TheRuleOfA31HighBandBordersItsOwnRow) {
  CBand* band = EmptyBand("summary", 31);
  SetColumns({0, 100, 200, 300, 400});
  CBandLine* rule = AddRule(band, 12, 0, 400);
  band->BuildRows();
  // The band's one row is 0..31: the rule lies 19 above its bottom.
  EXPECT_EQ(rule->FirstRow, 1);
  EXPECT_EQ(rule->HorizontalSide, 2);
}

}  // namespace
