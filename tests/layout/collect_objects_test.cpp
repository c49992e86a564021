// Reading a DataWindow's objects into bands: which objects each style keeps
// and where, geometry in PowerBuilder units from every unit system, tags,
// visibility, the size and band-height filters, expressions behind the
// geometry, title tops and the header band of grids and crosstabs, and a
// whole printed report read as a person reads its source.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "context/pb_color.h"
#include "export/progress_state.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"
#include "layout_passes.h"
#include "painted_source.h"

namespace {

using layouttest::BandNames;
using layouttest::Box;
using layouttest::CLayoutTest;
using layouttest::Column;
using layouttest::Compute;
using layouttest::FindObject;
using layouttest::Line;
using layouttest::ObjectNames;
using layouttest::Other;
using layouttest::Painted;
using layouttest::Rectangle;
using layouttest::Segments;
using layouttest::Text;
using Names = std::vector<std::string>;

class CollectObjectsTest : public layouttest::CLayoutPassTest {
 protected:
  // The objects and segments as the reading leaves them, before the passes
  // that place and sort them.
  CDwLayout& Prepared(const std::string& source) { return Read(FromSource(source)); }
  CDwLayout& PreparedFixture(const std::string& fileName) { return Read(LoadFixture(fileName)); }
};

// The two detail columns end at 720: the detail right edge of a grid.
const std::string kDetailColumns =
    Column("detail", "id", 1, Box(10, 4, 300, 64)) + Column("detail", "name", 2, Box(320, 4, 400, 64));

// Objects that the styles treat differently.
std::string StyleObjects() {
  return Text("header", "id_t", Box(10, 20, 300, 60)) + Text("header", "name_t", Box(320, 12, 400, 60)) +
         Text("header", "far_t", Box(800, 20, 200, 60)) + Line("header", "l_head", 10, 190, 720, 190) + kDetailColumns +
         Text("detail", "sys_lastcol", Box(600, 70, 100, 20)) + Text("summary", "narrow_t", Box(10, 10, 29, 60)) +
         Text("summary", "total_t", Box(100, 30, 300, 60), "text=\"Total\" border=\"2\"") +
         Text("summary", "low_t", Box(400, 150, 200, 60)) +
         Text("foreground", "fg_t", Box(900, 0, 29, 40), "text=\"Report\"") +
         Text("background", "bg_t", Box(10, 0, 200, 40), "text=\"\"");
}

struct StyleCase {
  int Processing;
  Names Header;
  Names Detail;
  Names Summary;
  Names HeaderSegments;
  Names DetailSegments;
  Names SummarySegments;
  std::int32_t TitleTop;
};

TEST_F(CollectObjectsTest, EachStyleKeepsItsOwnObjectsAndSegments) {
  const Names free = {"id_t", "name_t", "far_t", "fg_t", "bg_t"};
  const Names headerLine = {"H 10 190 720 190"};
  const Names copied = {"H 10 0 720 0 copy"};
  const Names box = {"H 100 30 400 30", "H 100 90 400 90", "V 100 30 100 90", "V 400 30 400 90"};
  const StyleCase cases[] = {
      // Free form, composite: rules and boxes give segments; the bottom rule
      // of the header is copied into the detail; nothing below a band.
      {0, free, {"id", "name", "sys_lastcol"}, {"narrow_t", "total_t"}, headerLine, copied, box, 0},
      {5, free, {"id", "name", "sys_lastcol"}, {"narrow_t", "total_t"}, headerLine, copied, box, 0},
      // Graph: band heights are not consulted.
      {3, free, {"id", "name", "sys_lastcol"}, {"narrow_t", "total_t", "low_t"}, headerLine, copied, box, 0},
      // Grid: nothing right of the detail's right edge (720) or narrower than
      // 30 unless it is a layer object, no empty layer text, no
      // sys_lastcol, no rules, no boxes; the title starts at the top label.
      {1, {"id_t", "name_t", "fg_t"}, {"id", "name"}, {"total_t"}, {}, {}, {}, 12},
      // Tree views: grid styles that keep their rules but no object boxes.
      {8, {"id_t", "name_t", "far_t", "fg_t"}, {"id", "name"}, {"narrow_t", "total_t"}, headerLine, copied, {}, 12},
      {9, {"id_t", "name_t", "far_t", "fg_t"}, {"id", "name"}, {"narrow_t", "total_t"}, headerLine, copied, {}, 12},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE("processing " + std::to_string(c.Processing));
    CDwLayout& layout = Prepared(Painted("processing=" + std::to_string(c.Processing), StyleObjects()));
    EXPECT_EQ(BandNames(layout), (Names{"header", "detail", "summary"}));
    EXPECT_EQ(ObjectNames(layout, "header"), c.Header);
    EXPECT_EQ(ObjectNames(layout, "detail"), c.Detail);
    EXPECT_EQ(ObjectNames(layout, "summary"), c.Summary);
    EXPECT_EQ(Segments(layout, "header"), c.HeaderSegments);
    EXPECT_EQ(Segments(layout, "detail"), c.DetailSegments);
    EXPECT_EQ(Segments(layout, "summary"), c.SummarySegments);
    EXPECT_EQ(layout.TitleTop, c.TitleTop);
    EXPECT_EQ(layout.HeaderBandName, "header");

    // The same objects, whatever the style.
    CBandObject* id = FindObject(layout, "detail", "id");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->Type, "column");
    EXPECT_EQ((std::vector<int>{id->X1, id->Y1, id->X2, id->Y2}), (std::vector<int>{10, 4, 310, 68}));
    EXPECT_FALSE(id->IsLayerObject);
    CBandObject* layer = FindObject(layout, "header", "fg_t");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Type, "text");
    EXPECT_EQ(layer->Text, "Report");
    EXPECT_TRUE(layer->IsLayerObject);
    EXPECT_EQ((std::vector<int>{layer->X1, layer->Y1, layer->X2, layer->Y2}), (std::vector<int>{900, 0, 929, 40}));
    CBandObject* total = FindObject(layout, "summary", "total_t");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->Border, 2);
    EXPECT_EQ(total->Text, "Total");
  }
}

