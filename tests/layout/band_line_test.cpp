// Line segments: what lines, rectangles and boxed or underlined objects give,
// their pens as border styles, the merging of collinear pieces and the copies
// of rules on the seam between two bands.
#include "layout/band_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "export/progress_state.h"
#include "layout/band.h"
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
using layouttest::Painted;
using layouttest::Rectangle;
using layouttest::Segments;
using layouttest::Text;
using Names = std::vector<std::string>;

// A header tall enough that nothing in these tests lies on its seam.
const char kTallHeader[] =
    "header(height=400 color=\"536870912\" )\r\nsummary(height=100 color=\"536870912\" )\r\n"
    "footer(height=80 color=\"536870912\" )\r\ndetail(height=100 color=\"536870912\" )\r\n";

class SegmentTest : public layouttest::CLayoutPassTest {
 protected:
  // The objects and segments as the reading leaves them, before the passes
  // that place and sort them.
  CDwLayout& Prepared(const std::string& source) { return Read(FromSource(source)); }
  // The first segment of band, horizontal or else vertical.
  CBandLine* FirstSegment(const std::string& band) {
    if (!Layout->HasBand(band)) return nullptr;
    CBand* owner = Layout->GetBand(band);
    if (!owner->HorizontalLines.empty()) return owner->HorizontalLines[0];
    return owner->VerticalLines.empty() ? nullptr : owner->VerticalLines[0];
  }
};

struct SegmentCase {
  const char* What;
  std::string Object;
  Names Expected;
};

TEST_F(SegmentTest, LinesRectanglesAndBordersGiveTheirSegments) {
  const Names four = {"H 10 50 111 50", "H 10 101 111 101", "V 10 50 10 101", "V 111 50 111 101"};
  const SegmentCase cases[] = {
      {"a line 100 wide", Line("header", "probe", 10, 50, 110, 53), {}},
      {"a line 101 wide", Line("header", "probe", 10, 50, 111, 53), {"H 10 50 111 53"}},
      {"a line 101 wide and 6 high", Line("header", "probe", 10, 50, 111, 56), {}},
      {"a line drawn backwards", Line("header", "probe", 111, 53, 10, 50), {"H 10 50 111 53"}},
      {"a vertical line 49 high", Line("header", "probe", 20, 100, 25, 149), {}},
      {"a vertical line 50 high", Line("header", "probe", 20, 100, 25, 150), {"V 20 100 25 150"}},
      {"a vertical line 6 wide", Line("header", "probe", 20, 100, 26, 150), {}},
      {"a diagonal", Line("header", "probe", 10, 50, 300, 250), {}},
      {"a rectangle 100 by 40", Rectangle("rectangle", "header", "probe", Box(10, 50, 100, 40)), {}},
      {"a rectangle 100 by 29", Rectangle("rectangle", "header", "probe", Box(10, 50, 100, 29)), {"H 10 50 110 50"}},
      {"a rectangle 29 by 50", Rectangle("rectangle", "header", "probe", Box(10, 50, 29, 50)), {"V 10 50 10 100"}},
      {"a rectangle 30 by 50", Rectangle("rectangle", "header", "probe", Box(10, 50, 30, 50)), {}},
      {"a rectangle 100 by 50",
       Rectangle("rectangle", "header", "probe", Box(10, 50, 100, 50)),
       {"H 10 50 110 50", "H 10 100 110 100", "V 10 50 10 100", "V 110 50 110 100"}},
      {"a round rectangle 100 by 29",
       Rectangle("roundrectangle", "header", "probe", Box(10, 50, 100, 29)),
       {"H 10 50 110 50"}},
      {"a round rectangle 101 by 51", Rectangle("roundrectangle", "header", "probe", Box(10, 50, 101, 51)), four},
      {"a boxed text 100 wide", Text("header", "probe", Box(10, 50, 100, 60), "border=\"2\""), {}},
      {"a boxed text 101 by 51", Text("header", "probe", Box(10, 50, 101, 51), "border=\"2\""), four},
      {"a boxed text 101 by 50", Text("header", "probe", Box(10, 50, 101, 50), "border=\"2\""), {}},
      {"an underlined text", Text("header", "probe", Box(10, 50, 101, 51), "border=\"4\""), {"H 10 101 111 101"}},
      {"a boxed column", Column("header", "probe", 2, Box(10, 50, 101, 51), "border=\"2\""), four},
      {"an underlined computed field",
       Compute("header", "probe", "id * 2", Box(10, 50, 101, 51), "border=\"4\""),
       {"H 10 101 111 101"}},
      {"a shadow box", Text("header", "probe", Box(10, 50, 101, 51), "border=\"1\""), {}},
      {"a lowered text", Text("header", "probe", Box(10, 50, 101, 51), "border=\"5\""), {}},
      {"a line told to skip its border",
       Line("header", "probe", 10, 50, 300, 50, "tag=\"no kesto_skipborder here\""),
       {}},
      {"a rectangle told to skip its border",
       Rectangle("rectangle", "header", "probe", Box(10, 50, 100, 50), "tag=\"kesto_skipborder\""),
       {}},
      {"a boxed text told to skip its border",
       Text("header", "probe", Box(10, 50, 101, 51), "border=\"2\" tag=\"Kesto_SkipBorder please\""),
       {}},
  };
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(c.What);
    CDwLayout& layout = Prepared(Painted("processing=0", c.Object, 3, kTallHeader));
    EXPECT_EQ(Segments(layout, "header"), c.Expected);
  }
}

