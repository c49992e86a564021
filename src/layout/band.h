// One band of a layout (header, detail, summary, footer, a group's header or
// trailer, a crosstab header level, a tree-view level): the objects and line
// segments that stand in it, its height and colour, and its row grid store.
//
// Names are the DataWindow's, compared exactly: "header", "detail",
// "summary", "footer", "header.N" and "trailer.N" for group level N,
// "header[N]" for a crosstab header level, "tree.level.N" for a tree level.
//
// Built so far: creation, the band's properties, its objects, its line
// segments and the sort orders that the later passes rely on; the links of
// objects to the rules around them; the column edges the band gives; the
// placing of its objects on the grid columns. The row grid, the mapping of
// lines onto cells and the writing of instances are not built yet, nor are
// the cell records of the instance being written.
#ifndef VELMORA_LAYOUT_BAND_H_
#define VELMORA_LAYOUT_BAND_H_

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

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

  // An AutoSize band grows to height; a band never shrinks here.
  void GrowHeight(std::int32_t height);

  // Stable, ascending orders, keys compared as signed 32-bit integers:
  // horizontal lines by (Y1, X1), then vertical lines by (X1, Y1).
  void SortLines();
  void SortObjectsByX();       // (X1, Y1)
  void SortObjectsByY();       // (Y1, X1)
  void SortObjectsByRowCol();  // (FirstRow, FirstColumn, LastRow)
  void SortObjectsByColRow();  // (FirstColumn, FirstRow, HAlign)

  CConverterContext* Context;
  std::string Name;
  std::int32_t BackColor;  // kPbTransparent when none
  std::string ColorExpression;
  std::int32_t Height = 0;  // PowerBuilder units
  std::int32_t TrailingSpace = 0;
  bool IsGroupBand = false;
  bool FirstInstancePending = true;
  bool AutoSize = false;
  bool HoldsNestedReport = false;
  bool RowDependentGeometry = false;
  std::int32_t RowTolerance = 20;
  std::int32_t PictureCount = 0;
  HWND RowStore = nullptr;  // BandRowStore; belongs to the context
  CDwLayout* Layout = nullptr;
  CColumnGrid* Grid = nullptr;
  std::vector<CBandObject*> Objects;        // owned
  std::vector<CBandLine*> VerticalLines;    // owned
  std::vector<CBandLine*> HorizontalLines;  // owned
};

#endif  // VELMORA_LAYOUT_BAND_H_