TEST_F(CollectObjectsTest, AGraphStylesObjectsAreNotHeldToTheirBand) {
  CDwLayout& layout =
      Prepared(Painted("processing=3", StyleObjects() + Text("footer", "foot_t", Box(10, 300, 200, 60)), 3,
                       "header(height=200 color=\"536870912\" )\r\nsummary(height=100 "
                       "color=\"536870912\" )\r\nfooter(height=0 color=\"536870912\" )\r\n"
                       "detail(height=100 color=\"536870912\" )\r\n"));
  CBandObject* low = FindObject(layout, "summary", "low_t");
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->Y1, 150);
  EXPECT_EQ(low->Y2, 210);
  // Even a band of height 0 keeps its objects.
  CBandObject* foot = FindObject(layout, "footer", "foot_t");
  ASSERT_NE(foot, nullptr);
  EXPECT_EQ(foot->Y2, 360);
}

TEST_F(CollectObjectsTest, ACrosstabsLabelsAndLayerObjectsGoToItsHeaderLevels) {
  CDwLayout& layout = PreparedFixture("sales_crosstab.srd");
  EXPECT_EQ(layout.Processing, 4);
  EXPECT_EQ(BandNames(layout), (Names{"header[1]", "header[2]", "detail", "summary"}));
  EXPECT_EQ(ObjectNames(layout, "header[1]"), (Names{"title_t", "quarter_t"}));
  EXPECT_EQ(ObjectNames(layout, "header[2]"), (Names{"region_t", "q1_t", "q2_t", "q3_t", "q4_t", "grand_sum_t"}));
  EXPECT_EQ(ObjectNames(layout, "detail"), (Names{"region", "q1", "q2", "q3", "q4", "grand_sum"}));
  EXPECT_EQ(ObjectNames(layout, "summary"), (Names{"sum_q1", "sum_q2", "sum_q3", "sum_q4"}));
  // The label of the crosstab column quarter is the topmost column label.
  EXPECT_EQ(layout.HeaderBandName, "header[1]");
  EXPECT_EQ(layout.TitleTop, 8);
  // The rule on the foreground is a line: none in a crosstab.
  for (const char* band : {"header[1]", "header[2]", "detail", "summary"}) {
    EXPECT_TRUE(Segments(layout, band).empty()) << band;
  }
  CBandObject* q4 = FindObject(layout, "header[2]", "q4_t");
  ASSERT_NE(q4, nullptr);
  EXPECT_EQ((std::vector<int>{q4->X1, q4->Y1, q4->X2, q4->Y2}), (std::vector<int>{1856, 8, 2231, 72}));
}

TEST_F(CollectObjectsTest, ACrosstabWithoutAColumnLabelKeepsItsSecondHeaderLevel) {
  // The fixture is UTF-16 with ASCII text only: every other byte after the
  // byte-order mark.
  const std::string wide = ReadFixture("sales_crosstab.srd");
  std::string source;
  for (size_t i = 2; i < wide.size(); i += 2) source += wide[i];
  const std::string label = "name=quarter_t ";
  ASSERT_NE(source.find(label), std::string::npos);
  source.replace(source.find(label), label.size(), "name=quarter_x ");
  // A text on the crosstab's foreground belongs to its first header level.
  source.insert(source.find("line(band=foreground"),
                Text("foreground", "note_t", Box(720, 8, 600, 60), "text=\"Note\""));
  CDwLayout& layout = Prepared(source);
  EXPECT_EQ(layout.HeaderBandName, "header[2]");
  EXPECT_EQ(layout.TitleTop, 0);
  EXPECT_EQ(ObjectNames(layout, "header[1]"), (Names{"title_t", "quarter_x", "note_t"}));
  CBandObject* noteObject = FindObject(layout, "header[1]", "note_t");
  ASSERT_NE(noteObject, nullptr);
  EXPECT_TRUE(noteObject->IsLayerObject);
}

