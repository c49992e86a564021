// What the tests of the column and placement passes share: layouts stopped
// after the objects are read, after the columns are closed, or after the
// objects are placed; the grid's boundaries and columns read back as pairs;
// objects found by name; and painter-shaped sources built from object
// lines.
#ifndef VELMORA_TESTS_LAYOUT_LAYOUT_PASSES_H_
#define VELMORA_TESTS_LAYOUT_LAYOUT_PASSES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "export/progress_state.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"
#include "painted_source.h"  // Line

class CBand;
class CBandObject;
class CColumnGrid;

namespace layouttest {

using Columns = std::vector<std::pair<std::int32_t, std::int32_t>>;

class CLayoutPassTest : public CLayoutTest {
 protected:
  // A top-level layout of the DataWindow with its objects read and nothing
  // else done; it owns its grid. Null (with a test failure) when the source
  // does not compile or the layout refuses it.
  CDwLayout* Analysed(HWND dw);
  CDwLayout* AnalysedSource(const std::string& source) { return Analysed(FromSource(source)); }
  // The same as a reference: a layout that could not be read is an empty
  // one, and the test has failed already.
  CDwLayout& Read(HWND dw) {
    if (Analysed(dw) == nullptr && !Layout) Layout = std::make_unique<CDwLayout>(Context.get());
    return *Layout;
  }
  // The same with the column boundaries collected and closed into columns.
  CDwLayout* ColumnsClosed(HWND dw);
  // The same with every band's objects placed on the columns (before the
  // columns are widened to their texts).
  CDwLayout* Placed(HWND dw);

  CProgressState Progress;
  std::unique_ptr<CDwLayout> Layout;
};

// The boundaries collected so far (x1 of every row of the grid's store), or
// the columns once closed (x1, x2 of every row), in store order.
std::vector<std::int32_t> Boundaries(const CColumnGrid& grid);
Columns GridColumns(const CColumnGrid& grid);

// The object of that name in the band, or null.
CBandObject* FindObject(CBand* band, const std::string& name);
// The first and last grid column of an object.
std::pair<std::int32_t, std::int32_t> ColumnsOf(const CBandObject* object);

// Painter-shaped object lines (CR LF ended) for PainterSource.
std::string Text(const std::string& band, const std::string& name, int x, int y, int width, int height,
                 int alignment = 0, int border = 0, const std::string& extra = std::string());
std::string Column(const std::string& band, const std::string& name, int id, int x, int y, int width, int height,
                   int alignment = 0, int border = 0, const std::string& extra = std::string());
std::string Rectangle(const std::string& band, const std::string& name, int x, int y, int width, int height);

// A band line, "detail(height=72 color=\"536870912\" )" and the like.
std::string Band(const std::string& name, int height, const std::string& extra = std::string());
// Header, summary, footer and detail bands of these heights.
std::string Bands(int header, int detail, int summary = 0, int footer = 0);

// A DataWindow of the given style with the bands, two char(40) columns a
// and b with `rows` rows of data ("a1", "b1", ...), and the objects.
std::string PainterSource(int processing, const std::string& bands, const std::string& objects, int rows = 2);

}  // namespace layouttest

#endif  // VELMORA_TESTS_LAYOUT_LAYOUT_PASSES_H_
