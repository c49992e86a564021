// Placing objects on the closed grid: the columns they cover, boxes taking
// in a narrow neighbour, slide-up followers, sliding rules' anchors, the
// grid styles' boxes and placeholders, and header labels sharing their
// detail column's extent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "context/datastore_items.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout_passes.h"

namespace {

using layouttest::Band;
using layouttest::Bands;
using layouttest::CLayoutPassTest;
using layouttest::Column;
using layouttest::ColumnsOf;
using layouttest::FindObject;
using layouttest::Line;
using layouttest::PainterSource;
using layouttest::Text;

using ColumnPair = std::pair<std::int32_t, std::int32_t>;

// A box of an object made by hand.
struct Box {
  std::int32_t X1;
  std::int32_t Y1;
  std::int32_t X2;
  std::int32_t Y2;
  // Defaults to 2, the boxed look. Cases that write a fifth value of 0 make the object unboxed,
  // which changes the result in free-form style.
  std::int32_t Border = 2;
};

// Fixture that turns painter sources into layouts and hand-builds objects in a band, so single
// band passes such as LayoutObjects can be run directly.
class PlacementTest : public CLayoutPassTest {
 protected:
  // The summary band (it holds nothing of the DataWindow's) of a layout of
  // the given style whose grid has exactly these boundaries, closed.
  CBand* EmptyBandOnGrid(int processing, const std::vector<std::int32_t>& boundaries) {
    // The one detail column is there only so the source yields a layout. The summary band that is
    // returned holds none of its objects.
    CDwLayout* layout =
        AnalysedSource(PainterSource(processing, Bands(0, 76, 400), Column("detail", "a", 1, 0, 4, 300, 64)));
    // Analysis failure gives nullptr, which every caller asserts against before use.
    if (layout == nullptr) return nullptr;
    // Boundaries must be added before CloseColumns. The expected pairs count columns from 1
    // between consecutive boundaries.
    for (std::int32_t x : boundaries) layout->Grid->AddExactBoundary(x);
    layout->Grid->CloseColumns();
    return layout->GetBand("summary");
  }