struct RightEdgeCase {
  const char* What;
  std::string Objects;
  bool Kept;
};

TEST_F(CollectObjectsTest, AGridDropsWhatLiesRightOfTheDetailOrIsTooNarrow) {
  const RightEdgeCase cases[] = {
      {"starts at the right edge", Text("header", "probe", Box(720, 20, 200, 60)), true},
      {"starts right of it", Text("header", "probe", Box(721, 20, 200, 60)), false},
      {"30 wide", Text("summary", "probe", Box(10, 10, 30, 60)), true},
      {"29 wide", Text("summary", "probe", Box(10, 10, 29, 60)), false},
      {"a layer object 29 wide", Text("foreground", "probe", Box(10, 10, 29, 60)), true},
      {"a layer object right of the edge", Text("background", "probe", Box(2000, 10, 200, 60)), true},
      // What is not shown in the detail does not move its right edge.
      {"right of a hidden detail column",
       Column("detail", "hidden", 1, Box(2000, 4, 200, 64), "visible=\"0\"") +
           Text("header", "probe", Box(1000, 20, 200, 60)),
       false},
      {"right of a skipped detail object",
       Text("detail", "skipped", Box(2000, 4, 200, 64), "tag=\"skip\"") +
           Text("header", "probe", Box(1000, 20, 200, 60)),
       false},
      // sys_lastcol is not collected but marks the edge.
      {"left of sys_lastcol's end",
       Compute("detail", "sys_lastcol", "1", Box(1200, 4, 100, 64)) + Text("header", "probe", Box(1000, 20, 200, 60)),
       true},
  };
  for (int processing : {1, 4}) {
    for (const RightEdgeCase& c : cases) {
      SCOPED_TRACE(std::string(c.What) + ", processing " + std::to_string(processing));
      std::string objects = kDetailColumns + c.Objects;
      std::string bands = layouttest::kPaintedBands;
      if (processing == 4) {
        // A crosstab's header levels; its layer objects go to the first.
        for (size_t at = objects.find("band=header "); at != std::string::npos; at = objects.find("band=header ")) {
          objects.replace(at, 12, "band=header[2] ");
        }
        bands.replace(bands.find("header(height=200"), 17, "header[1](height=100 )\r\nheader[2](height=200");
        objects +=
            "crosstab(band = foreground crosstabonly = yes columns = \"name\" rows = \"id\" "
            "values = \"count(id for crosstab)\" sourcenames = \"id, name\")\r\n";
      }
      CDwLayout& layout = Prepared(Painted("processing=" + std::to_string(processing), objects, 3, bands));
      int found = 0;
      for (const char* band : {"header", "header[1]", "header[2]", "summary"}) {
        found += FindObject(layout, band, "probe") != nullptr ? 1 : 0;
      }
      EXPECT_EQ(found, c.Kept ? 1 : 0);
      EXPECT_EQ(FindObject(layout, "detail", "sys_lastcol"), nullptr);
    }
  }
}

struct TitleCase {
  const char* Units;
  std::string Objects;
  std::int32_t TitleTop;
};

TEST_F(CollectObjectsTest, TheTitleOfAGridStartsAtItsTopLabelOrBelowAFullWidthUnderline) {
  const TitleCase cases[] = {
      {"0", Text("header", "a_t", Box(10, 100, 200, 60)) + Compute("header", "b_c", "1", Box(300, 80, 200, 60)), 80},
      // Only texts, columns and computed fields of the header itself.
      {"0",
       Text("header", "a_t", Box(10, 100, 200, 60)) + Other("bitmap", "header", "p_logo", Box(300, 40, 200, 60)) +
           Text("summary", "s_t", Box(10, 20, 200, 60)),
       100},
      // An underlined layer text across the whole grid ends the title rows.
      {"0",
       Text("header", "a_t", Box(10, 100, 200, 60)) + Text("foreground", "rule_t", Box(0, 4, 700, 40), "border=\"4\""),
       44},
      // Not across the grid: it starts at 100 or ends 100 short of its edge.
      {"0",
       Text("header", "a_t", Box(10, 100, 200, 60)) +
           Text("foreground", "rule_t", Box(100, 4, 600, 40), "border=\"4\""),
       100},
      {"0",
       Text("header", "a_t", Box(10, 100, 200, 60)) + Text("foreground", "rule_t", Box(0, 4, 620, 40), "border=\"4\""),
       100},
      // In pixels: the label's top 25 is 100 units, the underline's bottom
      // 15 is 60; each is converted once.
      {"1",
       Text("header", "a_t", Box(2, 25, 40, 15)) + Text("foreground", "rule_t", Box(0, 5, 140, 10), "border=\"4\""),
       60},
      {"1", Text("header", "a_t", Box(2, 25, 40, 15)), 100},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.Objects);
    // The detail ends at 720 units, or at 100 pixels (457 units).
    const std::string detail =
        std::string(c.Units) == "0" ? kDetailColumns : Column("detail", "id", 1, Box(0, 1, 100, 16));
    CDwLayout& layout = Prepared(Painted(std::string("units=") + c.Units + " processing=1", detail + c.Objects));
    EXPECT_EQ(layout.TitleTop, c.TitleTop);
  }
}

