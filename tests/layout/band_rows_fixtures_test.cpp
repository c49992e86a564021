// The rows of every band of two realistic DataWindows, worked out by hand
// from their sources: a printed report with a rule under its header and a
// boxed total, and a free-form card with a rounded box. Each object stands
// in the grid column its left edge falls into, as a simple placement would
// put it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "row_grid_fixture.h"

namespace {

using layouttest::CRowGridTest;
using layouttest::RowSpans;
using layouttest::Strips;

class BandRowsFixturesTest : public CRowGridTest {
 protected:
  void Prepare(const std::string& fileName, std::initializer_list<std::int32_t> boundaries) {
    // The objects as read, on columns of their own rather than the ones
    // the column passes would make.
    Layout = std::make_unique<CDwLayout>(Context.get());
    Layout->Grid = new CColumnGrid(Context.get());
    ASSERT_EQ(Layout->Analyse(nullptr, LoadFixture(fileName), nullptr, Layout->Grid), 1);
    SetColumns(boundaries);
    for (CBand* band : Layout->Bands) {
      for (CBandObject* object : band->Objects) {
        object->FirstColumn = object->LastColumn = Layout->Grid->FindColumnByLeft(object->X1);
      }
    }
  }

  CBandObject* Object(CBand* band, const std::string& name) {
    for (CBandObject* object : band->Objects) {
      if (object->Name == name) return object;
    }
    ADD_FAILURE() << "no object " << name << " in " << band->Name;
    static CBandObject none(nullptr);
    return &none;
  }

