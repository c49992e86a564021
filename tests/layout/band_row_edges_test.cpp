// Row edges from the band's rules, the spaces around the rows' contents and
// the blank rows that wide spaces become. Objects are 200 wide at the left,
// rules 800 wide; every expected strip is worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "row_grid_fixture.h"

namespace {

using layouttest::Box;
using layouttest::CRowGridTest;
using layouttest::Strips;

// Row-grid fixture alias. EmptyBand, AddText, AddRule, Rows and Item come from CRowGridTest.
class BandRowEdgesTest : public CRowGridTest {};

// Each strip is a row's top and bottom. The two booleans mark a top or bottom lying on a rule, as
// the first case's {0,60,false,true} and {60,134,true,false} show. ObjectRows gives each object's
// FirstRow.
struct EdgeCase {
  const char* Case;
  std::vector<Box> Objects;
  std::vector<std::int32_t> Rules;
  std::int32_t Height;
  Strips Expected;
  std::vector<std::int32_t> ObjectRows;  // first row of each object
};

// Every object is a 200-wide box at x 0, so only the vertical positions vary.
Box At(std::int32_t y1, std::int32_t y2) { return {0, y1, 200, y2}; }

TEST_F(BandRowEdgesTest, RulesBecomeRowEdgesOrRowsOfTheirOwn) {
  // Where nothing holds an edge, it falls midway through the space between contents. For content
  // ending at 104 with the next starting at 150, the edge is (104 + 150) / 2 = 127. A rule 60
  // above a first row that begins 100 down opens a blank row, while one 40 above is ignored. A
  // rule 56 below the last content closes a row, while one 46 below does not.
  const EdgeCase cases[] = {
      {"a rule where one row ends and the next begins flags both",
       {At(10, 60), At(60, 124)},
       {60},
       134,
       {{0, 60, false, true}, {60, 134, true, false}},
       {1, 2}},
      {"a rule at the first row's top holds it there", {At(10, 74)}, {10}, 84, {{10, 84, true, false}}, {1}},
      {"a rule in a gap of 20 becomes the edge of both rows",
       {At(10, 74), At(94, 158)},
       {84},
       168,
       {{0, 84, false, true}, {84, 168, true, false}},
       {1, 2}},
      {"a rule above a first row beginning 40 down becomes its top",
       {At(40, 104), At(150, 214)},
       {5},
       224,
       {{5, 127, true, false}, {127, 224}},
       {1, 2}},
      {"a rule 20 below a first row's top becomes its top; the 60 above become a blank row",
       {At(40, 104), At(150, 214)},
       {60},
       224,
       {{0, 60}, {60, 127, true, false}, {127, 224}},
       {2, 3}},
      {"a rule 60 above a first row beginning 100 down opens a blank first row",
       {At(100, 164), At(200, 264)},
       {40},
       274,
       {{0, 40}, {40, 100, true, false}, {100, 182}, {182, 274}},
       {3, 4}},
      {"a rule 40 above a first row beginning 100 down is ignored",
       {At(100, 164), At(200, 264)},
       {60},
       274,
       {{0, 100}, {100, 182}, {182, 274}},
       {2, 3}},
      {"a rule 56 below the last row closes a row of its own",
       {At(10, 74)},
       {130},
       140,
       {{0, 74}, {74, 130, false, true}},
       {1}},
      {"a rule 46 below the last row is ignored", {At(10, 74)}, {120}, 140, {{0, 76}, {76, 140}}, {1}},
      {"a rule 55 above the next row opens a blank row; the row above ends at it",
       {At(10, 74), At(300, 364)},
       {245},
       374,
       {{0, 245, false, true}, {245, 300, true, false}, {300, 374}},
       {1, 3}},
      {"a rule 20 above the next row closes a blank row below the previous one",
       {At(10, 74), At(300, 364)},
       {280},
       374,
       {{0, 74}, {74, 280, false, true}, {280, 374}},
       {1, 3}},
  };
  for (const EdgeCase& c : cases) {
    CBand* band = EmptyBand("detail", c.Height);
    std::vector<CBandObject*> objects;
    for (const Box& box : c.Objects) objects.push_back(AddText(band, box));
    for (std::int32_t y : c.Rules) AddRule(band, y);
    // BuildRows fills the band's rows and each object's FirstRow. Both are checked per case.
    band->BuildRows();
    EXPECT_EQ(Rows(band), c.Expected) << c.Case;
    std::vector<std::int32_t> firstRows;
    for (const CBandObject* object : objects) firstRows.push_back(object->FirstRow);
    EXPECT_EQ(firstRows, c.ObjectRows) << c.Case;
  }
}

TEST_F(BandRowEdgesTest, AnObjectAcrossTheSpaceKeepsARuleFromOpeningARow) {
  // A at 10..74, B at 300..364 and a rule at 245, 55 above B; a third object
  // at 200..290 reaches more than 20 below the rule and ends more than 20
  // above B. Shown or not, an object that shows something keeps the rule
  // from opening a row; a blank one never does.
  struct {
    const char* Case;
    bool Visible;
    bool Empty;
    Strips Expected;
  } cases[] = {
      {"a hidden object", false, false, {{0, 76}, {76, 300}, {300, 374}}},
      {"a hidden blank object", false, true, {{0, 245, false, true}, {245, 300, true, false}, {300, 374}}},
      // Shown, it takes a row of its own (200..290) before the rule comes.
      {"a shown object", true, false, {{0, 76}, {76, 200}, {200, 295}, {295, 374}}},
      {"a shown blank object",
       true,
       true,
       {{0, 76}, {76, 200}, {200, 245, false, true}, {245, 300, true, false}, {300, 374}}},
  };
  for (const auto& c : cases) {
    CBand* band = EmptyBand("detail", 374);
    AddText(band, At(10, 74));
    AddText(band, At(300, 364));
    // The extra object sits at x 400..600, clear of A and B. The last two values set its
    // visibility and blankness per case.
    AddText(band, {400, 200, 600, 290, c.Visible, c.Empty});
    AddRule(band, 245);
    band->BuildRows();
    // For the shown object, the edge between its row and B's falls midway through 290..300, at
    // 295.
    EXPECT_EQ(Rows(band), c.Expected) << c.Case;
  }
}

TEST_F(BandRowEdgesTest, SpacesAroundTheContentsAreKeptAndNeverNegative) {
  CBand* band = EmptyBand("detail", 250);
  AddText(band, At(10, 74));
  AddText(band, At(134, 198));
  band->BuildRows();
  // Spaces 10 | 60 | 60 | 52: the 60 below row 1 became a blank row and is
  // no longer row 1's.
  ASSERT_EQ(Rows(band).size(), 3u);
  // Item reads per-row values by row number and column name from the band's rows.
  EXPECT_EQ(Item(band, 1, "topspace"), 10);
  EXPECT_EQ(Item(band, 1, "bottomspace"), 0);
  EXPECT_EQ(Item(band, 2, "topspace"), 0);
  EXPECT_EQ(Item(band, 2, "bottomspace"), 0);
  EXPECT_EQ(Item(band, 3, "topspace"), 60);
  EXPECT_EQ(Item(band, 3, "bottomspace"), 52);

  // Overlapping contents (10..74 and 60..124) give spaces of 0, not -14.
  band = EmptyBand("detail", 134);
  AddText(band, At(10, 74));
  AddText(band, At(60, 124));
  band->BuildRows();
  // The edge falls at 67, midway through the overlap 60..74.
  EXPECT_EQ(Rows(band), (Strips{{0, 67}, {67, 134}}));
  EXPECT_EQ(Item(band, 1, "bottomspace"), 0);
  EXPECT_EQ(Item(band, 2, "topspace"), 0);
}

TEST_F(BandRowEdgesTest, WideSpacesBecomeBlankRows) {
  // A 100 gap becomes a blank row from 76 to 174, with row 1 keeping 2 below its content. A 59 gap
  // does not, and its edge is (74 + 133) / 2 = 103, rounded down. Between two rules 29 apart, no
  // row claims the space 74..103.
  const EdgeCase cases[] = {
      {"100 below a row's content", {At(10, 74), At(174, 238)}, {}, 248, {{0, 76}, {76, 174}, {174, 248}}, {1, 3}},
      {"59 below a row's content", {At(10, 74), At(133, 197)}, {}, 207, {{0, 103}, {103, 207}}, {1, 2}},
      {"40 between two ruled rows",
       {At(10, 74), At(114, 178)},
       {74, 114},
       188,
       {{0, 74, false, true}, {74, 114}, {114, 188, true, false}},
       {1, 3}},
      {"29 between two ruled rows: no blank row, the rules hold the edges",
       {At(10, 74), At(103, 167)},
       {74, 103},
       177,
       {{0, 74, false, true}, {103, 177, true, false}},
       {1, 2}},
      {"a row ending on a rule: the blank row starts at it",
       {At(10, 74), At(200, 264)},
       {74},
       274,
       {{0, 74, false, true}, {74, 200}, {200, 274}},
       {1, 3}},
      {"a row beginning on a rule keeps below its content the 20 above it",
       {At(40, 104), At(300, 364)},
       {20},
       374,
       {{20, 114, true, false}, {114, 300}, {300, 374}},
       {1, 3}},
      {"a row takes half the 60 above it as padding; the row above gives it up",
       {At(10, 74), At(134, 198), At(298, 362)},
       {},
       372,
       {{0, 104}, {104, 213}, {213, 298}, {298, 372}},
       {1, 2, 4}},
      {"a row with more than 60 above it: the blank row starts at its content",
       {At(10, 74), At(174, 238), At(338, 402)},
       {},
       412,
       {{0, 76}, {76, 174}, {174, 238}, {238, 338}, {338, 412}},
       {1, 3, 5}},
  };
  // Run exactly as the rule cases are, checking the strips and the objects' first rows.
  for (const EdgeCase& c : cases) {
    CBand* band = EmptyBand("detail", c.Height);
    std::vector<CBandObject*> objects;
    for (const Box& box : c.Objects) objects.push_back(AddText(band, box));
    for (std::int32_t y : c.Rules) AddRule(band, y);
    band->BuildRows();
    EXPECT_EQ(Rows(band), c.Expected) << c.Case;
    std::vector<std::int32_t> firstRows;
    for (const CBandObject* object : objects) firstRows.push_back(object->FirstRow);
    EXPECT_EQ(firstRows, c.ObjectRows) << c.Case;
  }
}

TEST_F(BandRowEdgesTest, AnAutoSizeBandGetsNoBlankRowAtItsBottom) {
  // A bordered object at 10..74 whose text ends at 30, between rules at 5
  // and 40 (its top and bottom lines): its row ends on the rule at 40,
  // 34 above the band's bottom.
  for (bool autoSize : {false, true}) {
    CBand* band = EmptyBand("detail", 74);
    band->AutoSize = autoSize;
    CBandObject* object = AddText(band, At(10, 74));
    object->Border = 5;
    object->AutoSize = true;
    object->TextHeight = 20;
    // The rules are local objects that reach the band only through the object's TopLine and
    // BottomLine, not through AddHorizontalLine. They must outlive the BuildRows call.
    CBandLine top(Context.get());
    top.SetGeometry(0, 5, 200, 5, "", "", "", "");
    CBandLine bottom(Context.get());
    bottom.SetGeometry(0, 40, 200, 40, "", "", "", "");
    object->TopLine = &top;
    object->BottomLine = &bottom;
    band->BuildRows();
    // The band keeps its height of 74 either way. Only the strip from 40 to 74 differs between the
    // two runs.
    EXPECT_EQ(band->Height, 74) << autoSize;
    if (autoSize) {
      EXPECT_EQ(Rows(band), (Strips{{5, 40, true, true}}));
    } else {
      EXPECT_EQ(Rows(band), (Strips{{5, 40, true, true}, {40, 74}}));
    }
  }
}

}  // namespace