struct UnitsCase {
  int Units;
  const char* BandHeight;
  int X, Y, W, H;             // the text, in the DataWindow's units
  int LineX1, LineY, LineX2;  // the rule
  int PenWidth;
  std::int32_t Height;
  std::vector<int> TextBox;  // in PowerBuilder units
  std::vector<int> Rule;
  std::int32_t RulePen;
};

TEST_F(CollectObjectsTest, GeometryAndPensArriveInPowerBuilderUnits) {
  // The stand-in's screen has 96 pixels per inch; a pixel is 32/7 units
  // across and 4 down, rounded.
  const UnitsCase cases[] = {
      {0, "200", 10, 20, 300, 60, 10, 150, 400, 5, 200, {10, 20, 310, 80}, {10, 150, 400}, 5},
      // Pixels: 7 -> 32, 77 -> 352; 5 -> 20, 20 -> 80; a 2-pixel pen is 8.
      {1, "50", 7, 5, 70, 15, 7, 40, 77, 2, 200, {32, 20, 352, 80}, {32, 160, 352}, 8},
      // 1/1000 inch: 125 is 12 pixels (55 across, 48 down), 1375 is 132
      // pixels (603), 375 is 36 (144), 500 is 48 (192); the band 2500 is
      // 240 pixels.
      {2, "2500", 125, 125, 1250, 250, 125, 500, 1375, 125, 960, {55, 48, 603, 144}, {55, 192, 603}, 48},
      // 1/1000 cm: 254 is 9.6 -> 10 pixels (46 across, 40 down), 2794 is
      // 105.6 -> 106 (485), 762 is 28.8 -> 29 (116), 2540 is 96 (384); the
      // band 5080 is 192 pixels.
      {3, "5080", 254, 254, 2540, 508, 254, 2540, 2794, 254, 768, {46, 40, 485, 116}, {46, 384, 485}, 40},
  };
  for (const UnitsCase& c : cases) {
    SCOPED_TRACE("units " + std::to_string(c.Units));
    const std::string bands = std::string("header(height=") + c.BandHeight +
                              " color=\"536870912\" )\r\nsummary(height=0 color=\"536870912\" )\r\n"
                              "footer(height=0 color=\"536870912\" )\r\ndetail(height=0 color=\"536870912\" )\r\n";
    CDwLayout& layout = Prepared(
        Painted("units=" + std::to_string(c.Units) + " processing=0",
                Text("header", "t", Box(c.X, c.Y, c.W, c.H)) + Line("header", "l", c.LineX1, c.LineY, c.LineX2, c.LineY,
                                                                    "pen.width=\"" + std::to_string(c.PenWidth) + "\""),
                3, bands));
    EXPECT_EQ(layout.Units, c.Units);
    ASSERT_TRUE(layout.HasBand("header"));
    EXPECT_EQ(layout.GetBand("header")->Height, c.Height);
    CBandObject* text = FindObject(layout, "header", "t");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((std::vector<int>{text->X1, text->Y1, text->X2, text->Y2}), c.TextBox);
    ASSERT_EQ(layout.GetBand("header")->HorizontalLines.size(), 1u);
    const CBandLine* rule = layout.GetBand("header")->HorizontalLines[0];
    EXPECT_EQ((std::vector<int>{rule->X1, rule->Y1, rule->X2}), c.Rule);
    EXPECT_EQ(rule->Y2, rule->Y1);
    EXPECT_EQ(rule->PenWidth, c.RulePen);
    EXPECT_EQ(rule->BorderStyle, c.RulePen <= 5 ? 1 : 2);
  }
}

struct KeptCase {
  const char* What;
  std::string Object;
  const char* Band;  // where it is collected, or null when it is not
};