TEST_F(SegmentTest, ABorderedObjectsSegmentsComeWithOrWithoutTheObject) {
  struct {
    const char* More;
    size_t Segments;
    bool Collected;
    bool SkipBorder;
  } cases[] = {
      {"text=\"\" border=\"2\"", 4, false, false},
      {"text=\"\" border=\"4\"", 1, false, false},
      {"text=\"\" border=\"0\"", 0, true, false},
      {"text=\"Total\" border=\"2\"", 4, true, false},
      {"text=\"Total\" border=\"2\" tag=\"kesto_skipborder\"", 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.More);
    CDwLayout& layout =
        Prepared(Painted("processing=0", Text("header", "probe", Box(10, 50, 200, 60), c.More), 3, kTallHeader));
    EXPECT_EQ(Segments(layout, "header").size(), c.Segments);
    CBandObject* probe = FindObject(layout, "header", "probe");
    EXPECT_EQ(probe != nullptr, c.Collected);
    if (probe != nullptr) {
      EXPECT_EQ(probe->SkipBorder, c.SkipBorder);
    }
  }
}

struct PenCase {
  const char* What;
  std::string Object;
  const char* Band;
  std::int32_t Color;
  std::int32_t PenWidth;
  std::int32_t PenStyle;
  std::int32_t BorderStyle;
  const char* ColorExpression;
};

