// The column grid of one sheet: the x range of what the layouts hold, the
// column boundaries that the band passes collect and, once closed, the grid
// columns every object, line and picture is placed on; the rows that start
// a new page; and the progress work counters of the sheet. The top-level
// layout owns it; the layouts of its nested reports share it.
//
// All x values are PowerBuilder units. Boundaries or edges closer than
// XTolerance count as one. Grid column i (from 1) runs from boundary i to
// boundary i + 1 and is sheet column StartColB + i.
//
// The grid also collects what the band instances record to float over the
// sheet: picture files, graphs and drawn images, placed once the sheet's
// cells are written (column_grid_pictures.cpp).
#ifndef VELMORA_LAYOUT_COLUMN_GRID_H_
#define VELMORA_LAYOUT_COLUMN_GRID_H_

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/libxl.h"

class CBandObject;
class CConverterContext;
class CDwLayout;
class CConversionView;
struct CPictureFile;
struct CPicturePlacement;

class CColumnGrid {
 public:
  // Creates the two stores through the context, the boundaries first; a
  // store the runtime refuses keeps a null handle. The stores belong to the
  // context, which destroys them at the end of the conversion.
  explicit CColumnGrid(CConverterContext* context);
  // Deletes the recorded pictures, graphs and drawn images.
  ~CColumnGrid();
  CColumnGrid(const CColumnGrid&) = delete;
  CColumnGrid& operator=(const CColumnGrid&) = delete;

  // --- collecting boundaries ---
  // A boundary at x, merged with one already within XTolerance; a left
  // edge moves the boundary it merges with to the left, a right edge never
  // moves one.
  void AddColumnBoundary(std::int32_t x, bool isLeft);
  // A boundary at exactly x, unless one is there already.
  void AddExactBoundary(std::int32_t x);
  // The largest boundary at least XTolerance left of x, or 0.
  std::int32_t FindBoundaryLeftOf(std::int32_t x);
  // The first boundary not more than XTolerance left of x, but not less
  // than x; 0 when there is none.
  std::int32_t FindBoundaryAtOrRightOf(std::int32_t x);
  // The last pass over DeferredObjects (in x, then y order): a left edge for
  // an unruled object that no boundary lies near and that either stands
  // beside an object of its band or lies more than 400 right of the
  // boundary at its left (right-aligned ones excepted); a right edge for
  // each boxed or underlined object without rules.
  void AddObjectBoundaries();

  // Turns the boundaries into columns: each runs to the next boundary, and
  // the rightmost boundary ends the last column. One boundary or none
  // leaves no column.
  void CloseColumns();

  // --- columns (after CloseColumns) ---
  int GetColumnCount() const;
  // The column whose left (right) edge is x, or within XTolerance of it, or
  // else the column x falls into; always between 1 and the column count (1
  // without columns).
  std::int32_t FindColumnByLeft(std::int32_t x) const;
  std::int32_t FindColumnByRight(std::int32_t x) const;
  // A column's edges; 0 for a column that does not exist.
  std::int32_t GetColumnX1(std::int32_t column) const;
  std::int32_t GetColumnX2(std::int32_t column) const;

  // Notes the width of a text that does not fit its one column; the widest
  // is kept. Columns that do not exist are ignored.
  void SetMaxTextWidth(std::int32_t column, std::int32_t width);
  // Widens each column whose widest text needs at most XTolerance more than
  // it has, moving the next column's left edge with it. Running it again
  // changes nothing.
  void FitColumnsToText();

  // --- writing ---
  // Sets the sheet's column widths from the columns (in digits of the
  // book's standard font, Context->DigitWidth); with startColB 0 the data
  // starts in column B and column A is half a digit wide.
  void SetColumnWidths(libxl::ISheetT<char>* sheet, int startColB);
  // Notes that sheet row `row` starts a new page; rows below 1 and rows
  // already noted are ignored.
  void AddPageBreakRow(std::int32_t row);

  // --- pictures over the sheet (column_grid_pictures.cpp) ---
  // Record a graph or a drawn image of an object of layout; offsets and
  // sizes in PowerBuilder units, kept in pixels. The graph of a graph-style
  // nested report takes the report's area as its size, and every graph of
  // a nested report gets a working copy of the report (syntax and data) to
  // take its bitmap from.
  void AddGraphPlacement(std::int32_t row, std::int32_t column, CDwLayout* layout, const std::string& objectName,
                         std::int32_t offsetX, std::int32_t offsetY, std::int32_t width, std::int32_t height);
  void AddImagePlacement(const std::string& bandName, std::int32_t dataRow, std::int32_t row, std::int32_t column,
                         CDwLayout* layout, const std::string& objectName, std::int32_t offsetX, std::int32_t offsetY,
                         std::int32_t width, std::int32_t height);
  // Places what was recorded on sheet, picture files first, then graphs,
  // then drawn images, each placed one advancing the progress by 3. A
  // graph or drawn image without an image is left out without a step; a
  // picture file the kit cannot read is handed on as the kit answers. 1
  // when done or when there is nothing to place (then nothing is called at
  // all); -1 without a view of the conversion, book or sheet (nothing
  // placed).
  int WritePictures(libxl::IBookT<char>* book, libxl::ISheetT<char>* sheet, CConversionView* progress);

  std::int32_t MinX = 30000;                  // smallest left edge seen (PowerBuilder units)
  std::int32_t MaxX = 0;                      // largest right edge seen
  std::int32_t XTolerance = 30;               // x values this close count as one edge
  std::int32_t YTolerance = 20;               // band-edge tolerance for mirrored lines
  HWND Columns = nullptr;                     // GridColumnStore: x1, x2, MaxTextWidth
  HWND PageBreaks = nullptr;                  // PageBreakStore: RowNum
  CConverterContext* Context;                 // not owned
  bool HasNested = false;                     // the top-level DataWindow has nested reports
  std::int32_t TopRowCount = 0;               // rows of the top-level DataWindow
  std::int32_t BandSteps = 0;                 // progress units of the band instances
  std::int32_t PictureCount = 0;              // progress units of the pictures
  std::vector<CBandObject*> DeferredObjects;  // borrowed
  std::vector<CPictureFile*> PictureFiles;    // owned
  std::vector<CPicturePlacement*> Graphs;     // owned
  std::vector<CPicturePlacement*> Images;     // owned

 private:
  std::int32_t Item(long row, const char* column) const;
  void SetItem(long row, const char* column, std::int32_t value);
  long Find(const std::string& expression, bool backwards = false) const;
  // The column whose `edge` ("x1" or "x2") is x, or within XTolerance of it;
  // else the one before the first column starting beyond `beyond`; else the
  // one after the last column ending before x + XTolerance.
  std::int32_t FindColumn(const char* edge, std::int32_t x, std::int32_t beyond) const;
};

#endif  // VELMORA_LAYOUT_COLUMN_GRID_H_