  std::map<std::string, std::pair<std::int32_t, std::int32_t>> RowsByName(const CBand* band) {
    std::map<std::string, std::pair<std::int32_t, std::int32_t>> rows;
    for (const CBandObject* object : band->Objects) rows[object->Name] = {object->FirstRow, object->LastRow};
    return rows;
  }
};

using NamedRows = std::map<std::string, std::pair<std::int32_t, std::int32_t>>;

TEST_F(BandRowsFixturesTest, RegionSalesReport) {
  Prepare("region_sales_report.srd", {9, 375, 928, 1189, 1481, 1746, 2217, 2711});

  // Header, 296 high: the title at 8..100, the date at 108..164, the column
  // labels at 212..276; the rule at 284 lies 8 below the labels, too near
  // for a row of its own. The rows meet in the middle of the gaps (8 and
  // 48 wide) and it becomes the bottom of the labels' row.
  CBand* header = Layout->GetBand("header");
  header->BuildRows();
  EXPECT_EQ(Rows(header), (Strips{{0, 104}, {104, 188}, {188, 296}}));
  EXPECT_EQ(RowsByName(header), (NamedRows{{"title_t", {1, 1}},
                                           {"printed_c", {2, 2}},
                                           {"region_t", {3, 3}},
                                           {"city_t", {3, 3}},
                                           {"product_t", {3, 3}},
                                           {"quantity_t", {3, 3}},
                                           {"amount_t", {3, 3}},
                                           {"sold_t", {3, 3}}}));
  ASSERT_EQ(header->HorizontalLines.size(), 1u);
  const CBandLine* rule = header->HorizontalLines[0];
  EXPECT_EQ(rule->FirstRow, 3);
  EXPECT_EQ(rule->LastRow, 3);
  EXPECT_EQ(rule->HorizontalSide, 2);
  EXPECT_EQ(rule->FirstColumn, 1);
  EXPECT_EQ(rule->LastColumn, 7);

  // The group header takes the header's rule as a copy at its top (8 above
  // its column: ignored) and is one row; so are the detail, the trailer and
  // the footer.
  const std::pair<const char*, std::int32_t> oneRowBands[] = {
      {"header.1", 76}, {"detail", 72}, {"trailer.1", 88}, {"footer", 76}};
  for (const auto& [name, height] : oneRowBands) {
    CBand* band = Layout->GetBand(name);
    band->BuildRows();
    EXPECT_EQ(Rows(band), (Strips{{0, height}})) << name;
    for (const CBandObject* object : band->Objects) {
      EXPECT_EQ(object->FirstRow, 1) << name << " " << object->Name;
      EXPECT_EQ(object->LastRow, 1) << name << " " << object->Name;
    }
  }
  CBand* groupHeader = Layout->GetBand("header.1");
  ASSERT_EQ(groupHeader->HorizontalLines.size(), 1u);
  EXPECT_TRUE(groupHeader->HorizontalLines[0]->IsCopy);
  EXPECT_EQ(groupHeader->HorizontalLines[0]->HorizontalSide, 0);

  // Summary, 120 high: the boxed total (24..96) and its label (28..92)
  // share one row, whose edges are the box's top and bottom sides.
  CBand* summary = Layout->GetBand("summary");
  summary->BuildRows();
  EXPECT_EQ(Rows(summary), (Strips{{24, 96, true, true}}));
  EXPECT_EQ(RowsByName(summary), (NamedRows{{"grand_total", {1, 1}}, {"grand_total_t", {1, 1}}}));
  ASSERT_EQ(summary->HorizontalLines.size(), 2u);
  ASSERT_EQ(summary->VerticalLines.size(), 2u);
  for (const CBandLine* side : summary->HorizontalLines) {
    EXPECT_EQ(side->FirstRow, 1) << side->Y1;
    EXPECT_EQ(side->HorizontalSide, side->Y1 == 24 ? 1 : 2) << side->Y1;
    EXPECT_EQ(side->FirstColumn, 6) << side->Y1;
    EXPECT_EQ(side->LastColumn, 6) << side->Y1;
  }
  for (const CBandLine* side : summary->VerticalLines) {
    EXPECT_EQ(side->FirstRow, 1) << side->X1;
    EXPECT_EQ(side->LastRow, 1) << side->X1;
    // The left side stands on the right edge of column 5 (1746), the right
    // side within the tolerance of column 6's right edge (2217).
    EXPECT_EQ(side->FirstColumn, side->X1 == 1746 ? 5 : 6) << side->X1;
    EXPECT_EQ(side->VerticalSide, 2) << side->X1;
  }
}

TEST_F(BandRowsFixturesTest, CustomerFreeForm) {
  Prepare("customer_freeform.srd", {41, 425, 928, 1902, 2231, 2432, 2752});
  CBand* detail = Layout->GetBand("detail");
  // The note inside the rounded box (2231..2752 x 576..756) takes the box's
  // four sides, as the line association gives them.
  ASSERT_EQ(detail->HorizontalLines.size(), 2u);
  ASSERT_EQ(detail->VerticalLines.size(), 2u);
  CBandObject* note = Object(detail, "t_note");
  note->TopLine = detail->HorizontalLines[0];
  note->BottomLine = detail->HorizontalLines[1];
  note->LeftLine = detail->VerticalLines[0];
  note->RightLine = detail->VerticalLines[1];
  ASSERT_EQ(note->TopLine->Y1, 576);
  ASSERT_EQ(note->BottomLine->Y1, 756);

  detail->BuildRows();
  // Contents per row: 28..92, 120..184, 176..240, 288..428 (the logo ends
  // in the next row), 456..544, the box 548..756 (phone's content from
  // 548), 768..1008. The box's top rule cannot open a row: the phone and
  // the note stand across it. Unruled neighbours meet in the middle; the
  // box's rules hold the edges of its row.
  EXPECT_EQ(Rows(detail),
            (Strips{{0, 106}, {106, 180}, {180, 264}, {264, 442}, {442, 548}, {548, 756, true, true}, {756, 1036}}));
  EXPECT_EQ(RowsByName(detail), (NamedRows{{"id_t", {1, 2}},
                                           {"id", {1, 1}},
                                           {"discount_t", {1, 1}},
                                           {"discount", {1, 1}},
                                           {"last_contact_t", {2, 2}},
                                           {"last_contact", {2, 2}},
                                           {"name_t", {3, 3}},
                                           {"fname", {3, 3}},
                                           {"lname", {3, 3}},
                                           {"p_logo", {4, 5}},
                                           {"address", {4, 4}},
                                           {"city", {5, 5}},
                                           {"state", {5, 5}},
                                           {"zip", {5, 5}},
                                           {"phone", {6, 6}},
                                           {"t_note", {6, 6}},
                                           {"notes", {7, 7}}}));

  // The top rule lies 28 below row 5's bottom: it borders that row; the
  // bottom rule ends row 6. The sides run along row 6 on the right edges of
  // columns 4 and 6.
  const CBandLine* top = note->TopLine;
  const CBandLine* bottom = note->BottomLine;
  EXPECT_EQ((RowSpans{{top->FirstRow, top->HorizontalSide}, {bottom->FirstRow, bottom->HorizontalSide}}),
            (RowSpans{{5, 2}, {6, 2}}));
  EXPECT_EQ((RowSpans{{top->FirstColumn, top->LastColumn}}), (RowSpans{{5, 6}}));
  for (const CBandLine* side : {note->LeftLine, note->RightLine}) {
    EXPECT_EQ(side->FirstRow, 6) << side->X1;
    EXPECT_EQ(side->LastRow, 6) << side->X1;
    EXPECT_EQ(side->FirstColumn, side->X1 == 2231 ? 4 : 6) << side->X1;
    EXPECT_EQ(side->VerticalSide, 2) << side->X1;
  }
}

}  // namespace