TEST_F(SegmentTest, PensBecomeBorderStylesAndColours) {
  const std::string rule = "header";
  auto line = [](const std::string& band, const std::string& pen) { return Line(band, "probe", 10, 50, 300, 50, pen); };
  const std::string pen = " pen.color=\"65280\" pen.width=\"10\" pen.style=\"1\"";
  auto rectangle = [&pen](const std::string& brush) {
    return Rectangle("rectangle", "detail", "probe", Box(10, 20, 300, 60), brush + pen);
  };
  const PenCase cases[] = {
      {"thin", line(rule, "pen.color=\"255\" pen.width=\"5\" pen.style=\"0\""), "header", 255, 5, 0, 1, ""},
      {"medium", line(rule, "pen.width=\"6\" pen.style=\"0\""), "header", 0, 6, 0, 2, ""},
      {"dashed", line(rule, "pen.width=\"9\" pen.style=\"1\""), "header", 0, 9, 1, 3, ""},
      {"dotted", line(rule, "pen.style=\"2\""), "header", 0, 5, 2, 4, ""},
      {"dash-dot", line(rule, "pen.style=\"3\""), "header", 0, 5, 3, 4, ""},
      {"no width", line(rule, "pen.width=\"0\""), "header", 0, 5, 0, 1, ""},
      {"the window text colour", line(rule, "pen.color=\"33554432\""), "header",
       static_cast<std::int32_t>(GetSysColor(COLOR_WINDOWTEXT)), 5, 0, 1, ""},
      {"a colour expression in the header", line(rule, "pen.color=\"0~tif(getrow() = 1, 255, 0)\""), "header", 255, 5,
       0, 1, ""},
      {"a colour expression in the detail", line("detail", "pen.color=\"0~tIf(id > 1, 255, 0)\""), "detail", 0, 5, 0, 1,
       "if(id > 1, 255, 0)"},
      // A solid fill darker than white draws the sides, thin and solid.
      {"a solid red fill", rectangle("brush.hatch=\"6\" brush.color=\"255\""), "detail", 255, 5, 0, 1, ""},
      {"a solid fill just below white", rectangle("brush.hatch=\"6\" brush.color=\"16777214\""), "detail", 16777214, 5,
       0, 1, ""},
      {"a solid white fill", rectangle("brush.hatch=\"6\" brush.color=\"16777215\""), "detail", 65280, 10, 1, 3, ""},
      {"a hatched red fill", rectangle("brush.hatch=\"7\" brush.color=\"255\""), "detail", 65280, 10, 1, 3, ""},
      {"a transparent fill", rectangle("brush.hatch=\"6\" brush.color=\"536870912\""), "detail", 65280, 10, 1, 3, ""},
      {"a rectangle's pen colour expression",
       Rectangle("rectangle", "detail", "probe", Box(10, 20, 300, 60), "pen.color=\"255~tif(id > 1, 0, 255)\""),
       "detail", 255, 5, 0, 1, ""},
      // The border of a text is thin and black, whatever its colours.
      {"a boxed text",
       Text("detail", "probe", Box(10, 20, 300, 60), "border=\"2\" color=\"255\" background.color=\"65280\""), "detail",
       0, 5, 0, 1, ""},
  };
  for (const PenCase& c : cases) {
    SCOPED_TRACE(c.What);
    Prepared(Painted("processing=0", c.Object, 3, kTallHeader));
    CBandLine* segment = FirstSegment(c.Band);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->Color, c.Color);
    EXPECT_EQ(segment->PenWidth, c.PenWidth);
    EXPECT_EQ(segment->PenStyle, c.PenStyle);
    EXPECT_EQ(segment->BorderStyle, c.BorderStyle);
    EXPECT_EQ(segment->ColorExpression, c.ColorExpression);
    EXPECT_EQ(segment->Layout, Layout.get());
    EXPECT_EQ(segment->Name, "probe");
  }
}

TEST_F(SegmentTest, EverySideOfAFilledBoxTakesTheFill) {
  CDwLayout& layout = Prepared(
      Painted("processing=0",
              Rectangle("rectangle", "detail", "r_box", Box(10, 20, 300, 60), "brush.hatch=\"6\" brush.color=\"255\""),
              3, kTallHeader));
  CBand* detail = layout.GetBand("detail");
  ASSERT_EQ(detail->HorizontalLines.size() + detail->VerticalLines.size(), 4u);
  for (auto* list : {&detail->HorizontalLines, &detail->VerticalLines}) {
    for (const CBandLine* side : *list) {
      EXPECT_EQ(side->Color, 255);
      EXPECT_EQ(side->BorderStyle, 1);
      EXPECT_EQ(side->Type, "rectangle");
      EXPECT_EQ(side->IsHorizontal, list == &detail->HorizontalLines);
    }
  }
}

