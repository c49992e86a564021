// The row grid of a band: objects' rows, the strips of the rows, the styles
// that treat rows their own way, the rebuilding for a data row, the row
// lookups and the sheet's row heights. Every expected strip is worked out
// by hand from the objects' boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/datastore_items.h"
#include "kit/book.h"
#include "row_grid_fixture.h"

namespace {

using layouttest::Box;
using layouttest::CRowGridTest;
using layouttest::RowSpans;
using layouttest::Strips;

class BandRowsTest : public CRowGridTest {};

TEST_F(BandRowsTest, ABandWithoutObjectsIsOneRowAsHighAsTheBand) {
  // Also where the band is high enough for its empty space to be taken for
  // a spacer row.
  for (std::int32_t height : {31, 72, 200}) {
    CBand* band = EmptyBand("detail", height);
    band->BuildRows();
    EXPECT_EQ(Rows(band), (Strips{{0, height}})) << height;
    EXPECT_EQ(Item(band, 1, "OldRowNum"), 1) << height;
    EXPECT_EQ(Item(band, 1, "NewRowNum"), 1) << height;
  }
}

TEST_F(BandRowsTest, ObjectsShareARowUnlessTheOneAboveEndsNearTheOtherTop) {
  // A stands at 10..74; B (to its right) starts at Top. B gets a row of its
  // own only when A starts more than 15 above B's top and ends, or its text
  // ends, less than 15 below it (or ends on a rule at or above it).
  struct {
    const char* Case;
    std::int32_t Top;
    std::int32_t ATextHeight;  // 0: A's text ends with its box
    std::int32_t ARuleBelow;   // 0: no rule under A
    std::int32_t BRow;
  } cases[] = {
      {"tops 15 apart", 25, 0, 0, 1},
      {"tops 16 apart, boxes overlap", 26, 0, 0, 1},
      {"A ends 15 below B's top", 59, 0, 0, 1},
      {"A ends 14 below B's top", 60, 0, 0, 2},
      {"A's box reaches past B's top, its text ends above it", 40, 20, 0, 2},
      {"A's text ends 15 below B's top", 35, 40, 0, 1},
      {"A ends on a rule below B's top", 70, 0, 80, 1},
      {"A ends on a rule at B's top", 80, 0, 80, 2},
  };
  for (const auto& c : cases) {
    CBand* band = EmptyBand("detail", 400);
    CBandObject* a = AddText(band, {0, 10, 200, 74});
    if (c.ATextHeight > 0) {
      a->AutoSize = true;
      a->TextHeight = c.ATextHeight;
    }
    if (c.ARuleBelow > 0) a->BottomLine = AddRule(band, c.ARuleBelow, 0, 200);
    CBandObject* b = AddText(band, {300, c.Top, 500, c.Top + 64});
    band->BuildRows();
    EXPECT_EQ(b->FirstRow, b->LastRow) << c.Case;
    EXPECT_EQ(b->FirstRow - a->FirstRow, c.BRow - 1) << c.Case;
  }
}

TEST_F(BandRowsTest, TwoStackedObjectsGetARowEachAndMeetInTheGap) {
  CBand* band = EmptyBand("detail", 144);
  CBandObject* a = AddText(band, {0, 10, 200, 74});
  CBandObject* b = AddText(band, {0, 70, 200, 134});
  band->BuildRows();
  // Contents 10..74 and 70..134 overlap by 4: the rows meet at 74 - 2.
  EXPECT_EQ(Rows(band), (Strips{{0, 72}, {72, 144}}));
  EXPECT_EQ(ObjectRows({a, b}), (RowSpans{{1, 1}, {2, 2}}));
}

TEST_F(BandRowsTest, ATallObjectBesideStackedOnesSpansTheirRows) {
  CBand* band = EmptyBand("detail", 160);
  CBandObject* tall = AddText(band, {0, 10, 200, 150});
  CBandObject* upper = AddText(band, {300, 10, 500, 74});
  CBandObject* lower = AddText(band, {300, 80, 500, 144});
  band->BuildRows();
  EXPECT_EQ(ObjectRows({tall, upper, lower}), (RowSpans{{1, 2}, {1, 1}, {2, 2}}));
  // Row 1 holds 10..74, row 2 80..150 (the tall object ends in it): they
  // meet 3 below 74.
  EXPECT_EQ(Rows(band), (Strips{{0, 77}, {77, 160}}));
}

TEST_F(BandRowsTest, AnObjectWithoutHeightKeepsTheRowsItHad) {
  CBand* band = EmptyBand("detail", 84);
  CBandObject* a = AddText(band, {0, 10, 200, 74});
  CBandObject* flat = AddText(band, {300, 30, 500, 30});
  flat->FirstRow = flat->LastRow = 5;
  CBandObject* upsideDown = AddText(band, {300, 50, 500, 40});
  band->BuildRows();
  EXPECT_EQ(Rows(band), (Strips{{0, 84}}));
  EXPECT_EQ(ObjectRows({a, flat, upsideDown}), (RowSpans{{1, 1}, {5, 5}, {1, 1}}));
}

TEST_F(BandRowsTest, ABoxedObjectTakesTheRowEdgesOfItsBox) {
  for (bool linked : {true, false}) {
    CBand* band = EmptyBand("detail", 270);
    CBandObject* text = AddText(band, {100, 100, 400, 164});
    CBandLine* top = AddRule(band, 80, 50, 450);
    CBandLine* bottom = AddRule(band, 190, 50, 450);
    CBandLine* left = AddVerticalRule(band, 50, 80, 190);
    CBandLine* right = AddVerticalRule(band, 450, 80, 190);
    if (linked) {
      text->TopLine = top;
      text->BottomLine = bottom;
      text->LeftLine = left;
      text->RightLine = right;
    }
    band->BuildRows();
    if (linked) {
      // The box 80..190 is the text's row; 80 above and 80 below it become
      // blank rows.
      EXPECT_EQ(Rows(band), (Strips{{0, 80}, {80, 190, true, true}, {190, 270}}));
      EXPECT_EQ(ObjectRows({text}), (RowSpans{{2, 2}}));
    } else {
      // The rules lie 20 and 26 from the text: too near for rows of their
      // own; the text's row is its own box, the spaces around it blank rows.
      EXPECT_EQ(Rows(band), (Strips{{0, 100}, {100, 164}, {164, 270}}));
      EXPECT_EQ(ObjectRows({text}), (RowSpans{{2, 2}}));
    }
  }
}

TEST_F(BandRowsTest, ADetailWithNestedReportsKeepsItsTrailingSpace) {
  // The band is 100 high; -1 is the value the band had before (left alone).
  struct {
    std::int32_t Bottom;
    bool HasNested;
    const char* Name;
    std::int32_t TrailingSpace;
  } cases[] = {
      {75, true, "detail", 25},
      {80, true, "detail", 0},
      {75, false, "detail", -1},
      {75, true, "summary", -1},
  };
  for (const auto& c : cases) {
    CBand* band = EmptyBand(c.Name, 100);
    band->TrailingSpace = -1;
    Layout->HasNested = c.HasNested;
    AddText(band, {0, 10, 200, c.Bottom});
    band->BuildRows();
    EXPECT_EQ(band->TrailingSpace, c.TrailingSpace) << c.Bottom << " " << c.HasNested << " " << c.Name;
  }
}

TEST_F(BandRowsTest, AnAutoSizeBandEndsAtItsLowestObject) {
  CBand* band = EmptyBand("summary", 200);
  band->AutoSize = true;
  AddText(band, {0, 10, 200, 74});
  AddText(band, {0, 100, 200, 164});
  band->BuildRows();
  EXPECT_EQ(band->Height, 164);
  // 26 between the contents: the first row takes half; the last row is not
  // stretched to the old height.
  EXPECT_EQ(Rows(band), (Strips{{0, 87}, {87, 164}}));
}

TEST_F(BandRowsTest, GapsBetweenUnruledRows) {
  // A at 30..94, B below it; in a grid summary no blank rows are made.
  struct {
    const char* Case;
    int Processing;
    std::int32_t BTop;
    std::int32_t Height;
    Strips Expected;
    std::int32_t BRow;
  } cases[] = {
      {"40 apart meet in the middle", 0, 134, 208, {{0, 114}, {114, 208}}, 2},
      {"grid: first row from 0, last to the band's height", 1, 120, 200, {{0, 107}, {107, 200}}, 2},
      {"grid: 100 apart meet 20 below the upper row", 1, 194, 300, {{0, 114}, {114, 300}}, 2},
      {"free form: 100 apart give a blank row", 0, 194, 300, {{0, 101}, {101, 194}, {194, 300}}, 3},
  };
  for (const auto& c : cases) {
    CBand* band = EmptyBand("summary", c.Height, c.Processing);
    CBandObject* a = AddText(band, {0, 30, 200, 94});
    CBandObject* b = AddText(band, {0, c.BTop, 200, c.BTop + 64});
    band->BuildRows();
    EXPECT_EQ(Rows(band), c.Expected) << c.Case;
    EXPECT_EQ(ObjectRows({a, b}), (RowSpans{{1, 1}, {c.BRow, c.BRow}})) << c.Case;
  }
}

TEST_F(BandRowsTest, GridHeaderRowsFromTheTitleTopAreBoxed) {
  CBand* band = EmptyBand("header", 200, 1);
  Layout->TitleTop = 120;
  AddText(band, {0, 10, 800, 74});
  AddText(band, {0, 120, 200, 184});
  AddText(band, {200, 120, 400, 184});
  band->BuildRows();
  EXPECT_EQ(Rows(band), (Strips{{0, 120}, {120, 200, true, true}}));
}

TEST_F(BandRowsTest, GridBandsTakeSpacerRowsOnlyUpToTheHeaderBandName) {
  // Contents 10..74 and 200..264: with spacer rows the gap becomes a blank
  // row, without them the upper row reaches 20 into it.
  const Strips spaced = {{0, 76}, {76, 200}, {200, 274}};
  const Strips joined = {{0, 94}, {94, 274}};
  struct {
    int Processing;
    const char* HeaderBandName;
    const char* Name;
    const Strips* Expected;
  } cases[] = {
      {4, "header[2]", "header[1]", &spaced},  // sorts before the header band name
      {4, "header[2]", "header[2]", &spaced},  // is it; no title row below 500
      {4, "header[2]", "header[3]", &joined},  // sorts after it
      {1, "header", "header.1", &joined},     {1, "header", "summary", &joined}, {0, "header", "summary", &spaced},
  };
  for (const auto& c : cases) {
    CBand* band = EmptyBand(c.Name, 274, c.Processing);
    Layout->HeaderBandName = c.HeaderBandName;
    Layout->TitleTop = 500;
    AddText(band, {0, 10, 200, 74});
    AddText(band, {0, 200, 200, 264});
    band->BuildRows();
    EXPECT_EQ(Rows(band), *c.Expected) << c.Processing << " " << c.Name;
  }
}

TEST_F(BandRowsTest, GraphRowsStartAtZeroAndDoNotOverlap) {
  for (bool nested : {false, true}) {
    CBand* band = EmptyBand("detail", 500, 3);
    if (nested) {
      Layout->IsNested = true;
      Layout->RegionTop = 100;
      Layout->RegionBottom = 400;
    }
    AddText(band, {0, 10, 200, 74});
    AddText(band, {0, 60, 200, 124});
    CBandLine* rule = AddRule(band, 300);
    band->BuildRows();
    // The graph's rows end with its objects, or with the report's box.
    EXPECT_EQ(Rows(band), (Strips{{0, 60}, {60, nested ? 300 : 124}})) << nested;
    EXPECT_EQ(rule->HorizontalSide, 0) << nested;
  }
}

TEST_F(BandRowsTest, AnAutoSizeDetailOfOneRowAlignsItsObjectsToTheTop) {
  struct {
    const char* Case;
    int Processing;
    bool AutoSize;
    bool HoldsNestedReport;
    Strips Expected;
    std::int32_t Height;
    std::int32_t VAlign;
  } cases[] = {
      {"grid", 1, true, false, {{0, 72}}, 72, 0},
      {"grid holding a nested report", 1, true, true, {{0, 50}}, 50, 0},
      {"free form", 0, true, false, {{0, 50}}, 50, 0},
      {"free form, fixed height", 0, false, false, {{0, 72}}, 72, 1},
  };
  for (const auto& c : cases) {
    CBand* band = EmptyBand("detail", 72, c.Processing);
    band->AutoSize = c.AutoSize;
    band->HoldsNestedReport = c.HoldsNestedReport;
    CBandObject* object = AddText(band, {0, 10, 200, 50});
    band->BuildRows();
    EXPECT_EQ(Rows(band), c.Expected) << c.Case;
    EXPECT_EQ(band->Height, c.Height) << c.Case;
    EXPECT_EQ(object->VAlign, c.VAlign) << c.Case;
  }
}

TEST_F(BandRowsTest, RowsAreFoundByTheirTopOrBottom) {
  struct {
    const char* Case;
    bool ByTop;
    RowSpans Given;  // y1 and y2 of each row
    std::int32_t Y;
    std::int32_t Expected;
  } cases[] = {
      {"exact top", true, {{0, 50}, {50, 100}, {100, 150}}, 50, 2},
      {"top within the tolerance", true, {{0, 50}, {50, 100}, {100, 150}}, 95, 3},
      {"row before the first starting below y + 20", true, {{0, 50}, {50, 130}, {130, 200}}, 95, 2},
      {"before every row", true, {{100, 200}, {200, 300}}, 10, 1},
      {"after every row", true, {{0, 50}, {50, 100}, {100, 150}}, 500, 3},
      {"after the last row ending above y + 20", true, {{0, 100}, {0, 300}, {0, 400}}, 150, 2},
      {"exact bottom", false, {{0, 50}, {50, 100}, {100, 150}}, 150, 3},
      {"bottom within the tolerance", false, {{0, 50}, {50, 100}, {100, 150}}, 110, 2},
      {"no bottom near: the row before the first starting below y + 20",
       false,
       {{0, 50}, {50, 100}, {100, 150}},
       75,
       2},
  };
  for (const auto& c : cases) {
    CBand* band = EmptyBand("detail", 300);
    SetRows(band, c.Given);
    EXPECT_EQ(c.ByTop ? band->FindRowByTop(c.Y) : band->FindRowByBottom(c.Y), c.Expected) << c.Case;
  }
}

TEST_F(BandRowsTest, WithoutRowsLookupsGiveTheFirstRow) {
  CBand* band = EmptyBand("detail", 300);
  DsReset(band->RowStore);
  EXPECT_EQ(band->FindRowByTop(100), 1);
  EXPECT_EQ(band->FindRowByBottom(100), 1);
  // A store the runtime refused: nothing is found, nothing hangs.
  band->RowStore = nullptr;
  AddText(band, {0, 10, 200, 74});
  AddText(band, {0, 100, 200, 164});
  band->BuildRows();
  EXPECT_EQ(band->FindRowByTop(100), 1);
  EXPECT_EQ(band->FindRowByBottom(100), 1);
}

TEST_F(BandRowsTest, RowHeightsFollowTheStripsOfTheRows) {
  Context->DpiY = 96;
  CBand* band = EmptyBand("detail", 300);
  // 80 units are 20 pixels: (22 * 1440 / 96) twips = 16.5 points; 40 units
  // 10 pixels: 9 points; an empty strip 2 pixels of padding: 1.5 points; a
  // strip 30 units upside down (-8 pixels) keeps the default height.
  SetRows(band, {{0, 80}, {80, 120}, {120, 120}, {130, 100}});
  libxl::IBookT<char>* book = xlCreateXMLBook();
  libxl::ISheetT<char>* sheet = book->AppendSheet("Rows", nullptr);
  band->SetRowHeights(sheet, 1, 5);
  const auto& heights = static_cast<kit::CBook*>(book)->View().Sheets[0]->RowHeights;
  EXPECT_EQ(heights.size(), 3u);
  EXPECT_EQ(heights.Find(5), 16.5);
  EXPECT_EQ(heights.Find(6), 9.0);
  EXPECT_EQ(heights.Find(7), 1.5);
  EXPECT_FALSE(heights.Find(8).has_value());
  book->Destroy();
}

TEST_F(BandRowsTest, AnAutoSizeDetailTakesTheRowHeightOfItsDataRow) {
  // RowHeight() of the small DataWindow's detail is 72, read in the units
  // of the DataWindow.
  struct {
    std::int32_t Units;
    double Points;
  } cases[] = {
      {0, 15.0},  // 18 pixels: 20 * 1440 / 96 = 300 twips
      {1, 55.5},  // 72 pixels: 74 * 15 = 1110 twips
      {2, 6.0},   // 96 * 0.072 = 6.9 inch-pixels, truncated to 6: 120 twips
      {3, 3.75},  // 96 * 0.072 / 2.54 = 2.72, rounded to 3: 75 twips
      {7, 55.5},  // any other unit counts as pixels
  };
  Context->DpiY = 96;
  for (const auto& c : cases) {
    CBand* band = EmptyBand("detail", 72);
    band->AutoSize = true;
    Layout->Units = c.Units;
    SetRows(band, {{0, 400}});
    libxl::IBookT<char>* book = xlCreateXMLBook();
    libxl::ISheetT<char>* sheet = book->AppendSheet("Rows", nullptr);
    band->SetRowHeights(sheet, 2, 3);
    const auto& heights = static_cast<kit::CBook*>(book)->View().Sheets[0]->RowHeights;
    ASSERT_TRUE(heights.Find(3).has_value()) << c.Units;
    EXPECT_DOUBLE_EQ(*heights.Find(3), c.Points) << c.Units;
    EXPECT_EQ(heights.size(), 1u) << c.Units;
    book->Destroy();
  }
}

TEST_F(BandRowsTest, RowHeightsNeedASheetAndAResolution) {
  CBand* band = EmptyBand("detail", 300);
  SetRows(band, {{0, 80}});
  band->SetRowHeights(nullptr, 1, 0);
  Context->DpiY = 0;
  libxl::IBookT<char>* book = xlCreateXMLBook();
  libxl::ISheetT<char>* sheet = book->AppendSheet("Rows", nullptr);
  band->SetRowHeights(sheet, 1, 0);
  EXPECT_TRUE(static_cast<kit::CBook*>(book)->View().Sheets[0]->RowHeights.empty());
  book->Destroy();
}

// A detail whose label moves down in row 2 (y follows the column id).
std::string MovingLabelSource() {
  std::string source = layouttest::SmallSource(
      "processing=0", 2,
      "text(band=detail alignment=\"0\" text=\"Label\" border=\"0\" color=\"0\" x=\"400\" "
      "y=\"4~tif(id = 2, 100, 4)\" height=\"64\" width=\"200\" name=t_label visible=\"1\" font.face=\"Arial\" "
      "font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" background.color=\"536870912\" )\r\n");
  source.replace(source.find("detail(height=72"), 16, "detail(height=200");
  return source;
}

TEST_F(BandRowsTest, RowsAreBuiltAgainForADataRowWhoseObjectsMoved) {
  Layout = std::make_unique<CDwLayout>(Context.get());
  ASSERT_EQ(Layout->Prepare(nullptr, FromSource(MovingLabelSource()), nullptr), 1);
  CBand* band = Layout->GetBand("detail");
  ASSERT_EQ(band->Objects.size(), 2u);
  band->BuildRows();
  // Both at 4..68; the 132 below become a blank row starting 2 below the
  // content (half the 4 above it), and the rows meet 1 lower.
  EXPECT_EQ(Rows(band), (Strips{{0, 69}, {69, 200}}));

  // Row 1 moves nothing: the store is left as it is.
  DsSetItemLong(band->RowStore, 1, "y1", 7);
  band->ReevaluateForRow(1);
  EXPECT_EQ(Rows(band), (Strips{{7, 69}, {69, 200}}));

  band->ReevaluateForRow(2);
  // id at 4..68, the label at 100..164: 32 apart, they meet at 84.
  EXPECT_EQ(Rows(band), (Strips{{0, 84}, {84, 200}}));
  ASSERT_EQ(band->Objects.size(), 2u);
  EXPECT_EQ(band->Objects[0]->Name, "id");
  EXPECT_EQ(ObjectRows({band->Objects[0], band->Objects[1]}), (RowSpans{{1, 1}, {2, 2}}));
}

}  // namespace
