// Bands: their properties read from the DataWindow, the objects they take
// and the stable orders the later passes rely on.
#include "layout/band.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/pb_color.h"
#include "export/progress_state.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"

namespace {

using layouttest::CLayoutTest;
using layouttest::SmallSource;

// A small DataWindow whose only object is hidden, so that its bands start
// empty.
std::string WithoutObjects(const char* globals) {
  // The replace length of 19 is exactly the length of the searched text, so only the visibility
  // value changes; if SmallSource ever lacked that text, find would give npos and replace would
  // throw std::out_of_range.
  std::string source = SmallSource(globals);
  source.replace(source.find("name=id visible=\"1\""), 19, "name=id visible=\"0\"");
  return source;
}

// Each test builds its own layout through Prepared; the fixture owns it, and a second Prepared
// call replaces the first layout.
class BandTest : public CLayoutTest {
 protected:
  // WriteBkColor must be set before Prepare runs, because band colours and their expressions are
  // read during Prepare. The returned pointer stays owned by Layout.
  CDwLayout* Prepared(const std::string& source, bool writeBkColor = true) {
    Progress.WriteBkColor = writeBkColor;
    Layout = std::make_unique<CDwLayout>(Context.get());
    HWND dw = FromSource(source);
    EXPECT_EQ(Layout->Prepare(nullptr, dw, &Progress), 1);
    return Layout.get();
  }
  // Makes a 100-wide object whose X2 and Width agree; Y2 is left unset, so the object has no
  // height.
  CBandObject* Object(std::int32_t x1, std::int32_t y1) {
    CBandObject* object = new CBandObject(Context.get());
    object->X1 = x1;
    object->Y1 = y1;
    object->X2 = x1 + 100;
    object->Width = 100;
    return object;
  }