TEST_F(SegmentTest, SegmentsFollowTheirObjectsSlideUpVisibilityAndGeometry) {
  struct {
    const char* What;
    std::string Object;
    bool SlidesUp;
  } slides[] = {
      {"directly above", Rectangle("rectangle", "detail", "probe", Box(10, 20, 300, 60), "slideup=directlyabove"),
       true},
      {"all above", Line("detail", "probe", 10, 50, 300, 50, "slideup=allabove"), true},
      {"no", Rectangle("rectangle", "detail", "probe", Box(10, 20, 300, 60), "slideup=no"), false},
      {"a boxed text", Text("detail", "probe", Box(10, 20, 300, 60), "border=\"2\" slideup=directlyabove"), true},
  };
  for (const auto& c : slides) {
    SCOPED_TRACE(c.What);
    Prepared(Painted("processing=0", c.Object, 3, kTallHeader));
    CBandLine* segment = FirstSegment("detail");
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->SlidesUp, c.SlidesUp);
  }

  // The object's Visible expression as written, and its geometry
  // expressions (x, y, width, height of a rectangle) on every side.
  Prepared(Painted("processing=0",
                   Rectangle("rectangle", "detail", "probe",
                             "x=\"10~tif(id > 1, 20, 10)\" y=\"20\" height=\"60~tRowHeight() - 20\" width=\"300\"",
                             "visible=\"1~tIf(id > 1, 1, 0)\""),
                   3, kTallHeader));
  CBand* detail = Layout->GetBand("detail");
  ASSERT_EQ(detail->HorizontalLines.size(), 2u);
  ASSERT_EQ(detail->VerticalLines.size(), 2u);
  for (auto* list : {&detail->HorizontalLines, &detail->VerticalLines}) {
    for (const CBandLine* side : *list) {
      EXPECT_EQ(side->VisibleExpression, "If(id > 1, 1, 0)");
      EXPECT_EQ(side->XExpression, "if(id > 1, 20, 10)");
      EXPECT_EQ(side->YExpression, "");
      EXPECT_EQ(side->HeightExpression, "rowheight() - 20");
      EXPECT_FALSE(side->TopFollowsRowHeight);
      EXPECT_TRUE(side->BottomFollowsRowHeight);
    }
  }
}

TEST_F(SegmentTest, ALinesEndsFollowTheRowHeightThroughItsYExpressions) {
  const std::string vertical =
      "line(band=detail x1=\"50\" y1=\"0~tRowHeight() - RowHeight()\" x2=\"50\" y2=\"90~tRowHeight() - 4\" "
      "name=v_rule visible=\"1\" pen.style=\"0\" pen.width=\"5\" pen.color=\"0\" background.mode=\"2\" "
      "background.color=\"1073741824\" )\r\n";
  Prepared(Painted("processing=0", vertical, 3, kTallHeader));
  CBandLine* segment = FirstSegment("detail");
  ASSERT_NE(segment, nullptr);
  EXPECT_FALSE(segment->IsHorizontal);
  EXPECT_EQ(segment->YExpression, "rowheight() - rowheight()");
  EXPECT_EQ(segment->HeightExpression, "rowheight() - 4");
  EXPECT_TRUE(segment->TopFollowsRowHeight);
  EXPECT_TRUE(segment->BottomFollowsRowHeight);
}

// Segments made by hand, as the object reader hands them to a band.
class MergeTest : public SegmentTest {
 protected:
  CBand* EmptyBand() {
    // The only object is hidden: the band starts without objects or lines,
    // and the grid's x range is untouched.
    Prepared(Painted("processing=0", Column("detail", "id", 1, Box(10, 4, 300, 64), "visible=\"0\"")));
    return Layout->GetBand("detail");
  }
  CBandLine* Made(bool horizontal, int x1, int y1, int x2, int y2, int color = 0, int width = 5,
                  const std::string& visible = std::string()) {
    CBandLine* line = new CBandLine(Context.get());
    line->SetGeometry(x1, y1, x2, y2, "", "", "", "");
    line->IsHorizontal = horizontal;
    line->Color = color;
    line->PenWidth = width;
    line->VisibleExpression = visible;
    return line;
  }
};

struct MergeCase {
  const char* What;
  int FirstFrom, FirstTo, FirstAt;  // along, along, across
  int SecondFrom, SecondTo, SecondAt;
  int SecondColor, SecondWidth;
  const char* FirstVisible;
  const char* SecondVisible;
  int SecondPenStyle;
  Names Horizontal;
};

