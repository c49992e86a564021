// Rules framing objects: which rule each object takes on each side, when a
// neighbouring object keeps a rule from it, and the placeholders that keep
// an empty ruled gap as a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/dw_layout.h"
#include "layout_passes.h"

namespace {

using layouttest::Bands;
using layouttest::CLayoutPassTest;
using layouttest::FindObject;
using layouttest::Line;
using layouttest::PainterSource;
using layouttest::Rectangle;
using layouttest::Text;

class LineAssociationTest : public CLayoutPassTest {
 protected:
  // The detail band of a free-form DataWindow holding objects, after its
  // rules were associated with its objects.
  CBand* Associated(const std::string& objects, int processing = 0) {
    CDwLayout* layout = AnalysedSource(PainterSource(processing, Bands(0, 400), objects));
    if (layout == nullptr || !layout->HasBand("detail")) {
      ADD_FAILURE() << "no detail band";
      return nullptr;
    }
    CBand* detail = layout->GetBand("detail");
    detail->AssociateLines();
    return detail;
  }
};

CBandLine* VerticalAt(CBand* band, int x) {
  for (CBandLine* line : band->VerticalLines) {
    if (line->X1 == x) return line;
  }
  return nullptr;
}

CBandLine* HorizontalAt(CBand* band, int y) {
  for (CBandLine* line : band->HorizontalLines) {
    if (line->Y1 == y) return line;
  }
  return nullptr;
}

std::vector<CBandObject*> GapObjects(CBand* band) {
  std::vector<CBandObject*> gaps;
  for (CBandObject* object : band->Objects) {
    if (object->Type == "tempobj") gaps.push_back(object);
  }
  return gaps;
}

void ExpectNoLinks(const CBandObject* object) {
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->LeftLine, nullptr) << object->Name;
  EXPECT_EQ(object->RightLine, nullptr) << object->Name;
  EXPECT_EQ(object->TopLine, nullptr) << object->Name;
  EXPECT_EQ(object->BottomLine, nullptr) << object->Name;
}

TEST_F(LineAssociationTest, NeedsRulesInBothDirections) {
  struct Case {
    const char* What;
    std::string Rules;
  };
  const Case cases[] = {
      {"horizontal rules only", Line("detail", "u", 50, 100, 600, 100) + Line("detail", "l", 50, 200, 600, 200)},
      {"vertical rules only", Line("detail", "v1", 100, 0, 100, 300) + Line("detail", "v2", 700, 0, 700, 300)},
  };
  for (const Case& c : cases) {
    CBand* detail = Associated(c.Rules + Text("detail", "t", 150, 120, 250, 60));
    ASSERT_NE(detail, nullptr) << c.What;
    EXPECT_EQ(detail->Objects.size(), 1u) << c.What;
    ExpectNoLinks(FindObject(detail, "t"));
  }
}

TEST_F(LineAssociationTest, EmptyGapBetweenRulesGetsAPlaceholder) {
  struct Case {
    int Distance;
    bool TextBetween;
    bool Gap;
  };
  const Case cases[] = {{60, false, true}, {50, false, true}, {49, false, false}, {60, true, false}};
  for (const Case& c : cases) {
    const int lower = 100 + c.Distance;
    std::string objects = Line("detail", "v", 10, 0, 10, 300) + Line("detail", "u", 50, 100, 600, 100) +
                          Line("detail", "l", 60, lower, 600, lower);
    // A text either between the rules or well below them.
    objects += c.TextBetween ? Text("detail", "t", 200, 105, 200, lower - 105) : Text("detail", "t", 200, 300, 200, 60);
    CBand* detail = Associated(objects);
    ASSERT_NE(detail, nullptr);
    const std::vector<CBandObject*> gaps = GapObjects(detail);
    if (!c.Gap) {
      EXPECT_TRUE(gaps.empty()) << c.Distance << " " << c.TextBetween;
      continue;
    }
    ASSERT_EQ(gaps.size(), 1u) << c.Distance;
    const CBandObject* gap = gaps[0];
    // 30 to 50 right of the lower rule's left end, 20 in from each rule.
    EXPECT_EQ(gap->X1, 90);
    EXPECT_EQ(gap->X2, 110);
    EXPECT_EQ(gap->Y1, 120);
    EXPECT_EQ(gap->Y2, lower - 20);
    EXPECT_EQ(gap->TopLine, HorizontalAt(detail, 100));
    EXPECT_EQ(gap->BottomLine, HorizontalAt(detail, lower));
    EXPECT_EQ(gap->LeftLine, nullptr);
    EXPECT_EQ(gap->RightLine, nullptr);
    EXPECT_TRUE(gap->XExpression.empty() && gap->YExpression.empty());
  }
}

TEST_F(LineAssociationTest, GapsAreFoundFromTheLowestPairUpwards) {
  // Three empty gaps; the gaps made below count as objects for the pairs
  // above, yet each lies inside its own pair only.
  CBand* detail = Associated(Line("detail", "v", 10, 0, 10, 390) + Line("detail", "r1", 50, 20, 600, 20) +
                             Line("detail", "r2", 50, 100, 600, 100) + Line("detail", "r3", 50, 180, 600, 180) +
                             Line("detail", "r4", 50, 260, 600, 260) + Text("detail", "t", 200, 320, 200, 60));
  ASSERT_NE(detail, nullptr);
  std::vector<int> tops;
  for (const CBandObject* gap : GapObjects(detail)) tops.push_back(gap->Y1);
  std::sort(tops.begin(), tops.end());
  EXPECT_EQ(tops, (std::vector<int>{40, 120, 200}));
}

