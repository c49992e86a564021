/*
 * Builds the helpers shared by the column and placement pass tests. Analysed puts a fresh layout
 * in the fixture's Layout member, gives it a new grid and reads the objects. ColumnsClosed repeats
 * that and then runs LayoutColumns and closes the grid, and Placed repeats both and then runs
 * LayoutRows, so each stage starts again on a new layout. Boundaries and GridColumns read the
 * grid's column store row by row. The string builders compose painter-style source: PainterSource
 * joins a header, the band lines, a two-column table, optional data rows and the object lines.
 */
#include "layout_passes.h"

#include <gtest/gtest.h>

#include "context/datastore_items.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"

namespace layouttest {

CDwLayout* CLayoutPassTest::Analysed(HWND dw) {
  // A null handle returns before Layout is replaced, so Layout keeps whatever an earlier call
  // left, and no failure is recorded here; Read then makes an empty layout only if none exists
  // yet.
  if (dw == nullptr) return nullptr;
  // Replaces the layout of any earlier call, so pointers that call returned no longer point at a
  // live layout.
  Layout = std::make_unique<CDwLayout>(Context.get());
  // The layout owns and deletes the grid it was analysed with.
  CColumnGrid* grid = new CColumnGrid(Context.get());
  Layout->Grid = grid;
  // Only a result of 1 counts as read. Any other value fails the test through EXPECT_EQ and gives
  // null, while Layout still holds the unread layout that Read hands back.
  const int result = Layout->Analyse(nullptr, dw, &Progress, grid);
  EXPECT_EQ(result, 1);
  return result == 1 ? Layout.get() : nullptr;
}

CDwLayout* CLayoutPassTest::ColumnsClosed(HWND dw) {
  CDwLayout* layout = Analysed(dw);
  if (layout == nullptr) return nullptr;
  // The boundaries collected by LayoutColumns must exist before CloseColumns turns them into the
  // columns that GridColumns reads back as pairs.
  layout->LayoutColumns();
  layout->Grid->CloseColumns();
  return layout;
}

CDwLayout* CLayoutPassTest::Placed(HWND dw) {
  CDwLayout* layout = ColumnsClosed(dw);
  // Rows are placed only after the columns were closed successfully, since objects are placed on
  // those columns.
  if (layout != nullptr) layout->LayoutRows();
  return layout;
}

std::vector<std::int32_t> Boundaries(const CColumnGrid& grid) {
  std::vector<std::int32_t> result;
  // Store rows are numbered from 1, so the loop runs from 1 through rows, and an empty store gives
  // an empty vector.
  const long rows = DsRowCount(grid.Columns);
  for (long row = 1; row <= rows; ++row) {
    // Only x1 is read, one boundary per row, kept in store order with no sorting here.
    result.push_back(static_cast<std::int32_t>(DsGetItemNumber(grid.Columns, row, "x1")));
  }
  return result;
}

Columns GridColumns(const CColumnGrid& grid) {
  Columns result;
  const long rows = DsRowCount(grid.Columns);
  for (long row = 1; row <= rows; ++row) {
    // Each row becomes one (x1, x2) pair, for example a row with x1 110 and x2 500 gives {110,
    // 500}.
    result.emplace_back(static_cast<std::int32_t>(DsGetItemNumber(grid.Columns, row, "x1")),
                        static_cast<std::int32_t>(DsGetItemNumber(grid.Columns, row, "x2")));
  }
  return result;
}

CBandObject* FindObject(CBand* band, const std::string& name) {
  if (band == nullptr) return nullptr;
  // Names are compared exactly, case included, and the first match wins, so a later object with
  // the same name is never returned.
  for (CBandObject* object : band->Objects) {
    if (object->Name == name) return object;
  }
  return nullptr;
}

std::pair<std::int32_t, std::int32_t> ColumnsOf(const CBandObject* object) {
  // {-1, -1} stands for a missing object, so comparing it with a real column pair fails the test
  // without dereferencing null.
  if (object == nullptr) return {-1, -1};
  return {object->FirstColumn, object->LastColumn};
}

namespace {

// This tail is appended to every text and column line, just before the closing parenthesis.
std::string Font() {
  return "font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" font.family=\"2\" font.pitch=\"2\" "
         "font.charset=\"0\" background.mode=\"1\" background.color=\"536870912\" ";
}

}  // namespace

std::string Text(const std::string& band, const std::string& name, int x, int y, int width, int height, int alignment,
                 int border, const std::string& extra) {
  // The name is used twice, as the shown text and as the object's name, so each text shows its own
  // name.
  return "text(band=" + band + " alignment=\"" + std::to_string(alignment) + "\" text=\"" + name + "\" border=\"" +
         std::to_string(border) + "\" color=\"33554432\" " + Box(x, y, width, height) + " " +
         "html.valueishtml=\"0\"  name=" + name + " visible=\"1\" " + extra + " " + Font() + ")\r\n";
}

std::string Column(const std::string& band, const std::string& name, int id, int x, int y, int width, int height,
                   int alignment, int border, const std::string& extra) {
  // Tab order, format and edit settings are fixed, and only the id, alignment, border, box and
  // extra text vary from call to call.
  return "column(band=" + band + " id=" + std::to_string(id) + " alignment=\"" + std::to_string(alignment) +
         "\" tabsequence=32766 border=\"" + std::to_string(border) + "\" color=\"33554432\" " +
         Box(x, y, width, height) + " " + "format=\"[general]\" html.valueishtml=\"0\"  name=" + name +
         " visible=\"1\" edit.limit=0 edit.case=any edit.autoselect=yes " + extra + " " + Font() + ")\r\n";
}

std::string Rectangle(const std::string& band, const std::string& name, int x, int y, int width, int height) {
  return "rectangle(band=" + band + " " + Box(x, y, width, height) + " " + "name=" + name +
         " visible=\"1\" brush.hatch=\"7\" brush.color=\"553648127\" pen.style=\"0\" pen.width=\"5\" "
         "pen.color=\"33554432\"  background.mode=\"2\" background.color=\"0\" )\r\n";
}

std::string Band(const std::string& name, int height, const std::string& extra) {
  return name + "(height=" + std::to_string(height) + " color=\"536870912\" " + extra + ")\r\n";
}

std::string Bands(int header, int detail, int summary, int footer) {
  // The bands are always written as header, summary, footer, detail, whatever the order of the
  // arguments.
  return Band("header", header) + Band("summary", summary) + Band("footer", footer) + Band("detail", detail);
}

std::string PainterSource(int processing, const std::string& bands, const std::string& objects, int rows) {
  std::string data;
  for (int row = 1; row <= rows; ++row) {
    // Each data row holds two quoted values, each followed by a comma, and ends in CR LF; row 2,
    // for example, gives "a2","b2",.
    data += "\"a" + std::to_string(row) + "\",\"b" + std::to_string(row) + "\",\r\n";
  }
  std::string source =
      "$PBExportHeader$passes.srd\r\nrelease 9;\r\n"
      "datawindow(units=0 timer_interval=0 color=1073741824 processing=" +
      std::to_string(processing) + " print.margin.left = 110 print.margin.right = 110 )\r\n" + bands +
      "table(column=(type=char(40) updatewhereclause=yes name=a dbname=\"a\" )\r\n"
      " column=(type=char(40) updatewhereclause=yes name=b dbname=\"b\" )\r\n )\r\n";
  // When rows is zero, no data clause is written at all, so the table has no rows.
  if (rows > 0) source += "data(" + data + ")\r\n";
  // The object lines come last, after the table and any data.
  return source + objects;
}

}  // namespace layouttest