TEST_F(MergeTest, CollinearPiecesOfOneStrokeBecomeOneSegment) {
  const MergeCase cases[] = {
      {"8 apart", 0, 400, 100, 410, 800, 108, 0, 5, "", "", 0, {"H 0 100 800 100"}},
      {"9 apart", 0, 400, 100, 410, 800, 109, 0, 5, "", "", 0, {"H 0 100 400 100", "H 410 109 800 109"}},
      {"the later one higher", 0, 400, 108, 410, 800, 100, 0, 5, "", "", 0, {"H 0 108 800 108"}},
      {"a gap of 20", 0, 400, 100, 420, 800, 100, 0, 5, "", "", 0, {"H 0 100 800 100"}},
      {"a gap of 21", 0, 400, 100, 421, 800, 100, 0, 5, "", "", 0, {"H 0 100 400 100", "H 421 100 800 100"}},
      {"the later one to the left", 410, 800, 100, 0, 400, 100, 0, 5, "", "", 0, {"H 0 100 800 100"}},
      {"overlapping", 0, 400, 100, 200, 300, 100, 0, 5, "", "", 0, {"H 0 100 400 100"}},
      {"another colour", 0, 400, 100, 410, 800, 100, 255, 5, "", "", 0, {"H 0 100 400 100", "H 410 100 800 100"}},
      {"another width", 0, 400, 100, 410, 800, 100, 0, 10, "", "", 0, {"H 0 100 400 100", "H 410 100 800 100"}},
      {"another pen style", 0, 400, 100, 410, 800, 100, 0, 5, "", "", 1, {"H 0 100 800 100"}},
      {"other Visible expressions",
       0,
       400,
       100,
       410,
       800,
       100,
       0,
       5,
       "id > 1",
       "id > 2",
       0,
       {"H 0 100 400 100", "H 410 100 800 100"}},
      {"one Visible expression", 0, 400, 100, 410, 800, 100, 0, 5, "id > 1", "id > 1", 0, {"H 0 100 800 100"}},
      {"one without", 0, 400, 100, 410, 800, 100, 0, 5, "id > 1", "", 0, {"H 0 100 400 100", "H 410 100 800 100"}},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.What);
    CBand* band = EmptyBand();
    band->AddHorizontalLine(Made(true, c.FirstFrom, c.FirstAt, c.FirstTo, c.FirstAt, 0, 5, c.FirstVisible));
    CBandLine* second =
        Made(true, c.SecondFrom, c.SecondAt, c.SecondTo, c.SecondAt, c.SecondColor, c.SecondWidth, c.SecondVisible);
    second->PenStyle = c.SecondPenStyle;
    band->AddHorizontalLine(second);
    EXPECT_EQ(Segments(*Layout, "detail"), c.Horizontal);

    // The same pieces standing upright merge by the same rules.
    CBand* upright = EmptyBand();
    upright->AddVerticalLine(Made(false, c.FirstAt, c.FirstFrom, c.FirstAt, c.FirstTo, 0, 5, c.FirstVisible));
    upright->AddVerticalLine(
        Made(false, c.SecondAt, c.SecondFrom, c.SecondAt, c.SecondTo, c.SecondColor, c.SecondWidth, c.SecondVisible));
    Names vertical;
    for (const std::string& h : c.Horizontal) {
      // "H from at to at" becomes "V at from at to".
      std::vector<std::string> parts;
      size_t start = 2;
      for (size_t space = h.find(' ', start); space != std::string::npos; space = h.find(' ', start)) {
        parts.push_back(h.substr(start, space - start));
        start = space + 1;
      }
      parts.push_back(h.substr(start));
      vertical.push_back("V " + parts[1] + " " + parts[0] + " " + parts[3] + " " + parts[2]);
    }
    EXPECT_EQ(Segments(*Layout, "detail"), vertical);
  }
}