TEST_F(LineAssociationTest, TextInsideARectangleTakesAllFourSides) {
  CBand* detail = Associated(Rectangle("detail", "r", 100, 50, 600, 200) + Text("detail", "t", 150, 100, 250, 60));
  ASSERT_NE(detail, nullptr);
  const CBandObject* text = FindObject(detail, "t");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->LeftLine, VerticalAt(detail, 100));
  EXPECT_EQ(text->RightLine, VerticalAt(detail, 700));
  EXPECT_EQ(text->TopLine, HorizontalAt(detail, 50));
  EXPECT_EQ(text->BottomLine, HorizontalAt(detail, 250));
  EXPECT_NE(text->LeftLine, nullptr);
  EXPECT_NE(text->BottomLine, nullptr);
}

TEST_F(LineAssociationTest, TwoTextsSideBySideShareNoSideRule) {
  CBand* detail = Associated(Rectangle("detail", "r", 100, 50, 600, 200) + Text("detail", "a", 150, 100, 200, 60) +
                             Text("detail", "b", 400, 100, 250, 60));
  ASSERT_NE(detail, nullptr);
  const CBandObject* a = FindObject(detail, "a");
  const CBandObject* b = FindObject(detail, "b");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // A's left side is cleared when B finds A between itself and the side;
  // B keeps A from the rectangle's right side and from its bottom, and A
  // takes B's top.
  ExpectNoLinks(a);
  EXPECT_EQ(b->LeftLine, nullptr);
  EXPECT_EQ(b->RightLine, nullptr);
  EXPECT_EQ(b->TopLine, nullptr);
  EXPECT_EQ(b->BottomLine, HorizontalAt(detail, 250));
  EXPECT_NE(b->BottomLine, nullptr);
}

TEST_F(LineAssociationTest, LeftRuleMustReachWithin30OfTheBottom) {
  struct Case {
    int ShortOfBottom;
    bool Sides;
  };
  const Case cases[] = {{31, false}, {30, true}};
  for (const Case& c : cases) {
    // The text runs from y 100 to 200; the left rule ends short of 200.
    CBand* detail = Associated(Line("detail", "left", 100, 0, 100, 200 - c.ShortOfBottom) +
                               Line("detail", "right", 700, 0, 700, 300) + Line("detail", "under", 50, 350, 750, 350) +
                               Text("detail", "t", 150, 100, 250, 100));
    ASSERT_NE(detail, nullptr);
    const CBandObject* text = FindObject(detail, "t");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->LeftLine, c.Sides ? VerticalAt(detail, 100) : nullptr) << c.ShortOfBottom;
    EXPECT_EQ(text->RightLine, c.Sides ? VerticalAt(detail, 700) : nullptr) << c.ShortOfBottom;
    EXPECT_EQ(text->BottomLine, HorizontalAt(detail, 350)) << c.ShortOfBottom;
  }
}

TEST_F(LineAssociationTest, PicturesBlockFromBehindButEmptyBoxesDoNot) {
  struct Case {
    const char* What;
    std::string Neighbour;
    bool LeftSide;
    bool RightSide;
  };
  // A text beside it also takes its left side away (it finds the first
  // text between itself and that side).
  const Case cases[] = {
      {"text", Text("detail", "n", 400, 110, 200, 40), false, false},
      {"picture",
       "bitmap(band=detail filename=\"logo.bmp\" x=\"400\" y=\"110\" height=\"40\" width=\"200\" border=\"0\" "
       "name=n visible=\"1\" )\r\n",
       true, false},
      // Too low for border rules of its own, so that only the text matters.
      {"empty boxed text",
       "text(band=detail alignment=\"0\" text=\"!\" border=\"2\" color=\"0\" x=\"400\" y=\"110\" height=\"40\" "
       "width=\"200\" name=n visible=\"1\" font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" )\r\n",
       true, true},
  };
  for (const Case& c : cases) {
    CBand* detail =
        Associated(Rectangle("detail", "r", 100, 50, 600, 200) + Text("detail", "t", 150, 100, 200, 60) + c.Neighbour);
    ASSERT_NE(detail, nullptr) << c.What;
    const CBandObject* text = FindObject(detail, "t");
    const CBandObject* neighbour = FindObject(detail, "n");
    ASSERT_NE(text, nullptr) << c.What;
    ASSERT_NE(neighbour, nullptr) << c.What;
    EXPECT_EQ(text->LeftLine, c.LeftSide ? VerticalAt(detail, 100) : nullptr) << c.What;
    EXPECT_EQ(text->RightLine, c.RightSide ? VerticalAt(detail, 700) : nullptr) << c.What;
    if (c.Neighbour.find("bitmap") != std::string::npos || c.Neighbour.find("\"!\"") != std::string::npos) {
      // Pictures and empty boxes take no rules themselves.
      ExpectNoLinks(neighbour);
    }
  }
}

TEST_F(LineAssociationTest, NestedReportsTakeNoRulesButBlockFromBehind) {
  const std::string report =
      "report(band=detail dataobject=\"composite_child_customers\" x=\"400\" y=\"100\" height=\"60\" width=\"200\" "
      "border=\"0\" criteria=\"\" height.autosize=yes name=n visible=\"1\" )\r\n";
  CBand* detail =
      // A composite's report opens through its child.
      Associated(Rectangle("detail", "r", 100, 50, 600, 200) + Text("detail", "t", 150, 100, 200, 60) + report, 5);
  ASSERT_NE(detail, nullptr);
  const CBandObject* text = FindObject(detail, "t");
  const CBandObject* nested = FindObject(detail, "n");
  ASSERT_NE(text, nullptr);
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->Type, "report");
  EXPECT_EQ(text->LeftLine, VerticalAt(detail, 100));
  EXPECT_EQ(text->RightLine, nullptr);
  ExpectNoLinks(nested);
}

}  // namespace
