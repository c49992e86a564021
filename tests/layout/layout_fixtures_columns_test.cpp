// The grid columns of realistic DataWindows of every style, and the columns
// each object is placed on, worked out by hand from the sources (before the
// columns are widened to their texts).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "context/datastore_items.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout_passes.h"

namespace {

using layouttest::CLayoutPassTest;
using layouttest::Columns;
using layouttest::ColumnsOf;
using layouttest::FindObject;
using layouttest::GridColumns;

using ColumnPair = std::pair<std::int32_t, std::int32_t>;

struct Placement {
  const char* Band;
  const char* Object;
  ColumnPair Expected;
};

class FixtureColumnsTest : public CLayoutPassTest {
 protected:
  CDwLayout* PlacedFixture(const std::string& fileName) {
    CDwLayout* layout = Placed(LoadFixture(fileName));
    EXPECT_NE(layout, nullptr) << fileName;
    return layout;
  }

  void ExpectPlacements(CDwLayout* layout, const std::vector<Placement>& placements) {
    for (const Placement& p : placements) {
      ASSERT_TRUE(layout->HasBand(p.Band)) << p.Band;
      const CBandObject* object = FindObject(layout->GetBand(p.Band), p.Object);
      ASSERT_NE(object, nullptr) << p.Band << " " << p.Object;
      EXPECT_EQ(ColumnsOf(object), p.Expected) << p.Band << " " << p.Object;
    }
  }
};

TEST_F(FixtureColumnsTest, GridEmployees) {
  // Each detail column's left edge and the last one's right edge, exactly.
  CDwLayout* layout = PlacedFixture("employee_grid.srd");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(
      GridColumns(*layout->Grid),
      (Columns{
          {9, 265}, {265, 686}, {686, 1106}, {1106, 1509}, {1509, 1893}, {1893, 2222}, {2222, 2514}, {2514, 2816}}));
  ExpectPlacements(
      layout, {{"header", "emp_id_t", {1, 1}},  {"header", "emp_fname_t", {2, 2}}, {"header", "emp_lname_t", {3, 3}},
               {"header", "dept_id_t", {4, 4}}, {"header", "salary_t", {5, 5}},    {"header", "start_date_t", {6, 6}},
               {"header", "status_t", {7, 7}},  {"header", "badge_no_t", {8, 8}},  {"detail", "emp_id", {1, 1}},
               {"detail", "emp_fname", {2, 2}}, {"detail", "emp_lname", {3, 3}},   {"detail", "dept_id", {4, 4}},
               {"detail", "salary", {5, 5}},    {"detail", "start_date", {6, 6}},  {"detail", "status", {7, 7}},
               {"detail", "badge_no", {8, 8}},  {"summary", "t_total", {4, 4}},    {"summary", "compute_total", {5, 5}},
               {"footer", "page_1", {1, 2}},    {"footer", "today_1", {7, 8}}});
  EXPECT_EQ(layout->MinColumn, 1);
  EXPECT_EQ(layout->MaxColumn, 8);

  // The summary gets empty boxed cells under the columns it leaves empty;
  // the footer gets none.
  std::vector<ColumnPair> placeholders;
  for (const CBandObject* object : layout->GetBand("summary")->Objects) {
    if (object->Type == "tempobj") placeholders.push_back(ColumnsOf(object));
  }
  EXPECT_EQ(placeholders, (std::vector<ColumnPair>{{1, 1}, {2, 2}, {3, 3}, {6, 6}, {7, 7}, {8, 8}}));
  for (const CBandObject* object : layout->GetBand("footer")->Objects) EXPECT_NE(object->Type, "tempobj");
}

TEST_F(FixtureColumnsTest, TabularOrders) {
  // The rectangle's left side moves the first boundary from 23 to 14; a
  // right-aligned text after a text ending within 30 makes that text's end
  // a boundary (1797); the boxed total takes its box rules' columns.
  CDwLayout* layout = PlacedFixture("order_tabular.srd");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(
      GridColumns(*layout->Grid),
      (Columns{
          {14, 238}, {238, 677}, {677, 1495}, {1495, 1797}, {1797, 1998}, {1998, 2272}, {2272, 2610}, {2610, 2885}}));
  ExpectPlacements(layout, {{"header", "title_t", {1, 8}},
                            {"header", "order_id_t", {1, 1}},
                            {"header", "order_date_t", {2, 2}},
                            {"header", "customer_t", {3, 3}},
                            {"header", "region_t", {4, 4}},
                            {"header", "quantity_t", {5, 5}},
                            {"header", "unit_price_t", {6, 6}},
                            {"header", "amount_t", {7, 7}},
                            {"header", "shipped_t", {8, 8}},
                            {"detail", "order_id", {1, 1}},
                            {"detail", "order_date", {2, 2}},
                            {"detail", "customer", {3, 3}},
                            {"detail", "region", {4, 4}},
                            {"detail", "quantity", {5, 5}},
                            {"detail", "unit_price", {6, 6}},
                            {"detail", "amount", {7, 7}},
                            {"detail", "shipped", {8, 8}},
                            {"summary", "order_count", {1, 2}},
                            {"summary", "total_amount", {7, 7}}});
  // The title inside the rectangle and the boxed total are framed on all
  // four sides.
  const CBandObject* title = FindObject(layout->GetBand("header"), "title_t");
  EXPECT_TRUE(title->LeftLine && title->RightLine && title->TopLine && title->BottomLine);
  const CBandObject* total = FindObject(layout->GetBand("summary"), "total_amount");
  EXPECT_TRUE(total->LeftLine && total->RightLine && total->TopLine && total->BottomLine);
}

TEST_F(FixtureColumnsTest, GroupedRegionalReport) {
  CDwLayout* layout = PlacedFixture("region_sales_report.srd");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(GridColumns(*layout->Grid),
            (Columns{{9, 375}, {375, 928}, {928, 1463}, {1463, 1728}, {1728, 2199}, {2199, 2711}}));
  ExpectPlacements(layout, {{"header", "title_t", {1, 6}},
                            {"header", "printed_c", {1, 6}},
                            {"header", "region_t", {1, 1}},
                            {"header", "city_t", {2, 2}},
                            {"header", "product_t", {3, 3}},
                            {"header", "quantity_t", {4, 4}},
                            {"header", "amount_t", {5, 5}},
                            {"header", "sold_t", {6, 6}},
                            {"header.1", "region_h", {1, 2}},
                            {"detail", "region", {1, 1}},
                            {"detail", "city", {2, 2}},
                            {"detail", "product", {3, 3}},
                            {"detail", "quantity", {4, 4}},
                            {"detail", "amount", {5, 5}},
                            {"detail", "sold", {6, 6}},
                            {"trailer.1", "region_total_t", {3, 4}},
                            {"trailer.1", "region_quantity", {4, 4}},
                            {"trailer.1", "region_amount", {5, 5}},
                            {"summary", "grand_total_t", {3, 4}},
                            {"summary", "grand_total", {5, 5}},
                            {"footer", "page_c", {1, 6}}});
}

TEST_F(FixtureColumnsTest, TwoLevelSalaryGroups) {
  // The department count, right-aligned outside the detail with no boundary
  // near its right edge, gives 393; the rectangle's left side pulls the
  // salary column's boundary from 1701 to 1687.
  CDwLayout* layout = PlacedFixture("dept_salary_group.srd");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(GridColumns(*layout->Grid), (Columns{{9, 183}, {183, 393}, {393, 1321}, {1321, 1687}, {1687, 2254}}));
  ExpectPlacements(layout, {{"header", "title_t", {1, 5}},
                            {"header", "printed_c", {1, 5}},
                            {"header", "emp_name_t", {2, 3}},
                            {"header", "salary_t", {5, 5}},
                            {"header.1", "dept_id", {1, 1}},
                            {"header.1", "dept_name", {2, 3}},
                            {"header.2", "status", {1, 3}},
                            {"detail", "emp_name", {2, 3}},
                            {"detail", "salary", {5, 5}},
                            {"trailer.2", "status_total_t", {3, 4}},
                            {"trailer.2", "status_total", {5, 5}},
                            {"trailer.1", "dept_count", {2, 2}},
                            {"trailer.1", "dept_total_t", {3, 4}},
                            {"trailer.1", "dept_total", {5, 5}},
                            {"summary", "grand_total", {5, 5}},
                            {"footer", "page_c", {1, 5}}});
  // The hidden employee number is not read at all.
  EXPECT_EQ(FindObject(layout->GetBand("detail"), "emp_id"), nullptr);
}

TEST_F(FixtureColumnsTest, ThreeUpProductCards) {
  // The cards' sides at 10, 861, 1731 and 2601 count; 880 and 1750 lie
  // within 30 of them. Texts framed by the card sides give no edges.
  CDwLayout* layout = PlacedFixture("product_nup.srd");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(
      GridColumns(*layout->Grid),
      (Columns{
          {10, 240}, {240, 861}, {861, 899}, {899, 1110}, {1110, 1731}, {1731, 1769}, {1769, 1980}, {1980, 2601}}));
  ExpectPlacements(layout, {{"header", "title_t", {1, 8}},
                            {"detail", "id", {1, 1}},
                            {"detail", "description", {1, 2}},
                            {"detail", "name", {2, 2}},
                            {"detail", "unit_price", {2, 2}},
                            {"detail", "quantity", {2, 2}},
                            {"detail", "id_2", {4, 4}},
                            {"detail", "description_2", {4, 5}},
                            {"detail", "name_2", {5, 5}},
                            {"detail", "unit_price_2", {5, 5}},
                            {"detail", "quantity_2", {5, 5}},
                            {"detail", "id_3", {7, 7}},
                            {"detail", "description_3", {7, 8}},
                            {"detail", "name_3", {8, 8}},
                            {"detail", "unit_price_3", {8, 8}},
                            {"detail", "quantity_3", {8, 8}}});
  // Each card's lower fields sit between its sides; the first line's
  // fields share the card with a neighbour and take no side.
  CBand* detail = layout->GetBand("detail");
  for (const char* name : {"description", "unit_price", "quantity"}) {
    const CBandObject* object = FindObject(detail, name);
    ASSERT_NE(object->LeftLine, nullptr) << name;
    ASSERT_NE(object->RightLine, nullptr) << name;
    EXPECT_EQ(object->LeftLine->X1, 10) << name;
    EXPECT_EQ(object->RightLine->X1, 861) << name;
  }
  for (const char* name : {"id", "name"}) {
    EXPECT_EQ(FindObject(detail, name)->LeftLine, nullptr) << name;
    EXPECT_EQ(FindObject(detail, name)->RightLine, nullptr) << name;
  }
  EXPECT_NE(FindObject(detail, "quantity")->BottomLine, nullptr);
  EXPECT_EQ(FindObject(detail, "unit_price")->BottomLine, nullptr);
}

TEST_F(FixtureColumnsTest, TreeViewDepartments) {
  // Tree views widen the grid's x range like free-form styles: the title's
  // left edge at 9 becomes a boundary beside the detail's exact edges. Each
  // level's objects start columns too: the department at 82, the city at
  // 146 and its head count at 965, inside the employee's column, which
  // then spans two.
  CDwLayout* layout = PlacedFixture("dept_tree.srd");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(GridColumns(*layout->Grid),
            (Columns{{9, 82}, {82, 146}, {146, 210}, {210, 965}, {965, 1230}, {1230, 1504}}));
  ExpectPlacements(layout, {{"header", "t_title", {1, 4}},
                            {"tree.level.1", "dept_name", {2, 5}},
                            {"tree.level.2", "city", {3, 4}},
                            {"tree.level.2", "c_city_count", {5, 5}},
                            {"detail", "emp_name", {4, 5}},
                            {"detail", "shift_start", {6, 6}}});
  // Every band but the footer gets an empty boxed cell under the last
  // detail column, which none of its objects reaches.
  for (const char* name : {"header", "tree.level.1", "tree.level.2"}) {
    std::vector<ColumnPair> placeholders;
    for (const CBandObject* object : layout->GetBand(name)->Objects) {
      if (object->Type == "tempobj") placeholders.push_back(ColumnsOf(object));
    }
    EXPECT_EQ(placeholders, (std::vector<ColumnPair>{{6, 6}})) << name;
  }
  for (const CBandObject* object : layout->GetBand("detail")->Objects) EXPECT_EQ(object->Border, 2) << object->Name;
}

TEST_F(FixtureColumnsTest, CrosstabByQuarter) {
  CDwLayout* layout = PlacedFixture("sales_crosstab.srd");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(GridColumns(*layout->Grid),
            (Columns{{9, 704}, {704, 1088}, {1088, 1472}, {1472, 1856}, {1856, 2240}, {2240, 2651}}));
  ExpectPlacements(layout, {{"header[1]", "title_t", {1, 1}},
                            {"header[1]", "quarter_t", {2, 5}},
                            {"header[2]", "region_t", {1, 1}},
                            {"header[2]", "q1_t", {2, 2}},
                            {"header[2]", "q4_t", {5, 5}},
                            {"header[2]", "grand_sum_t", {6, 6}},
                            {"detail", "region", {1, 1}},
                            {"detail", "q1", {2, 2}},
                            {"detail", "q2", {3, 3}},
                            {"detail", "q3", {4, 4}},
                            {"detail", "q4", {5, 5}},
                            {"detail", "grand_sum", {6, 6}},
                            {"summary", "sum_q1", {2, 2}},
                            {"summary", "sum_q4", {5, 5}}});
  // The detail is one row as high as the band.
  HWND rows = layout->GetBand("detail")->RowStore;
  ASSERT_EQ(DsRowCount(rows), 1);
  EXPECT_EQ(DsGetItemNumber(rows, 1, "y1"), 0);
  EXPECT_EQ(DsGetItemNumber(rows, 1, "y2"), 76);
}

TEST_F(FixtureColumnsTest, FreeFormCustomerCard) {
  // The badge's sides give 2231 and 2752; "Last contact:" stands beside the
  // last name on its line and so starts a column of its own (1902), while
  // "Discount:" beside the customer number does not.
  CDwLayout* layout = PlacedFixture("customer_freeform.srd");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(
      GridColumns(*layout->Grid),
      (Columns{{41, 96}, {96, 402}, {402, 914}, {914, 1093}, {1093, 1902}, {1902, 2231}, {2231, 2501}, {2501, 2752}}));
  ExpectPlacements(layout, {{"detail", "notes", {1, 5}},
                            {"detail", "id_t", {1, 2}},
                            {"detail", "name_t", {1, 2}},
                            {"detail", "address", {2, 5}},
                            {"detail", "city", {2, 3}},
                            {"detail", "phone", {2, 3}},
                            {"detail", "id", {3, 3}},
                            {"detail", "fname", {3, 3}},
                            {"detail", "state", {4, 4}},
                            {"detail", "lname", {4, 5}},
                            {"detail", "zip", {5, 5}},
                            {"detail", "discount_t", {6, 6}},
                            {"detail", "last_contact_t", {6, 6}},
                            {"detail", "discount", {7, 7}},
                            {"detail", "last_contact", {7, 8}},
                            {"detail", "p_logo", {7, 8}},
                            {"detail", "t_note", {7, 8}}});
  const CBandObject* note = FindObject(layout->GetBand("detail"), "t_note");
  EXPECT_TRUE(note->LeftLine && note->RightLine && note->TopLine && note->BottomLine);
}

TEST_F(FixtureColumnsTest, MisalignedOverlappingFreeForm) {
  // Labels and fields a few units out of line merge into shared boundaries;
  // the zip's right edge (802) and the remark's (810) both stay, the
  // remark beside the name starts a column of its own (600). The name
  // reaches only 32 units into the remark's first column, so the row
  // building narrows it back to the columns before it.
  CDwLayout* layout = PlacedFixture("contact_misaligned.srd");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(GridColumns(*layout->Grid),
            (Columns{{20, 220}, {220, 540}, {540, 600}, {600, 640}, {640, 802}, {802, 810}}));
  ExpectPlacements(layout, {{"detail", "name_t", {1, 1}},
                            {"detail", "city_t", {1, 1}},
                            {"detail", "city", {2, 2}},
                            {"detail", "name", {2, 3}},
                            {"detail", "phone", {2, 5}},
                            {"detail", "state", {3, 4}},
                            {"detail", "remark_t", {4, 6}},
                            {"detail", "zip", {5, 5}}});
}

TEST_F(FixtureColumnsTest, GridWithTheDetailsRightEdge) {
  // Objects starting right of the detail's last column, narrower than 30,
  // or named sys_lastcol are not read; the underlined title in the
  // foreground layer is, and its edges widen the grid.
  CDwLayout* layout = PlacedFixture("staff_grid_edge.srd");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(GridColumns(*layout->Grid), (Columns{{5, 318}, {318, 827}, {827, 1127}, {1127, 1205}}));
  ExpectPlacements(layout, {{"header", "title_t", {1, 4}},
                            {"header", "emp_id_t", {1, 1}},
                            {"header", "name_t", {2, 2}},
                            {"header", "salary_t", {3, 3}},
                            {"detail", "emp_id", {1, 1}},
                            {"detail", "name", {2, 2}},
                            {"detail", "salary", {3, 3}},
                            {"summary", "total_t", {2, 2}},
                            {"summary", "total", {3, 3}},
                            {"footer", "page_c", {1, 2}}});
  EXPECT_EQ(FindObject(layout->GetBand("header"), "note_t"), nullptr);
  EXPECT_EQ(FindObject(layout->GetBand("header"), "mark_t"), nullptr);
  EXPECT_EQ(FindObject(layout->GetBand("detail"), "sys_lastcol"), nullptr);
  EXPECT_EQ(FindObject(layout->GetBand("summary"), "average"), nullptr);
  EXPECT_EQ(layout->TitleTop, 64);
  std::vector<ColumnPair> placeholders;
  for (const CBandObject* object : layout->GetBand("summary")->Objects) {
    if (object->Type == "tempobj") placeholders.push_back(ColumnsOf(object));
  }
  EXPECT_EQ(placeholders, (std::vector<ColumnPair>{{1, 1}}));
}

TEST_F(FixtureColumnsTest, NotesThatGrowCarryWhatSlidesUpBelowThem) {
  CDwLayout* layout = PlacedFixture("visit_notes_slide.srd");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(GridColumns(*layout->Grid), (Columns{{20, 220}, {220, 840}}));
  ExpectPlacements(layout, {{"detail", "notes_t", {1, 1}},
                            {"detail", "notes", {2, 2}},
                            {"detail", "signed_t", {1, 1}},
                            {"detail", "signed", {2, 2}}});
  CBand* detail = layout->GetBand("detail");
  const CBandObject* notes = FindObject(detail, "notes");
  CBandObject* signedBy = FindObject(detail, "signed");
  const CBandObject* label = FindObject(detail, "signed_t");
  // The notes wrap onto several lines, so they grow; the signature moves
  // down by as much, its label (which does not slide) stays.
  const std::int32_t growth = notes->Y2 - notes->OrigY2;
  EXPECT_GT(growth, 0);
  EXPECT_EQ(notes->SlideUpObjects, std::vector<CBandObject*>{signedBy});
  EXPECT_EQ(signedBy->Y1, 110 + growth);
  EXPECT_EQ(signedBy->Y2, 174 + growth);
  EXPECT_EQ(label->Y1, 110);
  // The closing rule hangs from the notes.
  ASSERT_EQ(detail->HorizontalLines.size(), 1u);
  EXPECT_TRUE(detail->HorizontalLines[0]->SlidesUp);
  EXPECT_EQ(detail->HorizontalLines[0]->SlideAnchor, notes);
}

}  // namespace