TEST_F(MergeTest, OnlyKeptVerticalSegmentsWidenTheGridsXRange) {
  CBand* band = EmptyBand();
  ASSERT_EQ(Layout->Grid->MinX, 30000);
  ASSERT_EQ(Layout->Grid->MaxX, 0);
  band->AddHorizontalLine(Made(true, 0, 50, 900, 50));
  EXPECT_EQ(Layout->Grid->MinX, 30000);
  EXPECT_EQ(Layout->Grid->MaxX, 0);
  band->AddVerticalLine(Made(false, 200, 0, 200, 60));
  EXPECT_EQ(Layout->Grid->MinX, 200);
  EXPECT_EQ(Layout->Grid->MaxX, 200);
  // Merged into the one at 200: the range stays.
  band->AddVerticalLine(Made(false, 205, 40, 205, 90));
  EXPECT_EQ(Layout->Grid->MaxX, 200);
  EXPECT_EQ(band->VerticalLines.size(), 1u);
  // A line's own width counts at its right.
  band->AddVerticalLine(Made(false, 500, 0, 505, 90));
  band->AddVerticalLine(Made(false, 100, 0, 100, 90));
  EXPECT_EQ(Layout->Grid->MinX, 100);
  EXPECT_EQ(Layout->Grid->MaxX, 505);
  band->AddVerticalLine(nullptr);
  band->AddHorizontalLine(nullptr);
  EXPECT_EQ(band->VerticalLines.size(), 3u);
  EXPECT_EQ(band->HorizontalLines.size(), 1u);
}

TEST_F(MergeTest, CopiesAreNeverMerged) {
  CBand* band = EmptyBand();
  CBandLine* copy = Made(true, 0, 0, 400, 0);
  copy->IsCopy = true;
  band->AddHorizontalLine(copy);
  band->AddHorizontalLine(Made(true, 410, 0, 800, 0));
  CBandLine* again = Made(true, 0, 2, 400, 2);
  again->IsCopy = true;
  band->AddHorizontalLine(again);
  EXPECT_EQ(Segments(*Layout, "detail"), (Names{"H 0 0 400 0 copy", "H 410 0 800 0", "H 0 2 400 2 copy"}));
}

TEST_F(SegmentTest, RulesOfOneStrokeReadFromADataWindowMerge) {
  CDwLayout& layout = Prepared(
      Painted("processing=0",
              Line("header", "left", 0, 100, 400, 100) + Line("header", "right", 410, 108, 800, 108) +
                  Line("header", "lower", 0, 209, 400, 209) + Line("header", "lower_right", 410, 200, 800, 200) +
                  Line("header", "up", 100, 250, 100, 300) + Line("header", "up_too", 108, 310, 108, 380),
              3, kTallHeader));
  EXPECT_EQ(Segments(layout, "header"),
            (Names{"H 0 100 800 100", "H 0 209 400 209", "H 410 200 800 200", "V 100 250 100 380"}));
  // The segment kept is the first piece's.
  EXPECT_EQ(layout.GetBand("header")->HorizontalLines[0]->Name, "left");
}

struct MirrorCase {
  const char* What;
  std::string Objects;
  Names Header;
  Names Detail;
  Names Summary;
};

TEST_F(SegmentTest, RulesOnTheSeamOfTwoBandsAreCopiedIntoBoth) {
  const std::string detailRule = Line("detail", "d_mid", 10, 50, 700, 50);
  const MirrorCase cases[] = {
      {"a rule at the header's bottom",
       Line("header", "probe", 10, 190, 700, 190) + detailRule,
       {"H 10 190 700 190"},
       {"H 10 50 700 50", "H 10 0 700 0 copy"},
       {}},
      {"a rule 20 above it",
       Line("header", "probe", 10, 180, 700, 180) + detailRule,
       {"H 10 180 700 180"},
       {"H 10 50 700 50"},
       {}},
      {"a rule at the detail's top",
       Line("header", "h_mid", 10, 100, 700, 100) + Line("detail", "probe", 10, 20, 700, 20),
       {"H 10 100 700 100", "H 10 200 700 200 copy"},
       {"H 10 20 700 20"},
       {}},
      {"a rule 21 below it",
       Line("header", "h_mid", 10, 100, 700, 100) + Line("detail", "probe", 10, 21, 700, 21),
       {"H 10 100 700 100"},
       {"H 10 21 700 21"},
       {}},
      {"a rule at the detail's bottom",
       Line("detail", "probe", 10, 95, 700, 95) + Line("summary", "s_mid", 10, 50, 700, 50),
       {},
       {"H 10 95 700 95"},
       {"H 10 50 700 50", "H 10 0 700 0 copy"}},
      {"a rule at the summary's top",
       Line("detail", "d_mid", 10, 50, 700, 50) + Line("summary", "probe", 10, 5, 700, 5),
       {},
       {"H 10 50 700 50", "H 10 100 700 100 copy"},
       {"H 10 5 700 5"}},
      {"the top of a boxed total",
       Line("detail", "d_mid", 10, 50, 700, 50) + Text("summary", "probe", Box(100, 10, 300, 60), "border=\"2\""),
       {},
       {"H 10 50 700 50", "H 100 100 400 100 copy"},
       {"H 100 10 400 10", "H 100 70 400 70", "V 100 10 100 70", "V 400 10 400 70"}},
  };
  for (const MirrorCase& c : cases) {
    SCOPED_TRACE(c.What);
    CDwLayout& layout = Prepared(Painted("processing=0", c.Objects));
    EXPECT_EQ(Segments(layout, "header"), c.Header);
    EXPECT_EQ(Segments(layout, "detail"), c.Detail);
    EXPECT_EQ(Segments(layout, "summary"), c.Summary);
  }
}

