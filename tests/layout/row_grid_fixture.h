// What the row grid tests stand on: a prepared layout whose bands start
// empty, objects and rules placed in a band by hand, grid columns set as the
// placement would set them, and the rows of a band's store read back.
#ifndef VELMORA_TESTS_LAYOUT_ROW_GRID_FIXTURE_H_
#define VELMORA_TESTS_LAYOUT_ROW_GRID_FIXTURE_H_

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "context/datastore_items.h"
#include "layout/band.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"

namespace layouttest {

// One row of a band's store: its strip and the rules on its edges.
struct RowStrip {
  std::int32_t Y1 = 0;
  std::int32_t Y2 = 0;
  bool TopLine = false;
  bool BottomLine = false;

  bool operator==(const RowStrip& other) const {
    return Y1 == other.Y1 && Y2 == other.Y2 && TopLine == other.TopLine && BottomLine == other.BottomLine;
  }
};

inline std::ostream& operator<<(std::ostream& out, const RowStrip& row) {
  return out << "(" << row.Y1 << ".." << row.Y2 << (row.TopLine ? " top rule" : "")
             << (row.BottomLine ? " bottom rule" : "") << ")";
}

// An object's box and how it shows.
struct Box {
  std::int32_t X1 = 0;
  std::int32_t Y1 = 0;
  std::int32_t X2 = 0;
  std::int32_t Y2 = 0;
  bool Visible = true;
  bool Empty = false;
};

class CRowGridTest : public CLayoutTest {
 protected:
  // A layout of a small DataWindow whose only object is hidden, so that its
  // bands start empty; its style is then set to `processing`.
  CDwLayout* EmptyLayout(int processing = 0) {
    std::string source = SmallSource("processing=0");
    source.replace(source.find("name=id visible=\"1\""), 19, "name=id visible=\"0\"");
    Layout = std::make_unique<CDwLayout>(Context.get());
    EXPECT_EQ(Layout->Prepare(nullptr, FromSource(source), nullptr), 1);
    Layout->Processing = processing;
    return Layout.get();
  }

  // A band of a fresh empty layout, `height` units high and not AutoSize.
  CBand* EmptyBand(const std::string& name, std::int32_t height, int processing = 0) {
    CBand* band = EmptyLayout(processing)->GetBand(name);
    band->Height = height;
    band->AutoSize = false;
    return band;
  }

  // A left-aligned, unmeasured text: its text fills its box.
  CBandObject* AddText(CBand* band, const Box& box) {
    CBandObject* object = new CBandObject(Context.get());
    object->Type = "text";
    object->X1 = box.X1;
    object->Y1 = box.Y1;
    object->X2 = box.X2;
    object->Y2 = box.Y2;
    object->Width = box.X2 - box.X1;
    object->Height = box.Y2 - box.Y1;
    object->VisibleInRow = box.Visible;
    object->IsEmpty = box.Empty;
    band->AddObject(object);
    return object;
  }

  CBandLine* Segment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool horizontal) {
    CBandLine* line = new CBandLine(Context.get());
    line->SetGeometry(x1, y1, x2, y2, "", "", "", "");
    line->IsHorizontal = horizontal;
    line->Type = "line";
    line->BorderStyle = 1;
    return line;
  }

  // A horizontal rule at y; the band owns it.
  CBandLine* AddRule(CBand* band, std::int32_t y, std::int32_t x1 = 0, std::int32_t x2 = 800) {
    CBandLine* line = Segment(x1, y, x2, y, true);
    band->AddHorizontalLine(line);
    return line;
  }

  CBandLine* AddVerticalRule(CBand* band, std::int32_t x, std::int32_t y1, std::int32_t y2) {
    CBandLine* line = Segment(x, y1, x, y2, false);
    band->AddVerticalLine(line);
    return line;
  }

  // Grid columns between the boundaries, as the column passes close them.
  void SetColumns(std::initializer_list<std::int32_t> boundaries) {
    for (std::int32_t x : boundaries) Layout->Grid->AddExactBoundary(x);
    Layout->Grid->CloseColumns();
  }

  // The band's store filled by hand with these strips.
  void SetRows(CBand* band, const std::vector<std::pair<std::int32_t, std::int32_t>>& strips) {
    DsReset(band->RowStore);
    for (const auto& [y1, y2] : strips) {
      const long row = DsInsertRow(band->RowStore, 0);
      DsSetItemLong(band->RowStore, row, "y1", y1);
      DsSetItemLong(band->RowStore, row, "y2", y2);
    }
  }

  static std::int32_t Item(const CBand* band, long row, const char* column) {
    return static_cast<std::int32_t>(DsGetItemNumber(band->RowStore, row, column));
  }

  static std::vector<RowStrip> Rows(const CBand* band) {
    std::vector<RowStrip> rows;
    for (long row = 1; row <= DsRowCount(band->RowStore); ++row) {
      rows.push_back({Item(band, row, "y1"), Item(band, row, "y2"),
                      DsGetItemString(band->RowStore, row, "TopLine") == "1",
                      DsGetItemString(band->RowStore, row, "BottomLine") == "1"});
    }
    return rows;
  }

  // First and last row of each object, in the order given.
  static std::vector<std::pair<std::int32_t, std::int32_t>> ObjectRows(
      std::initializer_list<const CBandObject*> objects) {
    std::vector<std::pair<std::int32_t, std::int32_t>> rows;
    for (const CBandObject* object : objects) rows.emplace_back(object->FirstRow, object->LastRow);
    return rows;
  }

  std::unique_ptr<CDwLayout> Layout;
};

using Strips = std::vector<RowStrip>;
using RowSpans = std::vector<std::pair<std::int32_t, std::int32_t>>;

}  // namespace layouttest

#endif  // VELMORA_TESTS_LAYOUT_ROW_GRID_FIXTURE_H_
