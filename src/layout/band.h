// One band of a layout (header, detail, summary, footer, a group's header or
// trailer, a crosstab header level, a tree-view level): the objects and line
// segments that stand in it, its height and colour, and its row grid store.
//
// Names are the DataWindow's, compared exactly: "header", "detail",
// "summary", "footer", "header.N" and "trailer.N" for group level N,
// "header[N]" for a crosstab header level, "tree.level.N" for a tree level.
//
// What it does, in the order the layout asks: holds its objects and line
// segments in the sort orders the passes rely on; links objects to the rules
// around them; gives the grid its column edges; places its objects on the
// grid columns; builds its row grid (rows from the objects, rules on row
// edges, spacer rows, column spans of overlapping objects, lines mapped onto
// rows and columns), again per data row where objects move; and writes its
// instances: cell records with their values and looks, line borders, merges,
// repeats of sparse columns, row heights and the pictures recorded for the
// grid. The band owns its objects and segments.
#ifndef VELMORA_LAYOUT_BAND_H_
#define VELMORA_LAYOUT_BAND_H_

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/libxl.h"
#include "layout/cell_record.h"

class CBandLine;
class CBandObject;
class CColumnGrid;
class CConverterContext;
class CDwLayout;

class CBand {
 public:
  // A band with the defaults below and its row store, made through the
  // context (a store the runtime refuses keeps a null handle). Bands are made
  // by CDwLayout::GetBand, which also calls Init.
  explicit CBand(CConverterContext* context);
  // Deletes every object, then every vertical and every horizontal line.
  ~CBand();
  CBand(const CBand&) = delete;
  CBand& operator=(const CBand&) = delete;

  // Binds the band to its layout and reads its colour (only while the
  // background-colour option is on), height and AutoSize setting.
  void Init(CDwLayout* layout, const std::string& name);

  std::string GetName() const { return Name; }
  bool HasObjectNamed(const std::string& name) const;

  // Takes ownership of object (null is ignored), counts its picture, widens
  // the grid's x range (not in grid and crosstab styles) and notes a nested
  // report.
  void AddObject(CBandObject* object);

  int GetVerticalLineCount() const { return static_cast<int>(VerticalLines.size()); }

  // Take ownership of line (null is ignored). A segment that continues one
  // already kept (same x within 9 units, ends within 20 of each other, same
  // colour, width and Visible expression) lengthens it and is deleted;
  // otherwise it is kept, and a vertical one widens the grid's x range. A
  // mirrored copy is kept as it is.
  void AddVerticalLine(CBandLine* line);
  void AddHorizontalLine(CBandLine* line);

  // --- rules around objects (band_line_association.cpp) ---
  // Links each object to the nearest rule on its left, right, top and bottom
  // (none where another object stands between them), and puts a "tempobj"
  // placeholder into every ruled gap at least 50 high that holds nothing, so
  // that the gap keeps a row. Only in a bound band that holds both vertical
  // and horizontal segments. Reorders the objects and lines.
  void AssociateLines();

  // --- column edges (band_column_edges.cpp) ---
  // The detail band's edges: in grid styles each column's left edge and the
  // right edge of the widest; elsewhere its vertical rules and its texts'
  // edges by their alignment. Exact boundaries at the top level, merged ones
  // in a nested report. Nothing in other bands.
  void CollectColumnEdges();
  // Edges of the band's rules (vertical ones outside the detail band,
  // horizontal ones everywhere) and of its boxed and underlined objects; a
  // boxed object tagged to skip its border waits in the grid's deferred list.
  void CollectLineAndBoxEdges();
  // Right edges of nested reports and of right-aligned texts outside the
  // detail band that no boundary near them stands for; the other unruled
  // objects go to the grid's deferred list. Sorts the objects by x.
  void CollectRightEdges();

  // --- placing on the grid (band_placement.cpp) ---
  // Gives every visible object its grid columns (the columns of its box
  // rules when it has rules on all four sides), lets boxed objects take in a
  // neighbour column they nearly fill, makes slide-up objects follow the
  // objects that grow above them and anchors sliding rules. The grid-style
  // detail band gets its one row here. Lays out nested reports first.
  void LayoutObjects();
  // Grid styles only: boxes the detail cells, and in every other band but
  // the footer boxes the objects under each detail column or puts an empty
  // boxed placeholder there.
  void AddGridPlaceholders();
  // On a header band: each label named after a detail column plus "_t" and
  // overlapping it gets one extent with that column, as wide as both but not
  // reaching into a neighbour on the column's rows. Sorts detail's objects
  // by x.
  void AlignHeaderLabels(CBand* detail);

  // Notes in the grid the widths of texts that overflow their one column
  // (a boxed or non-empty object without lines on both sides); a nested
  // report finishes its own layout's columns instead.
  void CollectColumnTextWidths();