TEST_F(SegmentTest, ACopyIsAPlainRuleOfTheSameName) {
  // A detail rule at its bottom, shown for some rows and moving with x.
  const std::string rule =
      "line(band=detail x1=\"10~tif(id > 1, 20, 10)\" y1=\"95\" x2=\"700\" y2=\"95\" name=d_rule "
      "visible=\"1~tid > 1\" pen.style=\"1\" pen.width=\"9\" pen.color=\"255\" background.mode=\"2\" "
      "background.color=\"1073741824\" )\r\n";
  CDwLayout& layout = Prepared(Painted("processing=0", rule + Text("summary", "s_t", Box(10, 30, 300, 60))));
  ASSERT_TRUE(layout.HasBand("summary"));
  ASSERT_EQ(layout.GetBand("summary")->HorizontalLines.size(), 1u);
  const CBandLine* copy = layout.GetBand("summary")->HorizontalLines[0];
  const CBandLine* own = layout.GetBand("detail")->HorizontalLines[0];
  EXPECT_TRUE(copy->IsCopy);
  EXPECT_FALSE(own->IsCopy);
  EXPECT_EQ(own->VisibleExpression, "id > 1");
  EXPECT_EQ(copy->VisibleExpression, "");
  EXPECT_EQ(copy->Name, "d_rule");
  EXPECT_EQ(copy->Type, "line");
  EXPECT_EQ((std::vector<int>{copy->X1, copy->Y1, copy->X2, copy->Y2}), (std::vector<int>{10, 0, 700, 0}));
  EXPECT_EQ(copy->XExpression, "if(id > 1, 20, 10)");
  EXPECT_EQ(copy->YExpression, "");
  EXPECT_EQ(copy->WidthExpression, "");
  EXPECT_EQ(copy->HeightExpression, "");
  EXPECT_EQ(copy->Color, 255);
  EXPECT_EQ(copy->PenWidth, 9);
  EXPECT_EQ(copy->BorderStyle, 3);
  EXPECT_TRUE(copy->IsHorizontal);
}

TEST_F(SegmentTest, NoCopyGoesToABandWithoutObjectsOrToAGrid) {
  // Without a detail band the header's bottom rule stays alone.
  CDwLayout& alone =
      Prepared(Painted("processing=0", Line("header", "probe", 10, 190, 700, 190) +
                                           Column("detail", "id", 1, Box(10, 4, 300, 64), "visible=\"0\"")));
  EXPECT_EQ(BandNames(alone), (Names{"header"}));
  EXPECT_EQ(Segments(alone, "header"), (Names{"H 10 190 700 190"}));

  // Grids draw no rules and copy none.
  CDwLayout& grid = Prepared(Painted(
      "processing=1", Line("header", "probe", 10, 190, 700, 190) + Column("detail", "id", 1, Box(10, 4, 300, 64))));
  EXPECT_TRUE(Segments(grid, "header").empty());
  EXPECT_TRUE(Segments(grid, "detail").empty());
}

}  // namespace