TEST_F(CollectObjectsTest, TagsVisibilityTypesAndSizesDecideWhatIsCollected) {
  const std::string at = Box(400, 4, 200, 64);
  const KeptCase cases[] = {
      {"tag skip", Text("detail", "probe", at, "tag=\"skip\""), nullptr},
      {"tag SKIP", Text("detail", "probe", at, "tag=\"SKIP\""), nullptr},
      {"tag Skip", Text("detail", "probe", at, "tag=\"Skip\""), nullptr},
      {"tag skip among other words", Text("detail", "probe", at, "tag=\"skip it\""), "detail"},
      {"visible 0", Text("detail", "probe", at, "visible=\"0\""), nullptr},
      {"visible 0 with an expression", Text("detail", "probe", at, "visible=\"0~tif(id > 1, 1, 0)\""), "detail"},
      {"visible expression 0", Text("detail", "probe", at, "visible=\"1~t0\""), nullptr},
      {"10 wide", Text("detail", "probe", Box(400, 4, 10, 64)), nullptr},
      {"11 wide", Text("detail", "probe", Box(400, 4, 11, 64)), "detail"},
      {"10 high", Text("detail", "probe", Box(400, 4, 200, 10)), nullptr},
      {"10 high, growing", Text("detail", "probe", Box(400, 4, 200, 10), "height.autosize=yes"), "detail"},
      {"11 high", Text("detail", "probe", Box(400, 4, 200, 11)), "detail"},
      {"starting below the band", Text("detail", "probe", Box(400, 101, 200, 20)), nullptr},
      {"starting at the band's bottom", Text("detail", "probe", Box(400, 100, 200, 20)), "detail"},
      {"in a band of height 0", Text("footer", "probe", at), nullptr},
      {"a computed field", Compute("detail", "probe", "id * 2", at), "detail"},
      // The runtime cannot type what calls a function only the application knows.
      {"a computed field without a type", Compute("detail", "probe", "f_application(id) + 1", at), nullptr},
      {"a button", Other("button", "detail", "probe", at, "text=\"Go\""), nullptr},
      {"an oval", Other("oval", "detail", "probe", at), nullptr},
      {"an ellipse", Other("ellipse", "detail", "probe", at), nullptr},
      {"a group box", Other("groupbox", "detail", "probe", at, "text=\"Group\""), nullptr},
      {"a picture", Other("bitmap", "detail", "probe", at, "filename=\"logo.bmp\""), "detail"},
      {"a foreground text", Text("foreground", "probe", at), "header"},
      {"a background column", Column("background", "probe", 2, at), "header"},
  };
  const std::string bands =
      "header(height=200 color=\"536870912\" )\r\nsummary(height=100 color=\"536870912\" )\r\n"
      "footer(height=0 color=\"536870912\" )\r\ndetail(height=100 color=\"536870912\" )\r\n";
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.What);
    CDwLayout& layout =
        Prepared(Painted("processing=0", Column("detail", "id", 1, Box(10, 4, 300, 64)) + c.Object, 3, bands));
    int found = 0;
    std::string where;
    for (CBand* band : layout.Bands) {
      for (CBandObject* object : band->Objects) {
        if (object->Name != "probe") continue;
        ++found;
        where = band->Name;
      }
    }
    EXPECT_EQ(found, c.Band == nullptr ? 0 : 1);
    if (c.Band != nullptr) {
      EXPECT_EQ(where, c.Band);
    }
  }
}

TEST_F(CollectObjectsTest, AGraphIsAnObjectOfItsBand) {
  const std::string graph =
      "graph(band=detail height=\"90\" width=\"800\" graphtype=\"7\" perspective=\"2\" rotation=\"-20\" "
      "color=\"0\" backcolor=\"16777215\" shadecolor=\"8355711\" range= 0 border=\"3\" overlappercent=\"0\" "
      "spacing=\"100\" elevation=\"20\" depth=\"100\"x=\"400\" y=\"4\" height=\"90\" width=\"800\" name=gr_ids "
      "visible=\"1\" sizetodisplay=1 series=\"name\" category=\"id\" values=\"sum(id for graph)\" )\r\n";
  CDwLayout& layout = Prepared(Painted("processing=0", kDetailColumns + graph));
  CBandObject* object = FindObject(layout, "detail", "gr_ids");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Type, "graph");
  EXPECT_TRUE(object->IsGraph);
  EXPECT_EQ((std::vector<int>{object->X1, object->Y1, object->X2, object->Y2}), (std::vector<int>{400, 4, 1200, 94}));
}

