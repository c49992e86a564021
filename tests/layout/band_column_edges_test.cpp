// Column boundaries from the bands: the detail band's edges, rules and
// boxes, right-aligned texts, and the objects set aside for the last pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout_passes.h"

namespace {

using layouttest::Band;
using layouttest::Bands;
using layouttest::Boundaries;
using layouttest::CLayoutPassTest;
using layouttest::Column;
using layouttest::Columns;
using layouttest::FindObject;
using layouttest::GridColumns;
using layouttest::Line;
using layouttest::PainterSource;
using layouttest::Text;

using Xs = std::vector<std::int32_t>;

class ColumnEdgesTest : public CLayoutPassTest {
 protected:
  // The boundaries that one band's pass gives on a fresh grid, optionally
  // after some boundaries were put there first.
  template <class Pass>
  Xs BandPass(const std::string& source, const std::string& band, Pass pass, const Xs& first = Xs()) {
    CDwLayout* layout = AnalysedSource(source);
    if (layout == nullptr || !layout->HasBand(band)) {
      ADD_FAILURE() << "no band " << band;
      return Xs();
    }
    for (std::int32_t x : first) layout->Grid->AddExactBoundary(x);
    pass(layout->GetBand(band));
    return Boundaries(*layout->Grid);
  }
};

// Three detail columns of a grid DataWindow starting at 0, 150 and 152.
std::string GridDetail() {
  return PainterSource(1, Bands(80, 76),
                       Column("detail", "a", 1, 0, 4, 140, 64) + Column("detail", "b", 2, 150, 4, 100, 64) +
                           Column("detail", "c", 1, 152, 4, 248, 64));
}

TEST_F(ColumnEdgesTest, GridDetailEdgesStayExactAtTheTopLevel) {
  Xs boundaries = BandPass(GridDetail(), "detail", [](CBand* band) { band->CollectColumnEdges(); });
  EXPECT_EQ(boundaries, (Xs{0, 150, 152, 400}));

  CDwLayout* layout = ColumnsClosed(FromSource(GridDetail()));
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(GridColumns(*layout->Grid), (Columns{{0, 150}, {150, 152}, {152, 400}}));
}

TEST_F(ColumnEdgesTest, NestedGridDetailEdgesMerge) {
  CColumnGrid grid(Context.get());
  CDwLayout nested(Context.get());
  nested.IsNested = true;
  nested.RegionRight = 1000;
  ASSERT_EQ(nested.Analyse(nullptr, FromSource(GridDetail()), &Progress, &grid), 1);
  ASSERT_TRUE(nested.HasBand("detail"));
  nested.GetBand("detail")->CollectColumnEdges();
  EXPECT_EQ(Boundaries(grid), (Xs{0, 150, 400}));
  // A nested layout's bands are reached through its parent only.
  nested.LayoutColumns();
  EXPECT_EQ(Boundaries(grid), (Xs{0, 150, 400}));
}

TEST_F(ColumnEdgesTest, GridStyleWithoutDetailTakesTheOtherBandsLeftEdges) {
  // A tree view (grid and crosstab styles drop everything right of an empty
  // detail): each object's left edge exactly, and the outer edges of the
  // x range (the right-aligned summary text ends it at 800).
  const std::string source =
      PainterSource(8, Bands(80, 0, 72),
                    Text("header", "h1", 10, 8, 200, 64) + Text("header", "h2", 300, 8, 200, 64) +
                        Text("summary", "s1", 600, 4, 200, 64, 1));
  CDwLayout* layout = ColumnsClosed(FromSource(source));
  ASSERT_NE(layout, nullptr);
  EXPECT_FALSE(layout->HasBand("detail"));
  EXPECT_EQ(GridColumns(*layout->Grid), (Columns{{10, 300}, {300, 600}, {600, 800}}));
}

TEST_F(ColumnEdgesTest, CloseDetailRulesCountOnce) {
  const std::string source =
      PainterSource(0, Bands(0, 100),
                    Line("detail", "v1", 100, 0, 100, 80) + Line("detail", "v2", 120, 0, 120, 80) +
                        Line("detail", "v3", 140, 0, 140, 80));
  EXPECT_EQ(BandPass(source, "detail", [](CBand* band) { band->CollectColumnEdges(); }), (Xs{100, 140}));
}

TEST_F(ColumnEdgesTest, RightAlignedTextMeetsTheTextBeforeIt) {
  struct Case {
    const char* What;
    int BeforeY;
    int BeforeWidth;
    Xs Expected;
  };
  const Case cases[] = {
      // Ends 20 left of the right-aligned text, on its line: its end is an edge.
      {"beside it", 10, 200, {100, 300, 520}},
      // The same on another line: it starts a column of its own.
      {"on another line", 100, 200, {100, 520}},
      {"too far left", 10, 150, {100, 520}},
  };
  for (const Case& c : cases) {
    const std::string source = PainterSource(
        0, Bands(0, 200),
        Text("detail", "before", 100, c.BeforeY, c.BeforeWidth, 60) + Text("detail", "amount", 320, 10, 200, 60, 1));
    EXPECT_EQ(BandPass(source, "detail", [](CBand* band) { band->CollectColumnEdges(); }), c.Expected) << c.What;
  }
}

TEST_F(ColumnEdgesTest, DetailTextsGiveEdgesByTheirAlignment) {
  struct Case {
    int Alignment;
    Xs Expected;
  };
  // The text under test runs from 200 to 500; a text from 900 to 1000 on
  // another line ends the band.
  const Case cases[] = {{0, {200, 900, 1000}}, {2, {200, 500, 900, 1000}}, {1, {500, 900, 1000}}};
  for (const Case& c : cases) {
    const std::string source =
        PainterSource(0, Bands(0, 200),
                      Text("detail", "t", 200, 10, 300, 60, c.Alignment) + Text("detail", "end", 900, 100, 100, 60));
    EXPECT_EQ(BandPass(source, "detail", [](CBand* band) { band->CollectColumnEdges(); }), c.Expected) << c.Alignment;
  }
}

TEST_F(ColumnEdgesTest, RuledDetailTextsGiveNoEdgesOfTheirOwn) {
  // Rules at 100 and 700, a text between them that takes both: only the
  // rules and the running maximum (the rule at 700) make edges.
  const std::string source =
      PainterSource(0, Bands(0, 300),
                    Line("detail", "left", 100, 0, 100, 250) + Line("detail", "right", 700, 0, 700, 250) +
                        Line("detail", "top", 100, 20, 700, 20) + Text("detail", "t", 300, 60, 200, 60));
  EXPECT_EQ(BandPass(source, "detail",
                     [](CBand* band) {
                       band->AssociateLines();
                       band->CollectColumnEdges();
                     }),
            (Xs{100, 700}));
}

TEST_F(ColumnEdgesTest, BoxesAndUnderlinesGiveBothEdges) {
  struct Case {
    int Border;
    std::string Tag;
    Xs Expected;
    bool Deferred;
  };
  const Case cases[] = {{2, "", {500, 800}, false},
                        {4, "", {500, 800}, false},
                        {0, "", {}, false},
                        {2, "tag=\"Kesto_SkipBorder\"", {}, true}};
  for (const Case& c : cases) {
    // Too low for border rules, so that only the object's own edges count.
    const std::string source =
        PainterSource(0, Bands(100, 0), Text("header", "t", 500, 10, 300, 40, 0, c.Border, c.Tag));
    CDwLayout* layout = AnalysedSource(source);
    ASSERT_NE(layout, nullptr);
    layout->GetBand("header")->CollectLineAndBoxEdges();
    EXPECT_EQ(Boundaries(*layout->Grid), c.Expected) << c.Border << c.Tag;
    ASSERT_EQ(layout->Grid->DeferredObjects.size(), c.Deferred ? 1u : 0u) << c.Border << c.Tag;
    if (!c.Deferred) continue;
    // Its edges come from the last pass: far from any boundary, and boxed.
    layout->Grid->AddObjectBoundaries();
    EXPECT_EQ(Boundaries(*layout->Grid), (Xs{500, 800}));
  }
}

TEST_F(ColumnEdgesTest, RulesGiveEdgesVerticalOnesOutsideTheDetail) {
  struct Case {
    const char* Band;
    Xs Expected;
  };
  const Case cases[] = {{"header", {50, 100, 200, 900}}, {"detail", {50, 900}}};
  for (const Case& c : cases) {
    const std::string band = c.Band;
    const std::string source = PainterSource(0, Bands(100, 100),
                                             Line(band, "v1", 100, 0, 100, 80) + Line(band, "v2", 120, 0, 120, 80) +
                                                 Line(band, "v3", 200, 0, 200, 80) + Line(band, "h", 50, 40, 900, 40));
    EXPECT_EQ(BandPass(source, band, [](CBand* b) { b->CollectLineAndBoxEdges(); }), c.Expected) << c.Band;
  }
}

TEST_F(ColumnEdgesTest, TreeLevelObjectsStartColumnsOfTheirOwn) {
  // A tree level's name spans the detail's first column and part of the
  // next; its count starts right of it, inside that detail column. Each
  // starts a column, so the count has a cell the name's merge does not
  // cover; a level object 10 right of a detail edge merges into it.
  const std::string source = PainterSource(
      8, Bands(80, 72) + Band("tree.level.1", 76),
      Column("tree.level.1", "level_name", 1, 80, 4, 700, 64) + Text("tree.level.1", "level_count", 800, 4, 200, 64) +
          Text("tree.level.1", "level_note", 1170, 4, 250, 64) + Column("detail", "task", 2, 150, 4, 1000, 64) +
          Column("detail", "owner", 1, 1160, 4, 300, 64));
  CDwLayout* layout = Placed(FromSource(source));
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(GridColumns(*layout->Grid), (Columns{{80, 150}, {150, 800}, {800, 1160}, {1160, 1460}}));
  CBand* level = layout->GetBand("tree.level.1");
  const CBandObject* name = FindObject(level, "level_name");
  const CBandObject* count = FindObject(level, "level_count");
  ASSERT_NE(name, nullptr);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(layouttest::ColumnsOf(name), std::make_pair(1, 2));
  EXPECT_EQ(layouttest::ColumnsOf(count), std::make_pair(3, 3));
  EXPECT_EQ(layouttest::ColumnsOf(FindObject(level, "level_note")), std::make_pair(4, 4));
  EXPECT_FALSE(name->OverlapsNeighbour);
  EXPECT_FALSE(count->OverlapsNeighbour);
  // The detail keeps its own columns: the task spans the two it holds.
  EXPECT_EQ(layouttest::ColumnsOf(FindObject(layout->GetBand("detail"), "task")), std::make_pair(2, 3));
}

TEST_F(ColumnEdgesTest, GridHeaderObjectsGiveEdgesOnlyAsLayerObjects) {
  // A header text of a grid gives nothing in the band passes while a detail
  // exists; a boxed text in the foreground layer gives both edges.
  const std::string source =
      PainterSource(1, Bands(200, 76),
                    Text("header", "label", 0, 8, 140, 64, 0, 2) + Column("detail", "a", 1, 0, 4, 400, 64) +
                        Text("foreground", "note", 100, 100, 200, 40, 0, 2));
  CDwLayout* layout = AnalysedSource(source);
  ASSERT_NE(layout, nullptr);
  layout->GetBand("header")->CollectLineAndBoxEdges();
  EXPECT_EQ(Boundaries(*layout->Grid), (Xs{100, 300}));
}

TEST_F(ColumnEdgesTest, RightAlignedHeaderTextAddsItsEdgeUnlessABoundaryIsNear) {
  struct Case {
    const char* What;
    const char* Band;
    const char* Text;
    Xs First;
    Xs Expected;
    bool Deferred;
  };
  const Case cases[] = {
      {"no boundary", "header", "Amount", {}, {400}, true},
      {"boundary 50 right of its edge", "header", "Amount", {450}, {450}, true},
      {"boundary 150 right of its edge", "header", "Amount", {550}, {400, 550}, true},
      {"nothing to show", "header", "", {}, {}, false},
      {"in the detail band", "detail", "Amount", {}, {}, true},
  };
  for (const Case& c : cases) {
    const std::string band = c.Band;
    const std::string source = PainterSource(
        0, Bands(100, 100),
        "text(band=" + band + " alignment=\"1\" text=\"" + c.Text +
            "\" border=\"0\" color=\"0\" x=\"100\" y=\"10\" height=\"60\" width=\"300\" name=t visible=\"1\" "
            "font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" )\r\n");
    CDwLayout* layout = AnalysedSource(source);
    ASSERT_NE(layout, nullptr) << c.What;
    for (std::int32_t x : c.First) layout->Grid->AddExactBoundary(x);
    layout->GetBand(band)->CollectRightEdges();
    EXPECT_EQ(Boundaries(*layout->Grid), c.Expected) << c.What;
    EXPECT_EQ(layout->Grid->DeferredObjects.size(), c.Deferred ? 1u : 0u) << c.What;
  }
}

// One object for the last pass, made by hand.
struct DeferredSpec {
  std::int32_t X1;
  std::int32_t Y1;
  std::int32_t X2;
  std::int32_t Y2;
  int BandIndex = 0;
  std::int32_t Alignment = 0;
  std::int32_t Border = 0;
  const char* Type = "text";
  bool LeftRule = false;
  bool TopRule = false;
};

struct DeferredCase {
  const char* What;
  Xs First;
  std::vector<DeferredSpec> Objects;
  Xs Expected;
};

TEST_F(ColumnEdgesTest, DeferredObjectsAddOnlyWhatNoBoundaryStandsFor) {
  const DeferredCase cases[] = {
      {"more than 400 right of the boundary at its left", {100}, {{501, 0, 700, 60}}, {100, 501}},
      {"400 right of it", {100}, {{500, 0, 700, 60}}, {100}},
      {"right-aligned", {100}, {{501, 0, 700, 60, 0, 1}}, {100}},
      {"a nested report", {100}, {{501, 0, 700, 60, 0, 0, 0, "report"}}, {100}},
      {"with a rule on its left", {100}, {{501, 0, 700, 60, 0, 0, 0, "text", true}}, {100}},
      {"beside an object of its band that ends in a column of its own",
       {100},
       {{100, 0, 250, 60}, {280, 0, 400, 60}},
       {100, 280}},
      {"the same handed over in the other order", {100}, {{280, 0, 400, 60}, {100, 0, 250, 60}}, {100, 280}},
      {"beside an object of another band", {100}, {{100, 0, 250, 60, 1}, {280, 0, 400, 60}}, {100}},
      {"under an object of its band", {100}, {{100, 100, 250, 160}, {280, 0, 400, 60}}, {100}},
      {"beside an object in the column to its left", {100, 200}, {{150, 0, 170, 60}, {280, 0, 400, 60}}, {100, 200}},
      {"boxed, beside an object in the column to its left",
       {100, 200},
       {{150, 0, 170, 60}, {280, 0, 400, 60, 0, 0, 2}},
       {100, 200, 280, 400}},
      // Right edges of boxes are measured from the box's left edge.
      {"boxed from 60, no boundary", {}, {{60, 0, 300, 60, 0, 0, 2}}, {300}},
      {"boxed from 20, no boundary", {}, {{20, 0, 300, 60, 0, 0, 2}}, {}},
      {"boxed, with a rule above", {}, {{60, 0, 300, 60, 0, 0, 4, "text", false, true}}, {}},
  };
  for (const DeferredCase& c : cases) {
    CColumnGrid grid(Context.get());
    CBand first(Context.get());
    CBand second(Context.get());
    CBandLine rule(Context.get());
    std::vector<std::unique_ptr<CBandObject>> objects;
    for (std::int32_t x : c.First) grid.AddExactBoundary(x);
    for (const DeferredSpec& spec : c.Objects) {
      objects.push_back(std::make_unique<CBandObject>(Context.get()));
      CBandObject* object = objects.back().get();
      object->SetBox(spec.X1, spec.Y1, spec.X2, spec.Y2, "", "", "", "");
      object->Type = spec.Type;
      object->Band = spec.BandIndex == 0 ? &first : &second;
      object->Alignment = spec.Alignment;
      object->Border = spec.Border;
      if (spec.LeftRule) object->LeftLine = &rule;
      if (spec.TopRule) object->TopLine = &rule;
      grid.DeferredObjects.push_back(object);
    }
    grid.AddObjectBoundaries();
    EXPECT_EQ(Boundaries(grid), c.Expected) << c.What;
  }
}

}  // namespace

namespace {

// Right-aligned labels starting at x 0 left of boxed fields: the labels'
// left edge at 0 is the sheet's first boundary, so they get a column of
// their own instead of sharing the fields' first one; starting at 40, the
// same holds.
TEST_F(ColumnEdgesTest, LabelsLeftOfEveryOtherEdgeGetAColumnOfTheirOwn) {
  for (const int left : {0, 40}) {
    const std::string source = PainterSource(
        0, Bands(0, 200),
        Text("detail", "a_t", left, 8, 421 - left, 64, 1) + Text("detail", "b_t", 59, 108, 357, 64, 1) +
            Column("detail", "a", 1, 434, 8, 773, 64, 0, 2) + Column("detail", "b", 2, 434, 108, 773, 64, 0, 2));
    CDwLayout* layout = ColumnsClosed(FromSource(source));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(GridColumns(*layout->Grid), (Columns{{left, 434}, {434, 1207}})) << left;
  }
}

}  // namespace