  CProgressState Progress;
  std::unique_ptr<CDwLayout> Layout;
};

TEST_F(BandTest, GroupHeadersAndTrailersAreGroupBands) {
  CDwLayout* layout = Prepared(SmallSource("processing=0"));
  // Only "header.N" and "trailer.N" count as group bands; the bracketed header, the tree level and
  // the plain bands do not.
  const std::pair<const char*, bool> cases[] = {{"header.1", true},   {"trailer.2", true}, {"header", false},
                                                {"header[1]", false}, {"detail", false},   {"tree.level.1", false},
                                                {"summary", false}};
  for (const auto& c : cases) EXPECT_EQ(layout->GetBand(c.first)->IsGroupBand, c.second) << c.first;
}

// Both replace lengths are 34, the length of each band's opening text up to its colour, so only
// the colour changes. The detail also gains height.autosize=yes.
std::string WithBandColors(const std::string& header, const std::string& detail) {
  std::string source = SmallSource("processing=0");
  source.replace(source.find("header(height=80 color=\"536870912\""), 34, "header(height=80 color=\"" + header + "\"");
  source.replace(source.find("detail(height=72 color=\"536870912\""), 34,
                 "detail(height=72 height.autosize=yes color=\"" + detail + "\"");
  return source;
}

// The number before "~t" gives the detail's BackColor (12632256 is 0xC0C0C0). The expression after
// it is stored without the "t", lower-cased and with the double space collapsed, and is registered
// once in Expressions.
TEST_F(BandTest, ReadsColourExpressionHeightAndAutoSize) {
  CDwLayout* layout =
      Prepared(WithBandColors("536870912", "12632256~tIf( Mod(GetRow(),2) = 0,  RGB(240,240,240), 12632256)"));
  CBand* header = layout->GetBand("header");
  EXPECT_EQ(header->BackColor, kPbTransparent);
  EXPECT_EQ(header->ColorExpression, "");
  EXPECT_EQ(header->Height, 80);
  EXPECT_FALSE(header->AutoSize);

  CBand* detail = layout->GetBand("detail");
  EXPECT_EQ(detail->BackColor, 0x00C0C0C0);
  EXPECT_EQ(detail->ColorExpression, "if( mod(getrow(),2) = 0, rgb(240,240,240), 12632256)");
  ASSERT_EQ(layout->Expressions.size(), 1u);
  EXPECT_EQ(layout->Expressions[0].Text, detail->ColorExpression);
  // Read as 72; an AutoSize band then ends with the bottom of its lowest
  // object (id: 4 + 64).
  EXPECT_EQ(detail->Height, 68);
  EXPECT_TRUE(detail->AutoSize);
}

TEST_F(BandTest, WithoutTheBackgroundOptionBandsHaveNoColour) {
  // Without the option, both the plain colour and the expression are dropped, and no expression is
  // registered.
  CDwLayout* layout = Prepared(WithBandColors("255", "12632256~tif(getrow() = 1, 255, 0)"), false);
  for (const char* name : {"header", "detail"}) {
    EXPECT_EQ(layout->GetBand(name)->BackColor, kPbTransparent) << name;
    EXPECT_EQ(layout->GetBand(name)->ColorExpression, "") << name;
  }
  EXPECT_TRUE(layout->Expressions.empty());
}

TEST_F(BandTest, AColourThatIsNoNumberIsNone) {
  CDwLayout* layout = Prepared(WithBandColors("255", "transparent"));
  EXPECT_EQ(layout->GetBand("header")->BackColor, 255);
  EXPECT_EQ(layout->GetBand("detail")->BackColor, kPbTransparent);
  EXPECT_EQ(layout->GetBand("summary")->BackColor, kPbTransparent);  // "536870912"
}

// GrowHeight only ever raises an AutoSize band. The detail starts at 68 after Prepare, grows to
// 100, and a later 90 leaves it at 100. The fixed header ignores 500.
TEST_F(BandTest, GrowHeightOnlyGrowsAutoSizeBands) {
  CDwLayout* layout = Prepared(WithBandColors("0", "0"));
  CBand* fixed = layout->GetBand("header");
  fixed->GrowHeight(500);
  EXPECT_EQ(fixed->Height, 80);
  CBand* growing = layout->GetBand("detail");
  growing->GrowHeight(100);
  EXPECT_EQ(growing->Height, 100);
  growing->GrowHeight(90);
  EXPECT_EQ(growing->Height, 100);
}

// The hidden id is not in the band, so the grid range starts empty. The text widens MaxX only to
// where its text ends (200 + 40), not to its X2 of 300.
TEST_F(BandTest, AddObjectWidensTheGridRangeAndCountsPictures) {
  CDwLayout* layout = Prepared(WithoutObjects("processing=0"));
  CBand* band = layout->GetBand("detail");
  CBandObject* text = Object(200, 0);
  text->TextWidth = 40;  // left aligned: the text ends at 240
  band->AddObject(text);
  EXPECT_EQ(layout->Grid->MinX, 200);
  EXPECT_EQ(layout->Grid->MaxX, 240);
  CBandObject* picture = Object(50, 0);
  picture->IsPicture = true;
  band->AddObject(picture);
  CBandObject* graph = Object(400, 0);
  graph->IsGraph = true;
  band->AddObject(graph);
  // The null object is skipped, so three objects remain. The picture sets MinX 50 and the graph's
  // X2 sets MaxX 500. Both the picture and the graph add to PictureCount.
  band->AddObject(nullptr);
  EXPECT_EQ(layout->Grid->MinX, 50);
  EXPECT_EQ(layout->Grid->MaxX, 500);
  EXPECT_EQ(band->PictureCount, 2);
  EXPECT_EQ(band->Objects.size(), 3u);
  // Objects made here carry no name, so the empty name is found.
  EXPECT_TRUE(band->HasObjectNamed(""));
  EXPECT_FALSE(band->HasObjectNamed("id"));
  EXPECT_FALSE(band->HoldsNestedReport);
}

TEST_F(BandTest, GridAndCrosstabObjectsLeaveTheGridRangeAlone) {
  // For processing 1 and 4 the range keeps its starting values, MinX 30000 and MaxX 0.
  for (const char* style : {"processing=1", "processing=4"}) {
    CDwLayout* layout = Prepared(WithoutObjects(style));
    layout->GetBand("detail")->AddObject(Object(200, 0));
    EXPECT_EQ(layout->Grid->MinX, 30000) << style;
    EXPECT_EQ(layout->Grid->MaxX, 0) << style;
  }
}

// HasNested is checked when the object is added. Setting it later does not mark the band for the
// object already added.
TEST_F(BandTest, ANestedReportIsNotedOnlyInALayoutWithNestedReports) {
  CDwLayout* layout = Prepared(WithoutObjects("processing=0"));
  CDwLayout nested(Context.get());
  CBandObject* report = Object(0, 0);
  report->NestedLayout = &nested;
  CBand* band = layout->GetBand("detail");
  band->AddObject(report);
  EXPECT_FALSE(band->HoldsNestedReport);
  layout->HasNested = true;
  CBandObject* second = Object(0, 0);
  second->NestedLayout = &nested;
  band->AddObject(second);
  EXPECT_TRUE(band->HoldsNestedReport);
  // nested lives on the stack and dies at the end of the test, before the fixture's layout and its
  // objects. Clearing the pointers stops those objects from pointing at it.
  report->NestedLayout = nullptr;
  second->NestedLayout = nullptr;
}

// Reduces objects to (Y1, X1) pairs so that orders can be compared by value.
std::vector<std::pair<int, int>> Keys(const std::vector<CBandObject*>& objects) {
  std::vector<std::pair<int, int>> keys;
  for (const CBandObject* object : objects) keys.emplace_back(object->Y1, object->X1);
  return keys;
}

TEST_F(BandTest, SortByYOrdersByTopThenLeft) {
  CDwLayout* layout = Prepared(WithoutObjects("processing=0"));
  CBand* band = layout->GetBand("detail");
  // Two objects share y 10, so the Y sort must break the tie by x. The X sort then orders by x
  // alone: 3, 7, 9.
  for (auto [y, x] : {std::pair{10, 7}, {10, 3}, {5, 9}}) band->AddObject(Object(x, y));
  band->SortObjectsByY();
  EXPECT_EQ(Keys(band->Objects), (std::vector<std::pair<int, int>>{{5, 9}, {10, 3}, {10, 7}}));
  band->SortObjectsByX();
  EXPECT_EQ(Keys(band->Objects), (std::vector<std::pair<int, int>>{{10, 3}, {10, 7}, {5, 9}}));
}

TEST_F(BandTest, SortsKeepTheOrderOfObjectsWithEqualKeys) {
  CDwLayout* layout = Prepared(WithoutObjects("processing=0"));
  CBand* band = layout->GetBand("detail");
  std::vector<CBandObject*> added;
  for (int i = 0; i < 5; ++i) {
    CBandObject* object = Object(100, 20);
    object->FirstRow = 2;
    object->FirstColumn = 3;
    object->LastRow = 2;
    // Only the tie-breaking key the sorts do not look at differs.
    object->Width = i;
    band->AddObject(object);
    added.push_back(object);
  }
  band->SortObjectsByY();
  band->SortObjectsByX();
  band->SortObjectsByRowCol();
  band->SortObjectsByColRow();
  // Every key the four sorts use is equal, so keeping the insertion order shows that each sort is
  // stable.
  EXPECT_EQ(band->Objects, added);
}

TEST_F(BandTest, RowAndColumnSortsUseTheirOwnKeys) {
  CDwLayout* layout = Prepared(WithoutObjects("processing=0"));
  CBand* band = layout->GetBand("detail");
  struct {
    int FirstRow, FirstColumn, LastRow, HAlign;
  } objects[] = {{2, 1, 2, 3}, {1, 2, 3, 1}, {1, 2, 1, 2}, {1, 1, 1, 3}, {2, 1, 1, 1}};
  std::vector<CBandObject*> made;
  for (const auto& o : objects) {
    CBandObject* object = Object(0, 0);
    object->FirstRow = o.FirstRow;
    object->FirstColumn = o.FirstColumn;
    object->LastRow = o.LastRow;
    object->HAlign = o.HAlign;
    band->AddObject(object);
    made.push_back(object);
  }
  band->SortObjectsByRowCol();
  // Order: first row, then first column, then last row. made[2] (last row 1) comes before made[1]
  // (last row 3).
  EXPECT_EQ(band->Objects, (std::vector<CBandObject*>{made[3], made[2], made[1], made[4], made[0]}));
  band->SortObjectsByColRow();
  // Order: first column, then first row. made[1] comes ahead of made[2] although its last row is
  // larger, so last row is not this sort's tie-breaker; the order agrees with HAlign 1 before 2.
  EXPECT_EQ(band->Objects, (std::vector<CBandObject*>{made[3], made[4], made[0], made[1], made[2]}));
}

TEST_F(BandTest, SortLinesOrdersEachListByItsOwnAxis) {
  CDwLayout* layout = Prepared(SmallSource("processing=0"));
  CBand* band = layout->GetBand("detail");
  auto line = [this](int x1, int y1) {
    CBandLine* made = new CBandLine(Context.get());
    made->SetGeometry(x1, y1, x1, y1, "", "", "", "");
    return made;
  };
  CBandLine* h1 = line(50, 30);
  CBandLine* h2 = line(10, 30);
  CBandLine* h3 = line(90, 5);
  // Zero-length lines are enough, since only the start points decide the order.
  band->HorizontalLines = {h1, h2, h3};
  CBandLine* v1 = line(40, 60);
  CBandLine* v2 = line(40, 0);
  CBandLine* v3 = line(5, 99);
  band->VerticalLines = {v1, v2, v3};
  band->SortLines();
  // Horizontal lines sort by y and then x: h2 (x 10) comes before h1 (x 50) at y 30. Vertical
  // lines sort by x and then y.
  EXPECT_EQ(band->HorizontalLines, (std::vector<CBandLine*>{h3, h2, h1}));
  EXPECT_EQ(band->VerticalLines, (std::vector<CBandLine*>{v3, v2, v1}));
  EXPECT_EQ(band->GetVerticalLineCount(), 3);
}

TEST(BandLineTest, EdgesGivenByTheRowHeightFollowIt) {
  CBandLine line(nullptr);
  // The second and fourth expressions mention RowHeight() in any case and with spaces inside the
  // parentheses, and both set their flag.
  line.SetGeometry(0, 0, 100, 0, "", "RowHeight() - 4", "", "if(x, 0, rowheight( ))");
  EXPECT_TRUE(line.TopFollowsRowHeight);
  EXPECT_TRUE(line.BottomFollowsRowHeight);
  // A bare "RowHeight" without parentheses does not count, and a new SetGeometry call clears the
  // flags set by the earlier one.
  line.SetGeometry(0, 0, 100, 0, "", "RowHeight", "", "");
  EXPECT_FALSE(line.TopFollowsRowHeight);
  EXPECT_FALSE(line.BottomFollowsRowHeight);
}

}  // namespace