TEST_F(CollectObjectsTest, AVisibleExpressionIsKeptAsWrittenUnlessItsBandPrintsOnce) {
  struct {
    const char* Band;
    int Rows;
    const char* Visible;
    bool Kept;
    const char* Expression;
  } cases[] = {
      {"detail", 3, "0~tIf(id > 1, 1, 0)", true, "If(id > 1, 1, 0)"},
      // The header shows row 1.
      {"header", 3, "0~tif(getrow() = 1, 1, 0)", true, ""},
      {"header", 3, "1~tif(getrow() = 1, 0, 1)", false, ""},
      // Without rows nothing is evaluated.
      {"header", 0, "0~tif(getrow() = 1, 1, 0)", true, "if(getrow() = 1, 1, 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Band) + " " + c.Visible);
    CDwLayout& layout = Prepared(Painted(
        "processing=0",
        kDetailColumns + Text(c.Band, "probe", Box(400, 10, 200, 64), std::string("visible=\"") + c.Visible + "\""),
        c.Rows));
    CBandObject* probe = FindObject(layout, c.Band, "probe");
    ASSERT_EQ(probe != nullptr, c.Kept);
    if (probe == nullptr) continue;
    EXPECT_EQ(probe->VisibleExpression, c.Expression);
    // A Visible expression is not registered.
    for (const ExpressionEntry& entry : layout.Expressions) EXPECT_NE(entry.Text, c.Expression);
  }
}

TEST_F(CollectObjectsTest, AnObjectReachingBelowItsBandIsCutToIt) {
  CDwLayout& layout =
      Prepared(Painted("processing=0", kDetailColumns + Text("detail", "probe", Box(400, 60, 200, 64))));
  CBandObject* probe = FindObject(layout, "detail", "probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->Y1, 60);
  EXPECT_EQ(probe->Y2, 100);
  EXPECT_FALSE(layout.GetBand("detail")->RowDependentGeometry);
}

TEST_F(CollectObjectsTest, AGrowingBandKeepsWhatLiesBelowItsHeight) {
  const std::string bands =
      "header(height=200 color=\"536870912\" )\r\nsummary(height=100 color=\"536870912\" )\r\n"
      "footer(height=80 color=\"536870912\" )\r\ndetail(height=100 color=\"536870912\" height.autosize=yes )\r\n";
  CDwLayout& layout = Prepared(Painted(
      "processing=0",
      kDetailColumns + Text("detail", "probe", Box(400, 150, 200, 64)) + Line("detail", "l_low", 10, 300, 700, 300), 3,
      bands));
  CBandObject* probe = FindObject(layout, "detail", "probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->Y1, 150);
  EXPECT_EQ(probe->Y2, 214);
  EXPECT_TRUE(layout.GetBand("detail")->RowDependentGeometry);
  EXPECT_EQ(Segments(layout, "detail"), (Names{"H 10 300 700 300"}));
}

TEST_F(CollectObjectsTest, GeometryExpressionsAreKeptOnlyWhereTheRowChanges) {
  const std::string objects =
      kDetailColumns +
      Text("detail", "moving", "x=\"50~tif(id > 1, 200, 60)\" y=\"4~tif(id > 1, 8, 4)\" height=\"64\" width=\"100\"") +
      Text("header", "head_x", "x=\"50~tif(getrow() = 1, 100, 300)\" y=\"4\" height=\"64\" width=\"100\"") +
      Text("summary", "sum_x", "x=\"50~tif(getrow() = 3, 500, 100)\" y=\"4\" height=\"64\" width=\"100\"");
  for (int processing : {0, 1}) {
    SCOPED_TRACE("processing " + std::to_string(processing));
    CDwLayout& layout = Prepared(Painted("processing=" + std::to_string(processing), objects));
    CBandObject* moving = FindObject(layout, "detail", "moving");
    ASSERT_NE(moving, nullptr);
    // Read at row 1, the expressions kept and registered.
    EXPECT_EQ(moving->X1, 60);
    EXPECT_EQ(moving->X2, 160);
    EXPECT_EQ(moving->Y1, 4);
    EXPECT_EQ(moving->XExpression, "if(id > 1, 200, 60)");
    EXPECT_EQ(moving->YExpression, "if(id > 1, 8, 4)");
    std::vector<std::string> registered;
    for (const ExpressionEntry& entry : layout.Expressions) registered.push_back(entry.Text);
    EXPECT_NE(std::find(registered.begin(), registered.end(), moving->XExpression), registered.end());
    // A y expression makes the detail's rows follow the data, except in
    // grids and crosstabs.
    EXPECT_EQ(layout.GetBand("detail")->RowDependentGeometry, processing == 0);

    // The header prints with row 1, the summary with the last row; their
    // boxes are fixed.
    CBandObject* head = FindObject(layout, "header", "head_x");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->X1, 100);
    EXPECT_EQ(head->XExpression, "");
    CBandObject* sum = FindObject(layout, "summary", "sum_x");
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->X1, 500);
    EXPECT_EQ(sum->XExpression, "");
  }
}

TEST_F(CollectObjectsTest, GeometryOfReversedAndNegativeBoxes) {
  CDwLayout& layout = Prepared(Painted("processing=0", kDetailColumns + Line("detail", "back", 700, 60, 10, 50) +
                                                           Text("detail", "left", Box(-20, -4, 200, 64))));
  ObjectGeometry line = layout.GetObjectGeometry("detail", "line", "back");
  EXPECT_EQ((std::vector<int>{line.X1, line.Y1, line.X2, line.Y2}), (std::vector<int>{10, 50, 700, 60}));
  ObjectGeometry text = layout.GetObjectGeometry("detail", "text", "left");
  EXPECT_EQ((std::vector<int>{text.X1, text.Y1, text.X2, text.Y2}), (std::vector<int>{0, 0, 180, 60}));
}

struct BandColourCase {
  const char* What;
  std::string Object;
  const char* Band;
  std::int32_t BackColor;
  const char* ColorExpression;
  bool Collected;
};

TEST_F(CollectObjectsTest, ABandColourObjectColoursItsBandAndIsNotCollected) {
  const std::string at = Box(400, 4, 200, 64);
  const BandColourCase cases[] = {
      {"a text", Text("detail", "probe", at, "tag=\"kesto_bandcolor\" background.color=\"255\""), "detail", 255, "",
       false},
      {"in capitals", Text("detail", "probe", at, "tag=\"KESTO_BandColor\" background.color=\"255\""), "detail", 255,
       "", false},
      {"with a trailing space", Text("detail", "probe", at, "tag=\"kesto_bandcolor \" background.color=\"255\""),
       "detail", kPbTransparent, "", true},
      {"a rectangle's fill",
       Rectangle("rectangle", "detail", "probe", at,
                 "tag=\"kesto_bandcolor\" brush.color=\"65535\" background.color=\"255\""),
       "detail", 65535, "", false},
      {"a round rectangle's fill",
       Rectangle("roundrectangle", "detail", "probe", at, "tag=\"kesto_bandcolor\" brush.color=\"65535\""), "detail",
       65535, "", false},
      {"an expression",
       Text("detail", "probe", at, "tag=\"kesto_bandcolor\" background.color=\"255~tif(id > 1, 65280, 255)\""),
       "detail", 255, "if(id > 1, 65280, 255)", false},
      {"an expression in the header",
       Text("header", "probe", at, "tag=\"kesto_bandcolor\" background.color=\"0~tif(getrow() = 1, 65280, 255)\""),
       "header", 65280, "", false},
      {"the window colour", Text("summary", "probe", at, "tag=\"kesto_bandcolor\" background.color=\"1073741824\""),
       "summary", static_cast<std::int32_t>(GetSysColor(COLOR_WINDOW)), "", false},
  };
  for (const BandColourCase& c : cases) {
    SCOPED_TRACE(c.What);
    CDwLayout& layout = Prepared(Painted("processing=0", kDetailColumns + c.Object));
    ASSERT_TRUE(layout.HasBand(c.Band));
    CBand* band = layout.GetBand(c.Band);
    EXPECT_EQ(band->BackColor, c.BackColor);
    EXPECT_EQ(band->ColorExpression, c.ColorExpression);
    EXPECT_EQ(FindObject(layout, c.Band, "probe") != nullptr, c.Collected);
  }
}

TEST_F(CollectObjectsTest, TheLastBandColourObjectOfABandWins) {
  CDwLayout& layout = Prepared(Painted(
      "processing=0",
      kDetailColumns +
          Text("summary", "first", Box(10, 4, 200, 64), "tag=\"kesto_bandcolor\" background.color=\"255\"") +
          Text("summary", "second", Box(300, 4, 200, 64), "tag=\"kesto_bandcolor\" background.color=\"65280\"")));
  EXPECT_EQ(layout.GetBand("summary")->BackColor, 65280);
  EXPECT_TRUE(layout.GetBand("summary")->Objects.empty());
}

TEST_F(CollectObjectsTest, DescribeWithExpressionSplitsValueAndExpression) {
  struct {
    const char* Color;
    const char* Value;
    const char* Expression;
  } cases[] = {
      {"0~tif(id > 1, 255, 0)", "0", "if(id > 1, 255, 0)"},
      {"0~t255", "255", ""},
      {"65280", "65280", ""},
      {" 12 ~tid * 2", "12", "id * 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Color);
    CDwLayout& layout = Prepared(Painted(
        "processing=0", Column("detail", "id", 1, Box(10, 4, 300, 64), std::string("color=\"") + c.Color + "\"")));
    std::string value = "x";
    std::string expression = "y";
    layout.DescribeWithExpression("id.Color", value, expression);
    EXPECT_EQ(value, c.Value);
    EXPECT_EQ(expression, c.Expression);
    layout.DescribeWithExpression("id.NoSuchProperty", value, expression);
    EXPECT_EQ(value, "");
    EXPECT_EQ(expression, "");
  }
}

// The printed report of the fixtures, every band as its source reads.
TEST_F(CollectObjectsTest, ARegionalSalesReportIsReadAsItsSourceReads) {
  CDwLayout& layout = PreparedFixture("region_sales_report.srd");
  EXPECT_EQ(layout.Processing, 0);
  EXPECT_EQ(layout.GroupLevels, 1);
  EXPECT_EQ(BandNames(layout), (Names{"header", "header.1", "detail", "trailer.1", "summary", "footer"}));
  EXPECT_EQ(ObjectNames(layout, "header"),
            (Names{"title_t", "printed_c", "region_t", "city_t", "product_t", "quantity_t", "amount_t", "sold_t"}));
  EXPECT_EQ(ObjectNames(layout, "header.1"), (Names{"region_h"}));
  EXPECT_EQ(ObjectNames(layout, "detail"), (Names{"region", "city", "product", "quantity", "amount", "sold"}));
  EXPECT_EQ(ObjectNames(layout, "trailer.1"), (Names{"region_total_t", "region_quantity", "region_amount"}));
  EXPECT_EQ(ObjectNames(layout, "summary"), (Names{"grand_total_t", "grand_total"}));
  EXPECT_EQ(ObjectNames(layout, "footer"), (Names{"page_c"}));

  struct {
    const char* Band;
    const char* Name;
    const char* Type;
    std::vector<int> Box;
  } boxes[] = {
      {"header", "title_t", "text", {9, 8, 2711, 100}},
      {"header", "printed_c", "compute", {9, 108, 2711, 164}},
      {"header", "amount_t", "text", {1746, 212, 2199, 276}},
      {"header.1", "region_h", "column", {9, 8, 910, 72}},
      {"detail", "quantity", "column", {1481, 4, 1728, 68}},
      {"detail", "sold", "column", {2217, 4, 2711, 68}},
      {"trailer.1", "region_amount", "compute", {1746, 12, 2199, 76}},
      {"summary", "grand_total", "compute", {1746, 24, 2199, 96}},
      {"footer", "page_c", "compute", {9, 8, 2711, 68}},
  };
  for (const auto& b : boxes) {
    CBandObject* object = FindObject(layout, b.Band, b.Name);
    ASSERT_NE(object, nullptr) << b.Name;
    EXPECT_EQ(object->Type, b.Type) << b.Name;
    EXPECT_EQ((std::vector<int>{object->X1, object->Y1, object->X2, object->Y2}), b.Box) << b.Name;
    EXPECT_FALSE(object->IsLayerObject) << b.Name;
    EXPECT_EQ(object->VisibleExpression, "") << b.Name;
  }
  EXPECT_EQ(FindObject(layout, "header", "title_t")->Text, "Regional Sales");
  // The title's colour expression is evaluated at row 1.
  EXPECT_EQ(FindObject(layout, "header", "title_t")->TextColor, 8388608);
  EXPECT_EQ(FindObject(layout, "detail", "amount")->TextColorExpression, "if(amount < 0, 255, 0)");
  EXPECT_EQ(FindObject(layout, "summary", "grand_total")->Border, 2);

  // The rule under the column headers, and its copy at the top of the group
  // header that follows the header.
  EXPECT_EQ(Segments(layout, "header"), (Names{"H 9 284 2711 284"}));
  EXPECT_EQ(Segments(layout, "header.1"), (Names{"H 9 0 2711 0 copy"}));
  const CBandLine* rule = layout.GetBand("header")->HorizontalLines[0];
  EXPECT_EQ(rule->Type, "line");
  EXPECT_EQ(rule->Name, "l_header");
  EXPECT_EQ(rule->Color, static_cast<std::int32_t>(GetSysColor(COLOR_WINDOWTEXT)));
  EXPECT_EQ(rule->PenWidth, 5);
  EXPECT_EQ(rule->BorderStyle, 1);
  EXPECT_FALSE(rule->IsCopy);
  const CBandLine* copy = layout.GetBand("header.1")->HorizontalLines[0];
  EXPECT_EQ(copy->Name, "l_header");
  EXPECT_EQ(copy->Color, rule->Color);

  // The boxed grand total: four sides, thin and black.
  EXPECT_EQ(Segments(layout, "summary"),
            (Names{"H 1746 24 2199 24", "H 1746 96 2199 96", "V 1746 24 1746 96", "V 2199 24 2199 96"}));
  for (const CBandLine* side : layout.GetBand("summary")->HorizontalLines) {
    EXPECT_EQ(side->Type, "compute");
    EXPECT_EQ(side->Color, 0);
    EXPECT_EQ(side->PenWidth, 5);
    EXPECT_EQ(side->BorderStyle, 1);
  }
  for (const char* band : {"detail", "trailer.1", "footer"}) EXPECT_TRUE(Segments(layout, band).empty()) << band;

  EXPECT_EQ(layout.TitleTop, 0);
  EXPECT_EQ(layout.HeaderBandName, "header");
  EXPECT_EQ(layout.RowsPerDetail, 1);
  EXPECT_EQ(layout.GetBand("detail")->ColorExpression, "if(mod(getrow(), 2) = 0, 15790320, 16777215)");
  for (const CBand* band : layout.Bands) EXPECT_FALSE(band->RowDependentGeometry) << band->Name;
}

}  // namespace