  CBandObject* Add(CBand* band, const Box& box, const std::string& name) {
    // Built as a text with empty strings for SetBox's four trailing arguments. Layout and Band are
    // set before AddObject, so the object looks like one placed in this band.
    CBandObject* object = new CBandObject(Context.get());
    object->SetBox(box.X1, box.Y1, box.X2, box.Y2, "", "", "", "");
    object->Type = "text";
    object->Name = name;
    object->Border = box.Border;
    object->Layout = band->Layout;
    object->Band = band;
    band->AddObject(object);
    return object;
  }
};

// Expected is the (first, last) column pair that ColumnsOf reports for the subject after
// LayoutObjects.
struct WideningCase {
  const char* What;
  int Processing;
  std::vector<std::int32_t> Boundaries;
  Box Subject;
  std::vector<Box> Others;
  ColumnPair Expected;
};

TEST_F(PlacementTest, BoxesTakeInANeighbourColumnTheyNearlyFill) {
  // Each case gives the grid's boundaries, the subject's box and any other objects, and the
  // subject's first and last column. With boundaries {0,60,400,500}, column 1 is 0..60, column 2
  // is 60..400 and column 3 is 400..500. A subject starting 45 into column 1 takes it in, but not
  // if an object already sits there on the same rows. A subject 85 into the neighbour is not
  // widened. On the right, an overshoot of 10 stays put and 11 widens.
  const WideningCase cases[] = {
      // 15 left of column 2, 45 right of column 1's left edge.
      {"left, 45 into the neighbour", 0, {0, 60, 400, 500}, {45, 0, 390, 60}, {}, {1, 2}},
      {"left, neighbour taken by an object beside it",
       0,
       {0, 60, 400, 500},
       {45, 0, 390, 60},
       {{0, 0, 40, 60, 0}},
       {2, 2}},
      {"left, the object before it on other rows",
       0,
       {0, 60, 400, 500},
       {45, 0, 390, 60},
       {{0, 100, 40, 160, 0}},
       {1, 2}},
      {"left, 85 into the neighbour", 0, {0, 100, 400}, {85, 0, 390, 60}, {}, {2, 2}},
      // 15 beyond column 2, 45 short of column 3's right edge.
      {"right, 45 short of the neighbour's end", 0, {0, 100, 200, 260, 400}, {100, 0, 215, 60}, {}, {2, 3}},
      {"right, neighbour taken by an object after it",
       0,
       {0, 100, 200, 260, 400},
       {100, 0, 215, 60},
       {{230, 0, 390, 60, 0}},
       {2, 2}},
      {"right, 85 short of the neighbour's end", 0, {0, 100, 200, 300, 400}, {100, 0, 215, 60}, {}, {2, 2}},
      {"right, overshoot 10", 0, {0, 100, 200, 240}, {100, 0, 210, 60}, {}, {2, 2}},
      {"right, overshoot 11", 0, {0, 100, 200, 240}, {100, 0, 211, 60}, {}, {2, 3}},
      {"not boxed", 0, {0, 60, 400, 500}, {45, 0, 390, 60, 0}, {}, {2, 2}},
      {"not boxed, grid style", 1, {0, 60, 400, 500}, {45, 0, 390, 60, 0}, {}, {1, 2}},
      {"not boxed, crosstab style", 4, {0, 60, 400, 500}, {45, 0, 390, 60, 0}, {}, {1, 2}},
  };
  // Each case gets a freshly built band, so objects from one case never sit beside the next case's
  // subject.
  for (const WideningCase& c : cases) {
    CBand* band = EmptyBandOnGrid(c.Processing, c.Boundaries);
    ASSERT_NE(band, nullptr) << c.What;
    CBandObject* subject = Add(band, c.Subject, "subject");
    for (const Box& other : c.Others) Add(band, other, "other");
    band->LayoutObjects();
    // In free-form style (Processing 0), the subject with Border 0 is not widened. In the grid and
    // crosstab styles it still takes in column 1.
    EXPECT_EQ(ColumnsOf(subject), c.Expected) << c.What;
  }
}

TEST_F(PlacementTest, ObjectsBoxedByRulesTakeTheirRulesColumns) {
  // Columns are 0..100, 100..400 and 400..500, so the object's own box 150..300 lies in column 2
  // alone.
  CBand* band = EmptyBandOnGrid(0, {0, 100, 400, 500});
  ASSERT_NE(band, nullptr);
  CBandObject* object = Add(band, {150, 20, 300, 80, 0}, "t");
  // The vertical rules stand at x 100 and 500, and the horizontal ones run to x 500 at y 0 and
  // 100. Together they enclose the object.
  CBandLine* left = new CBandLine(Context.get());
  left->X1 = left->X2 = 100;
  left->Y2 = 100;
  CBandLine* right = new CBandLine(Context.get());
  right->X1 = right->X2 = 500;
  right->Y2 = 100;
  CBandLine* top = new CBandLine(Context.get());
  top->IsHorizontal = true;
  top->X2 = 500;
  CBandLine* bottom = new CBandLine(Context.get());
  bottom->IsHorizontal = true;
  bottom->X2 = 500;
  bottom->Y1 = bottom->Y2 = 100;
  band->AddVerticalLine(left);
  band->AddVerticalLine(right);
  band->AddHorizontalLine(top);
  band->AddHorizontalLine(bottom);
  object->LeftLine = left;
  object->RightLine = right;
  object->TopLine = top;
  object->BottomLine = bottom;
  // With all four rules assigned, the object spans the columns between its left and right rules, 2
  // and 3, rather than those of its own box.
  band->LayoutObjects();
  EXPECT_EQ(ColumnsOf(object), (ColumnPair{2, 3}));
  // Without its top rule it is placed by its own box.
  object->TopLine = nullptr;
  // Re-running LayoutObjects on the same band re-derives the columns, so dropping one rule is
  // enough to fall back to {2,2}.
  band->LayoutObjects();
  EXPECT_EQ(ColumnsOf(object), (ColumnPair{2, 2}));
}

TEST_F(PlacementTest, GridDetailIsOneRowAsHighAsTheBand) {
  struct Case {
    const char* Extra;
    int VAlign;
  };
  // A default detail band expects VAlign 1 on every object, while an autosize detail band expects
  // VAlign 0.
  const Case cases[] = {{"", 1}, {"height.autosize=yes", 0}};
  for (const Case& c : cases) {
    const std::string source =
        PainterSource(1, Band("header", 80) + Band("summary", 0) + Band("footer", 0) + Band("detail", 76, c.Extra),
                      Column("detail", "a", 1, 0, 4, 300, 64) + Column("detail", "b", 2, 300, 4, 300, 64));
    // Placed runs the whole placement on the parsed source, unlike the hand-driven passes in the
    // other tests.
    CDwLayout* layout = Placed(FromSource(source));
    ASSERT_NE(layout, nullptr);
    CBand* detail = layout->GetBand("detail");
    // However many objects it holds, a grid detail band gets exactly one row, spanning 0 to the
    // band height of 76.
    ASSERT_EQ(DsRowCount(detail->RowStore), 1);
    EXPECT_EQ(DsGetItemNumber(detail->RowStore, 1, "y1"), 0);
    EXPECT_EQ(DsGetItemNumber(detail->RowStore, 1, "y2"), 76);
    for (const CBandObject* object : detail->Objects) EXPECT_EQ(object->VAlign, c.VAlign) << c.Extra;
    // Column a covers x 0..300 and b covers 300..600, so each lands in a grid column of its own.
    EXPECT_EQ(ColumnsOf(FindObject(detail, "a")), (ColumnPair{1, 1}));
    EXPECT_EQ(ColumnsOf(FindObject(detail, "b")), (ColumnPair{2, 2}));
  }
}

// Follows means the follower is expected in the grower's SlideUpObjects and moved down by Growth.
// Otherwise it is expected to stay where it was put.
struct SlideCase {
  const char* What;
  Box Above;  // grows by Growth
  bool AboveAutoSize;
  std::int32_t Growth;
  Box Follower;
  bool SlideUp;
  bool Follows;
};

TEST_F(PlacementTest, SlideUpObjectsFollowWhatGrowsAboveThem) {
  // The grower's box ends at 70 and then grows to 110. A follower whose top is at 40, 30 above
  // that original bottom, still follows. One at 39 does not, nor does one beside the text at x
  // 450..600, one under a text without AutoSize, or one without SlideUp.
  const SlideCase cases[] = {
      {"below a grown text", {100, 10, 400, 70}, true, 40, {100, 90, 400, 150}, true, true},
      {"its top 30 above the text's bottom", {100, 10, 400, 70}, true, 40, {100, 40, 400, 100}, true, true},
      {"its top 31 above the text's bottom", {100, 10, 400, 70}, true, 40, {100, 39, 400, 99}, true, false},
      {"beside the text", {100, 10, 400, 70}, true, 40, {450, 90, 600, 150}, true, false},
      {"below a text that cannot grow", {100, 10, 400, 70}, false, 0, {100, 90, 400, 150}, true, false},
      {"not sliding", {100, 10, 400, 70}, true, 40, {100, 90, 400, 150}, false, false},
  };
  for (const SlideCase& c : cases) {
    CBand* band = EmptyBandOnGrid(0, {0, 500, 700});
    ASSERT_NE(band, nullptr) << c.What;
    CBandObject* above = Add(band, c.Above, "above");
    above->AutoSize = c.AboveAutoSize;
    // Growth goes straight onto Y2 after SetBox, standing in for text that grew while being laid
    // out.
    above->Y2 += c.Growth;
    CBandObject* follower = Add(band, c.Follower, "follower");
    follower->SlideUp = c.SlideUp;
    band->LayoutObjects();
    if (c.Follows) {
      ASSERT_EQ(above->SlideUpObjects.size(), 1u) << c.What;
      EXPECT_EQ(above->SlideUpObjects[0], follower) << c.What;
      // For the first case, the follower's top is 90 + 40 = 130 and its bottom 150 + 40 = 190.
      EXPECT_EQ(follower->Y1, c.Follower.Y1 + c.Growth) << c.What;
      EXPECT_EQ(follower->Y2, c.Follower.Y2 + c.Growth) << c.What;
    } else {
      EXPECT_TRUE(above->SlideUpObjects.empty()) << c.What;
      EXPECT_EQ(follower->Y1, c.Follower.Y1) << c.What;
    }
  }
}

TEST_F(PlacementTest, AWideFollowerFollowsEveryTextAboveIt) {
  // The left text ends at 110 after growing 40, and the right one ends at 80 after growing 10. The
  // follower spans both, from x 0 to 500.
  CBand* band = EmptyBandOnGrid(0, {0, 500, 700});
  ASSERT_NE(band, nullptr);
  CBandObject* left = Add(band, {0, 10, 200, 70}, "left");
  left->AutoSize = true;
  left->Y2 += 40;
  CBandObject* right = Add(band, {300, 10, 500, 70}, "right");
  right->AutoSize = true;
  right->Y2 += 10;
  CBandObject* follower = Add(band, {0, 90, 500, 150}, "follower");
  follower->SlideUp = true;
  band->LayoutObjects();
  // The nearer one first, then the one further left; the last sets it.
  EXPECT_EQ(right->SlideUpObjects, std::vector<CBandObject*>{follower});
  EXPECT_EQ(left->SlideUpObjects, std::vector<CBandObject*>{follower});
  // 130 is 90 plus the left text's 40. The right text's 10 alone would give 100.
  EXPECT_EQ(follower->Y1, 130);
}

TEST_F(PlacementTest, AFollowerUnderOneTextsWidthFollowsItAlone) {
  // Both texts span the follower's x 20..490. The one named nearer ends at 75, below first's 70,
  // so it is the closer text above the follower's top at 100.
  CBand* band = EmptyBandOnGrid(0, {0, 500, 700});
  ASSERT_NE(band, nullptr);
  CBandObject* first = Add(band, {0, 10, 480, 70}, "first");
  first->AutoSize = true;
  first->Y2 += 40;
  CBandObject* nearer = Add(band, {0, 20, 500, 75}, "nearer");
  nearer->AutoSize = true;
  nearer->Y2 += 10;
  CBandObject* follower = Add(band, {20, 100, 490, 150}, "follower");
  follower->SlideUp = true;
  band->LayoutObjects();
  EXPECT_EQ(nearer->SlideUpObjects, std::vector<CBandObject*>{follower});
  EXPECT_TRUE(first->SlideUpObjects.empty());
  // 110 is 100 plus the nearer text's growth of 10. The first text's 40 is not applied.
  EXPECT_EQ(follower->Y1, 110);
}

TEST_F(PlacementTest, SlidingRulesHangFromTheGrowingObjectAboveThem) {
  struct Case {
    const char* What;
    bool Horizontal;
    std::int32_t Y;
    bool Slides;
    bool WithFollower;
    bool Anchored;
  };
  // The rule is anchored to the grower only when it slides, lies below the grower (y 200, not 5)
  // and the grower has a slide-up follower. The same holds for a vertical rule spanning Y..Y+100.
  const Case cases[] = {
      {"horizontal rule below", true, 200, true, true, true},
      {"vertical rule below", false, 200, true, true, true},
      {"rule that does not slide", true, 200, false, true, false},
      {"rule above the object", true, 5, true, true, false},
      {"object without followers", true, 200, true, false, false},
  };
  for (const Case& c : cases) {
    CBand* band = EmptyBandOnGrid(0, {0, 500, 700});
    ASSERT_NE(band, nullptr) << c.What;
    CBandObject* grower = Add(band, {100, 10, 400, 70}, "grower");
    grower->AutoSize = true;
    grower->Y2 += 40;
    if (c.WithFollower) Add(band, {100, 90, 400, 150}, "follower")->SlideUp = true;
    CBandLine* line = new CBandLine(Context.get());
    line->IsHorizontal = c.Horizontal;
    line->X1 = c.Horizontal ? 0 : 250;
    line->X2 = c.Horizontal ? 500 : 250;
    line->Y1 = c.Y;
    line->Y2 = c.Horizontal ? c.Y : c.Y + 100;
    line->SlidesUp = c.Slides;
    if (c.Horizontal) {
      band->AddHorizontalLine(line);
    } else {
      band->AddVerticalLine(line);
    }
    band->LayoutObjects();
    // An unanchored rule is expected to have a null SlideAnchor.
    EXPECT_EQ(line->SlideAnchor, c.Anchored ? grower : nullptr) << c.What;
  }
}

// A grid with detail columns 0-200, 200-400 and 400-600, labels over the
// first and third, a summary text over the second and a footer text over
// all three.
std::string GridWithGaps(int processing) {
  // Header labels sit over detail columns 1 and 3, the summary text over column 2, and the footer
  // text over all three columns from x 0 to 600.
  return PainterSource(processing, Bands(80, 76, 80, 72),
                       Text("header", "a_t", 0, 8, 200, 64) + Text("header", "c_t", 400, 8, 200, 64) +
                           Column("detail", "a", 1, 0, 4, 200, 64) + Column("detail", "b", 2, 200, 4, 200, 64) +
                           Column("detail", "c", 1, 400, 4, 200, 64) + Text("summary", "s", 200, 8, 200, 64) +
                           Text("footer", "f", 0, 4, 600, 64));
}

// Collects the objects of type "tempobj", which these tests treat as the grid's empty placeholder
// cells.
std::vector<CBandObject*> Placeholders(CBand* band) {
  std::vector<CBandObject*> result;
  for (CBandObject* object : band->Objects) {
    if (object->Type == "tempobj") result.push_back(object);
  }
  return result;
}

TEST_F(PlacementTest, GridBandsGetEmptyBoxedCellsUnderEveryDetailColumn) {
  CDwLayout* layout = Placed(FromSource(GridWithGaps(1)));
  ASSERT_NE(layout, nullptr);
  // In grid style (Processing 1), every detail object is boxed with Border 2.
  for (const CBandObject* object : layout->GetBand("detail")->Objects) EXPECT_EQ(object->Border, 2) << object->Name;

  CBand* header = layout->GetBand("header");
  EXPECT_EQ(FindObject(header, "a_t")->Border, 2);
  EXPECT_EQ(FindObject(header, "c_t")->Border, 2);
  std::vector<CBandObject*> placeholders = Placeholders(header);
  ASSERT_EQ(placeholders.size(), 1u);
  // The single header placeholder fills the gap under detail column 2, between the two labels.
  EXPECT_EQ(ColumnsOf(placeholders[0]), (ColumnPair{2, 2}));
  EXPECT_EQ(placeholders[0]->Border, 2);
  EXPECT_EQ(placeholders[0]->FirstRow, 1);
  // The header placeholder runs from row 1 through the header's last row, as counted in its row
  // store.
  EXPECT_EQ(placeholders[0]->LastRow, DsRowCount(header->RowStore));

  CBand* summary = layout->GetBand("summary");
  EXPECT_EQ(FindObject(summary, "s")->Border, 2);
  std::vector<ColumnPair> summaryCells;
  for (const CBandObject* placeholder : Placeholders(summary)) summaryCells.push_back(ColumnsOf(placeholder));
  // The summary text covers column 2, so the placeholders come out for columns 1 and 3, in that
  // order.
  EXPECT_EQ(summaryCells, (std::vector<ColumnPair>{{1, 1}, {3, 3}}));

  CBand* footer = layout->GetBand("footer");
  EXPECT_TRUE(Placeholders(footer).empty());
  // The footer text already spans all three columns, so it gets no placeholder and stays unboxed.
  EXPECT_EQ(FindObject(footer, "f")->Border, 0);
}

TEST_F(PlacementTest, OnlyGridStylesGetPlaceholders) {
  // The same objects in free-form style (Processing 0) get no placeholders and no borders in any
  // band.
  CDwLayout* layout = Placed(FromSource(GridWithGaps(0)));
  ASSERT_NE(layout, nullptr);
  for (CBand* band : layout->Bands) {
    EXPECT_TRUE(Placeholders(band).empty()) << band->Name;
    for (const CBandObject* object : band->Objects) EXPECT_EQ(object->Border, 0) << object->Name;
  }
}

TEST_F(PlacementTest, CrosstabHeaderLevelsAboveTheTitlesKeepTheirLook) {
  struct Case {
    const char* HeaderBand;
    bool FirstLevelBoxed;
  };
  // The levels are compared as texts: "header[1]" orders before
  // "header[2]". The first level's title and quarter label cover the detail
  // columns 1 to 5; the sixth is left for a placeholder.
  for (const Case& c : {Case{"header[2]", false}, Case{"header[1]", true}}) {
    // A fresh fixture per case, with columns closed and every band laid out before placeholders
    // are added, so the first case's cells do not carry into the second.
    CDwLayout* layout = ColumnsClosed(LoadFixture("sales_crosstab.srd"));
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(layout->HasBand("header[1]"));
    for (CBand* band : layout->Bands) band->LayoutObjects();
    // Set between LayoutObjects and AddGridPlaceholders. The cases show that header[1] is boxed
    // and gets the column-6 cell only when it is itself the header band.
    layout->HeaderBandName = c.HeaderBand;
    CBand* first = layout->GetBand("header[1]");
    first->AddGridPlaceholders();
    std::vector<ColumnPair> cells;
    for (const CBandObject* placeholder : Placeholders(first)) cells.push_back(ColumnsOf(placeholder));
    const std::vector<ColumnPair> expected =
        c.FirstLevelBoxed ? std::vector<ColumnPair>{{6, 6}} : std::vector<ColumnPair>{};
    EXPECT_EQ(cells, expected) << c.HeaderBand;
    EXPECT_EQ(FindObject(first, "title_t")->Border, c.FirstLevelBoxed ? 2 : 0) << c.HeaderBand;
    EXPECT_EQ(FindObject(first, "quarter_t")->Border, c.FirstLevelBoxed ? 2 : 0) << c.HeaderBand;
  }
}

// Column is the (X1, X2) that both the detail column "a" and its label are expected to share after
// analysis.
struct LabelCase {
  const char* What;
  std::string Objects;
  ColumnPair Column;
};

TEST_F(PlacementTest, HeaderLabelsShareTheirDetailColumnsExtent) {
  // The label spans x 100..500. Column a's arguments place it at 200..400 unless it is widened.
  const std::string label = Text("header", "a_t", 100, 8, 400, 64);
  const LabelCase cases[] = {
      {"narrower column", label + Column("detail", "a", 1, 200, 4, 200, 64), {100, 500}},
      {"neighbour on the column's rows",
       label + Column("detail", "n", 2, 50, 4, 100, 64) + Column("detail", "a", 1, 200, 4, 200, 64),
       {150, 500}},
      {"neighbour on other rows",
       label + Column("detail", "n", 2, 50, 100, 100, 64) + Column("detail", "a", 1, 200, 4, 200, 64),
       {100, 500}},
      {"neighbour on the right",
       label + Column("detail", "a", 1, 200, 4, 200, 64) + Column("detail", "n", 2, 450, 4, 100, 64),
       {100, 450}},
      {"neighbour on the right beyond the label",
       label + Column("detail", "a", 1, 200, 4, 200, 64) + Column("detail", "n", 2, 520, 4, 100, 64),
       {100, 500}},
      {"column wider than the label", label + Column("detail", "a", 1, 50, 4, 600, 64), {50, 650}},
      {"label beside its column",
       Text("header", "a_t", 700, 8, 100, 64) + Column("detail", "a", 1, 200, 4, 200, 64),
       {200, 400}},
  };
  for (const LabelCase& c : cases) {
    // Only analysis is run here, not full placement. The expected extents are those left on the
    // objects' X1 and X2.
    CDwLayout* layout = AnalysedSource(PainterSource(0, Bands(80, 200), c.Objects));
    ASSERT_NE(layout, nullptr) << c.What;
    const CBandObject* column = FindObject(layout->GetBand("detail"), "a");
    const CBandObject* label = FindObject(layout->GetBand("header"), "a_t");
    ASSERT_NE(column, nullptr) << c.What;
    EXPECT_EQ((ColumnPair{column->X1, column->X2}), c.Column) << c.What;
    // A label at 700..800 is not over its column. Only the column's unchanged 200..400 is checked,
    // and the label is not.
    if (std::string(c.What) != "label beside its column") {
      EXPECT_EQ((ColumnPair{label->X1, label->X2}), c.Column) << c.What;
    }
  }
}

TEST_F(PlacementTest, LabelsKeepTheirExtentOutsideFreeFormOrOverARuledDetail) {
  // The label spans 100..500 and the column 200..400. The rules stand at x 10, 150 and 900, all
  // reaching down to y 150 in the detail band.
  const std::string objects = Text("header", "a_t", 100, 8, 400, 64) + Column("detail", "a", 1, 200, 4, 200, 64);
  const std::string rules = Line("detail", "v1", 10, 0, 10, 150) + Line("detail", "v2", 150, 0, 150, 150) +
                            Line("detail", "v3", 900, 0, 900, 150);
  struct Case {
    const char* What;
    std::string Source;
  };
  const Case cases[] = {
      {"tree style", PainterSource(8, Bands(80, 200), objects)},
      {"three rules in the detail", PainterSource(0, Bands(80, 200), objects + rules)},
  };
  for (const Case& c : cases) {
    CDwLayout* layout = AnalysedSource(c.Source);
    ASSERT_NE(layout, nullptr) << c.What;
    const CBandObject* column = FindObject(layout->GetBand("detail"), "a");
    const CBandObject* label = FindObject(layout->GetBand("header"), "a_t");
    // In tree style (Processing 8), or with the detail ruled, neither object is stretched to the
    // other's extent.
    EXPECT_EQ((ColumnPair{column->X1, column->X2}), (ColumnPair{200, 400})) << c.What;
    EXPECT_EQ((ColumnPair{label->X1, label->X2}), (ColumnPair{100, 500})) << c.What;
  }
}

TEST_F(PlacementTest, ALabelAndItsColumnMakeOneGridColumn) {
  // The label is wider than its column on both sides; after alignment both
  // fall into the one column the label's extent makes.
  const std::string source =
      PainterSource(0, Bands(80, 100),
                    Text("header", "a_t", 100, 8, 400, 64) + Column("detail", "a", 1, 200, 4, 200, 64) +
                        Column("detail", "z", 2, 600, 4, 200, 64, 1));
  // Column z stands apart at x 600..800, so it gets a grid column of its own away from the
  // label's.
  CDwLayout* layout = Placed(FromSource(source));
  ASSERT_NE(layout, nullptr);
  const ColumnPair labelColumns = ColumnsOf(FindObject(layout->GetBand("header"), "a_t"));
  EXPECT_EQ(labelColumns, ColumnsOf(FindObject(layout->GetBand("detail"), "a")));
  // A single grid column means the label and column a line up exactly, with no boundary inside the
  // 100..500 extent.
  EXPECT_EQ(labelColumns.first, labelColumns.second);
}

}  // namespace