  // --- the instance being written ---
  // The record of a sheet cell in the current instance, made with the
  // defaults when the instance has none yet; never null.
  CCellRecord* GetCell(std::int32_t row, std::int32_t column);
  // Drops the records of the previous instance.
  void ClearCells() { Cells.clear(); }

  // Puts object's value at data row `dataRow` (the object's own row) into
  // the record of its first cell. written: a value went in; repeated: a
  // sparse value equal to the one shown before was suppressed. Password
  // columns, null dates and empty texts write nothing; a null number leaves
  // the cell format only.
  void FillCellValue(CBandObject* object, std::int32_t sheetRow, std::int32_t sheetColumn, std::int32_t dataRow,
                     bool& written, bool& repeated);
  // Puts object's look for the data row into the record of its first cell:
  // font, background, alignment, wrap, number format and box or underline
  // borders, from the cached expression values; an object whose look the
  // first instance fixed takes that format unchanged.
  void ApplyCellStyle(CBandObject* object, std::int32_t sheetRow, std::int32_t sheetColumn, std::int32_t dataRow);

  // Writes one instance of the band for dataRow (a detail block's first
  // row) from sheet row startRow: the rows it takes, or -1 when the
  // conversion was cancelled. A fixed-height band takes at least its own
  // rows; an AutoSize band only what was written.
  std::int32_t WriteRow(std::int32_t dataRow, std::int32_t startRow);
  // Writes a mapped segment as borders of the cells it runs along in the
  // instance that starts at sheet row startRow; a mirrored copy writes
  // nothing. In a band of lines only the cells keep the look the sheet
  // already gives them.
  void ApplyLineBorders(const CBandLine& line, std::int32_t startRow);

  // Records the picture, graph or drawn image of object for the instance
  // that starts at sheet row startRow, the object showing data row dataRow,
  // in the grid's lists; nothing is written to the sheet here. A picture
  // file that cannot be opened now is not recorded.
  void PlacePicture(CBandObject* object, std::int32_t dataRow, std::int32_t startRow);

  // Where each picture, graph or painted object sits inside its first cell:
  // from the left edge of its first grid column (20 units in) and from the
  // top of its first row (the last row when it starts beyond them).
  void SetPictureOffsets();

  // An AutoSize band grows to height; a band never shrinks here.
  void GrowHeight(std::int32_t height);

  // Stable, ascending orders, keys compared as signed 32-bit integers:
  // horizontal lines by (Y1, X1), then vertical lines by (X1, Y1).
  void SortLines();
  void SortObjectsByX();       // (X1, Y1)
  void SortObjectsByY();       // (Y1, X1)
  void SortObjectsByRowCol();  // (FirstRow, FirstColumn, LastRow)
  void SortObjectsByColRow();  // (FirstColumn, FirstRow, HAlign)

  // --- row grid (band_rows.cpp and its neighbours) ---
  // Cuts the band's height into the rows of RowStore, one per sheet row:
  // objects side by side share a row, objects one below the other get rows
  // of their own, horizontal rules fall on row edges and wide empty gaps
  // become blank rows. Sets every object's FirstRow and LastRow, narrows the
  // column spans of overlapping objects and maps the line segments onto
  // rows and columns. Reads the objects' FirstColumn and LastColumn (and the
  // grid's columns) as the placement left them, and their line links. May
  // change Height (AutoSize bands) and TrailingSpace.
  void BuildRows();
  // Refreshes every object for the data row; when any of them moved or
  // changed size, builds the rows again and sorts the objects by row and
  // column.
  void ReevaluateForRow(std::int32_t dataRow);
  // The row whose top (bottom) is y, or within RowTolerance of it, or else
  // the row just above the first row that starts below y + RowTolerance;
  // always between 1 and the row count (1 without rows).
  std::int32_t FindRowByTop(std::int32_t y) const;
  std::int32_t FindRowByBottom(std::int32_t y) const;
  // Sets the heights of the sheet rows of the instance that starts at sheet
  // row startRow (0-based) from the rows' strips; the AutoSize detail of
  // one row takes the data row's RowHeight(). A row too low for a height
  // keeps the sheet's default.
  void SetRowHeights(libxl::ISheetT<char>* sheet, std::int32_t dataRow, std::int32_t startRow);

  // Objects that share rows and columns with another: a span that only
  // reaches a little, or with its text not at all, into the other object's
  // column ends before it; a span is fitted to its text where alignment
  // allows; pairs that still overlap are flagged (OverlapsNeighbour). Sorts
  // the objects by column and row. Rows are not changed; a span never loses
  // its last column.
  void NarrowOverlappingSpans();

  // Gives every line segment its rows, grid columns and side. A band of at
  // most 30 units holding nothing but horizontal rules takes no row: its
  // rules become the top of the instance's first sheet row ("header",
  // "header[1]") or the bottom of the sheet row above it, and its row store
  // is emptied.
  void MapLinesToCells();

  CConverterContext* Context;
  std::string Name;
  std::int32_t BackColor;  // kPbTransparent when none
  std::string ColorExpression;
  std::int32_t Height = 0;  // PowerBuilder units
  std::int32_t TrailingSpace = 0;
  bool IsGroupBand = false;
  bool AutoSize = false;
  bool HoldsNestedReport = false;
  bool RowDependentGeometry = false;
  std::int32_t PictureCount = 0;
  HWND RowStore = nullptr;  // BandRowStore; belongs to the context
  CDwLayout* Layout = nullptr;
  CColumnGrid* Grid = nullptr;
  std::vector<CBandObject*> Objects;                // owned
  std::vector<CBandLine*> VerticalLines;            // owned
  std::vector<CBandLine*> HorizontalLines;          // owned
  std::vector<std::unique_ptr<CCellRecord>> Cells;  // the instance being written
  libxl::IBookT<char>* Book = nullptr;              // set by the sheet writer
  libxl::ISheetT<char>* Sheet = nullptr;            // set by the sheet writer

 private:
  // A range of sheet cells, rows and columns 0-based and inclusive.
  struct CCellRange {
    std::int32_t Top, Bottom, Left, Right;
  };

  bool FirstInstancePending = true;       // the first instance's formats are still to be kept
  std::vector<CCellRange> PendingMerges;  // of the instance being written
  std::int32_t RowTolerance = 20;         // how near a row edge a y still finds that row

  // Whether the expression's value at the data row reads as the number 0.
  bool ConvertsToZero(const std::string& expression, std::int32_t dataRow) const;
  // A text object's value for the instance, indented by blanks where it
  // stands right of its cell's edge; false when there is no text.
  bool FillTextCell(CBandObject& object, CCellRecord& cell);
  // A stage of LayoutObjects: an object that sticks out a little beyond its
  // columns takes in a narrow neighbouring column nothing beside it holds.
  void WidenIntoNeighbourColumns();
  // Stages of AssociateLines, in their order.
  // A gap of at least 50 units between two rules that holds no object gets
  // a placeholder framed by them.
  void AddRuledGapPlaceholders();
  // Each object's nearest vertical rule on either side, unless another
  // object stands between (objects sorted by x).
  void AssociateSideLines();
  // The same for the horizontal rules above and below (objects sorted by y).
  void AssociateTopAndBottomLines();
  // Stages of WriteRow, in their order.
  // The band's colour (or its expression's for the data row) on every cell
  // of the instance's rows under the layout's columns.
  void PaintBackground(std::int32_t dataRow, std::int32_t startRow, std::int32_t storeRows);
  // One object of the instance: its value, look and merge, its nested report
  // or its picture; end is raised to the row after what it took. False when
  // the conversion was cancelled inside it (in its nested report).
  bool WriteObject(size_t index, std::int32_t dataRow, std::int32_t startRow, std::int32_t& end);
  // The object's nested layout written from firstRow; the next free row,
  // or -1 when the conversion was cancelled inside it.
  std::int32_t WriteNestedReport(CBandObject& object, std::int32_t firstRow);
  // A sparse value repeated in a grid: its cell and the one above it join.
  void BlankSparseRepeat(const CBandObject& object, std::int32_t top, std::int32_t left);
  // The object's cells merged into one range; an object that overlaps
  // another, or moves per row, has its range kept for MergeAroundValues.
  void MergeObjectCells(const CBandObject& object, bool written, std::int32_t top, std::int32_t bottom,
                        std::int32_t left, std::int32_t right);
  // The ranges kept, once every object has its value: each ends before a
  // value that another object put inside it, so no value lies hidden under
  // a merge; a range cut down to one cell is not merged.
  void MergeAroundValues();
  // The band's visible rules as borders, their colours for the data row.
  void WriteLines(std::int32_t dataRow, std::int32_t startRow, std::int32_t& end);
  // The rules along the bottom of an instance that grew to `used` rows.
  void StretchLinesToRows(std::int32_t dataRow, std::int32_t startRow, std::int32_t used);
  // Every cell record into the sheet with its kit format.
  void WriteCellRecords();
  // The first instance's formats kept for the objects whose look never
  // changes.
  void CacheFirstInstanceFormats(std::int32_t startRow);
  // Stages of BuildRows, in their order.
  // Objects' rows and the rows' strips; the lowest bottom of the objects.
  std::int32_t AssignObjectRows();
  // Grid and crosstab: the last row ends with the band, the header's title
  // rows are boxed; false when the band's rows take no rules and no spacer
  // rows (every style but grid and crosstab takes them).
  bool SettleGridRows();
  // Rules on row edges, spaces around the rows' contents, blank rows in
  // wide spaces; true when rows were inserted.
  bool PlaceRulesOnRowEdges();
  void MeasureRowSpaces();
  bool InsertSpacerRows();
  // Neighbouring rows meet; the first starts at the band's top, the last
  // ends at its bottom, unless rules hold them.
  void JoinRows();
};

#endif  // VELMORA_LAYOUT_BAND_H_
