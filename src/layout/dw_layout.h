// The layout of one DataWindow or DataStore, or of one nested report: what
// the layout engine knows of it while turning it into one sheet. The
// workbook writer makes one per DataWindow with the conversion's context,
// prepares it, lets it write its sheet and deletes it.
//
// Every read of the DataWindow goes through Describe (and the runtime's
// DataWindow entry points). Coordinates are PowerBuilder units relative to
// the band's top left corner, converted from the DataWindow's own units when
// they are read.
//
// It prepares (style checks, global properties, the DataWindow's objects
// and line segments, rows per detail, sparse columns, the column and row
// passes, nested reports), answers for the DataWindow (describe, item
// values, expressions and their per-row cache, display formats and texts),
// and writes its sheet band by band with the page setup. A layout owns its
// bands and nested layouts; the top-level layout owns the column grid its
// nested layouts share; the view of the conversion and the context are
// the caller's.
#ifndef VELMORA_LAYOUT_DW_LAYOUT_H_
#define VELMORA_LAYOUT_DW_LAYOUT_H_

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "abi/pb_date_time.h"
#include "abi/pb_handles.h"
#include "abi/pb_value.h"
#include "context/dw_codes.h"
#include "context/unit_conversion.h"
#include "kit/libxl.h"
#include "layout/conversion_view.h"
#include "layout/object_geometry.h"

class CBand;
class CBandObject;
class CColumnGrid;
class CConverterContext;

// One registered expression of a layout and its values for the rows of the
// current detail block (Values[0] belongs to the block's first row).
struct ExpressionEntry {
  std::string Text;  // normalised (see CDwLayout::RegisterExpression)
  std::vector<std::string> Values;
};

class CDwLayout {
 public:
  explicit CDwLayout(CConverterContext* context) : Context(context) {}
  // Deletes the nested layouts, the bands, the expressions, and (top-level
  // layouts only) the grid; never the caller's view of the conversion.
  ~CDwLayout();
  CDwLayout(const CDwLayout&) = delete;
  CDwLayout& operator=(const CDwLayout&) = delete;

  void Delete() { delete this; }

  // --- preparing ---
  // Everything before the sheet is written. 1 when the DataWindow is laid
  // out; -1 when its style is refused (label, OLE, rich text, above 9) or the
  // runtime lacks an entry point the layout needs: then the layout keeps no
  // grid and no bands. Without a view of the conversion the layout makes
  // and owns a default one.
  int Prepare(PbObjectInstance object, HWND handle, CConversionView* progress);
  // Stores the DataWindow, checks its style and reads its globals, bands and
  // settings; 1, or -1 for a refused style (nothing read beyond the style).
  int Analyse(PbObjectInstance object, HWND handle, CConversionView* progress, CColumnGrid* grid);
  void ReadGlobals();
  void ReadRowsPerDetail();
  void ReadSparse();

  // Styles 1 (grid), 4 (crosstab), 8 and 9 (tree views) are grid styles;
  // several passes treat grid and crosstab (1, 4) alike.
  bool IsGridStyle() const;
  bool IsGridOrCrosstab() const { return Processing == kDwGrid || Processing == kDwCrosstab; }

  // A coordinate in the DataWindow's units in PowerBuilder units along an
  // axis (PixelsToUnitsX across, PixelsToUnitsY down).
  std::int32_t ToPbUnits(std::int32_t value, EPbUnitsMode axis) const;

  // --- bands ---
  // The band of that name, made (with its row store) and initialised when
  // missing; never null.
  CBand* GetBand(const std::string& name);
  bool HasBand(const std::string& name) const;
  // "DataWindow.<name>.Height" in PowerBuilder units.
  std::int32_t GetBandHeight(const std::string& name);
  // The name of the band that follows name on the page (it need not exist),
  // or the empty text.
  std::string GetNeighbourBand(const std::string& name) const;

  // --- objects (dw_layout_objects.cpp) ---
  // Walks "DataWindow.Objects" once: each object becomes an object of its
  // band, line segments, its band's colour, or nothing; sets TitleTop and
  // HeaderBandName, mirrors band-edge lines, then reads rows per detail and
  // the sparse columns. Always 1.
  int CollectObjects();
  // The object's box at row 1 (the last row in summary and footer), its
  // corners ordered and not below 0.
  ObjectGeometry GetObjectGeometry(const std::string& bandName, const std::string& type, const std::string& objectName);

  // --- line segments (dw_layout_lines.cpp) ---
  // The segments of a line, rectangle or round rectangle, or of the box
  // or underline border of another object (border: its "Border" as Describe
  // gives it), added to band; shapes too small or slanted to be a rule give
  // none.
  void AddObjectSegments(CBand* band, const std::string& type, const std::string& name, const std::string& border,
                         const ObjectGeometry& geometry, const std::string& visibleExpression);
  // A rule on the seam of two bands shapes the rows of both: each band gets
  // a copy of its neighbour's rules along their shared edge.
  void MirrorBandEdgeLines();

  // --- passes (dw_layout_columns.cpp) ---
  // The column boundaries of the whole sheet: the detail edges, the outer
  // edges of the grid's x range, rule and box edges, right edges, then the
  // deferred objects. Top-level layouts only; a nested layout's bands are
  // reached through its parent.
  void LayoutColumns();
  // Links objects to their rules in every band, then the detail band's
  // edges (every band's outside grid styles when there is no detail band);
  // then the same for the nested layouts.
  void CollectDetailEdges();
  // Every band's rule and box edges, then the nested layouts'.
  void CollectLineAndBoxEdges();
  // Every band's right edges, then the nested layouts'.
  void CollectRightEdges();

  // --- passes ---
  // Places every band's objects on the grid columns, adds the grid styles'
  // placeholders, places pictures inside their first cells and counts the
  // progress units of the bands.
  void LayoutRows();
  // Widens the grid's columns to the texts that overflow them, the nested
  // layouts' first.
  void FinishColumns();

  // --- writing (dw_layout_write.cpp) ---
  // Writes the layout into sheet from sheet row startRow, band by band in
  // printed order, and returns the next free sheet row, or -1 when the
  // conversion was cancelled. The top-level layout also sets the column
  // widths, and at the end the page breaks of groups, the page setup, the
  // print title rows and the frozen panes.
  std::int32_t WriteSheet(libxl::IBookT<char>* book, libxl::ISheetT<char>* sheet, std::int32_t startRow);
  // The offset added to a grid column to give its sheet column: -1 (data
  // from column A), or 0 when the job starts the data in column B.
  std::int32_t StartColumnOffset() const;

  // --- page setup (dw_layout_page_setup.cpp) ---
  // Gives the sheet the DataWindow's print margins, paper size, print scale
  // (the zoom when there is none; 10 to 400 percent) and orientation.
  void WritePageSetup(libxl::ISheetT<char>* sheet) const;

  // --- describe (dw_layout_describe.cpp) ---
  // The DataWindow's answer, one pair of enclosing quotes removed.
  std::string Describe(const std::string& property) const;
  std::string DescribeObject(const std::string& objectName, const std::string& attribute) const;
  // A value and the expression behind its tab; "!", "?" and the empty
  // answer give two empty texts; an expression that is a number becomes the
  // value.
  void DescribeWithExpression(const std::string& property, std::string& value, std::string& expression) const;
  // A property of an object: header and layer objects get their expression's
  // value at row 1, summary and footer objects at the last row (when there
  // are rows); any other expression stays and, unless the property is
  // Visible, is registered in its normalised form.
  void GetObjectProperty(const std::string& objectName, const std::string& attribute, std::string& value,
                         std::string& expression);

  // --- expressions (dw_layout_expressions.cpp) ---
  // The expression's value at a data row; the empty text when the
  // DataWindow cannot evaluate it.
  std::string Evaluate(const std::string& expression, std::int32_t row) const;
  // Normalises expression in place (trimmed, enclosing quotes removed,
  // literals in double quotes, runs of blanks as one, lower case outside
  // literals) and registers it once; the empty result registers nothing.
  void RegisterExpression(std::string& expression);
  // Caches the value of every registered expression for the detail block
  // that starts at row; nothing when it is already cached.
  void EvaluateExpressionsForRow(std::int32_t row);
  // The cached value of a registered expression for the position-th row of
  // the block (from 1); the empty text when there is none.
  std::string GetCachedExpressionValue(const std::string& expression, std::int32_t position) const;

  // --- item values (dw_layout_values.cpp) ---
  // Items of the layout's DataWindow at a data row, by column name or
  // number. A null number reads as 0.0 with isNull set; a date/time record
  // comes from the runtime (free it with ob_free_memory) and carries the
  // null marker for a null item; a null text reads as empty.
  std::string GetItemString(std::int32_t row, const std::string& name) const;
  std::string GetItemStringAt(std::int32_t row, std::int32_t column) const;
  double GetItemNumber(std::int32_t row, const std::string& name, bool& isNull) const;
  double GetItemNumberAt(std::int32_t row, std::int32_t column, bool& isNull) const;
  PbDateTime* GetItemDateTime(std::int32_t row, const std::string& name) const;
  PbDateTime* GetItemDateTimeAt(std::int32_t row, std::int32_t column) const;
  // A date, time or datetime as the runtime writes it for comparisons
  // ("1999-03-04", "09:15:00", "1999-03-04 09:15:00"); a datetime without
  // its time (hour 255) as a date.
  static std::string DateTimeText(const PbDateTime& value, const std::string& columnType);
  // Whether an item of that column type is null: a time by its hour, a date
  // or datetime by its year.
  static bool IsNullDateTime(const PbDateTime& value, const std::string& columnType) {
    return columnType == "time" ? value.Hour == PbDateTimeNullHour : value.Year == PbDateTimeNullYear;
  }
  // What the DataWindow displays for a column with a code table or a
  // drop-down: the drop-down's display value for an object shown under
  // another name, else the DataWindow's own lookup.
  std::string GetDisplayValue(std::int32_t row, std::int32_t columnId, const std::string& name, bool nameDiffers,
                              const std::string& editStyle, const std::string& columnType);
  // The child DataWindow of a nested report or drop-down column of that
  // name: 1 with its handle, or -1 with a null handle.
  int GetChild(const std::string& name, HWND& handle) const;

  // --- nested reports (dw_layout_nested.cpp) ---
  // Opens the layout of a "report" object of this layout inside the box
  // (PowerBuilder units, this layout's frame) and lists the object in
  // NestedObjects; true when it is open. Its rows come from the report's
  // child DataWindow, or from a working DataStore made from the report's
  // syntax and data at the row the object's band shows (the first row, the
  // last for summary, footer and trailers): always for group bands, and for
  // a composite's child without rows. Such a store never prompts, and a
  // summary, footer or composite report without rows gets one empty row.
  // False (the object keeps no nested layout) when neither can be had: no
  // child and no row, a failed runtime call, a store that does not compile,
  // or a report the layout refuses.
  bool OpenNestedReport(CBandObject* object, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom);
  // The report object of reportName at a data row of dataWindow's
  // PowerBuilder object, through its dynamic attributes: 1 with the value
  // in report, 0 when a call fails.
  int GetReportObject(PbObjectInstance dataWindow, const std::string& reportName, std::int32_t row,
                      PbValue& report) const;
  // The report's DataWindow syntax and its rows as a data clause; false as
  // soon as a call fails (texts read so far stay).
  bool GetReportSyntaxAndData(const PbValue& report, std::string& syntax, std::string& data) const;
  // The report's rows as tab-separated text; false when a call fails.
  bool GetReportData(const PbValue& report, std::string& data) const;
  // Replaces the rows of every nested report of band that reads its own
  // working DataStore with the report's rows at a data row, and brings the
  // nested row count and expression cache in line with them. A report
  // whose rows cannot be reached keeps the ones it had; a child DataWindow
  // of the caller is never touched.
  void ReloadNestedData(CBand* band, std::int32_t row);

  // The value of a column at a data row as the DataWindow would display it
  // through mask ("char" items unmasked); the empty text for a null date or
  // time.
  std::string GetColumnDisplayText(std::int32_t row, const std::string& name, const std::string& columnType,
                                   const std::string& mask) const;

  // --- display formats (display_format.cpp) ---
  // A PowerBuilder display format in the spreadsheet's number-format syntax,
  // for a column of columnType ("char", "date", "decimal(2)", ...). An
  // expression behind a tab goes to expression, which stays as passed when
  // there is none.
  void ConvertDisplayFormat(std::string& format, std::string& expression, std::string columnType) const;

  HWND Handle = nullptr;
  PbObjectInstance Object = nullptr;
  CConverterContext* Context;  // not owned
  bool IsNested = false;
  bool UsesTemporaryStore = false;  // nested: its rows are a working DataStore's
  bool HasNested = false;
  std::int32_t RowCount = 0;
  std::int32_t BackColor = 0;
  std::int32_t Units = 0;
  std::int32_t Processing = 0;
  std::int32_t GroupLevels = 0;
  std::int32_t TreeLevels = 0;
  std::int32_t CrosstabHeaderLevels = 0;
  std::int32_t RegionLeft = 0;
  std::int32_t RegionTop = 0;
  std::int32_t RegionRight = 0;
  std::int32_t RegionBottom = 0;
  std::int32_t RowsPerDetail = 1;
  std::int32_t CachedRow = 0;
  CConversionView* Progress = nullptr;  // the caller's, or the default record Prepare made
  CColumnGrid* Grid = nullptr;          // owned by the top-level layout
  std::vector<CBand*> Bands;            // owned, in order of creation
  std::vector<ExpressionEntry> Expressions;
  std::string HeaderBandName = "header";
  std::int32_t TitleTop = 60000;
  std::int32_t MinColumn = 30000;
  std::int32_t MaxColumn = 0;
  std::vector<bool> GroupNewPage;
  std::vector<CBandObject*> NestedObjects;  // owned by their bands
  bool GroupBandWritten = false;

 private:
  struct CollectedObject;

  // The record Prepare made when it was given none.
  std::unique_ptr<CConversionView> OwnedProgress;

  void DeleteGrid();
  // The top-level sheet's group page breaks, page setup, print titles and
  // frozen panes, once its bands are written.
  void FinishSheet(libxl::ISheetT<char>* sheet, std::int32_t titleRows) const;
  // Stages of CollectObjects.
  std::string ObjectTag(const std::string& name) const;
  bool IsObjectVisible(const std::string& name, std::string& expression);
  // Grid styles: the right edge of the detail's visible objects, in
  // PowerBuilder units (a nested crosstab's region ends there).
  std::int32_t GridDetailRight(const std::vector<std::string>& names);
  // One object of the list into its band, as segments, as its band's
  // colour, or nowhere.
  void CollectObject(const std::string& name, std::int32_t detailRight,
                     const std::vector<std::string>& crosstabColumns);
  // Grid styles: where the title rows end, from the objects above the
  // grid; false when the object takes no cell.
  bool NoteGridTitle(const CollectedObject& entry, std::int32_t detailRight,
                     const std::vector<std::string>& crosstabColumns);
  // A line, rectangle or round rectangle as segments of its band.
  void CollectRule(const CollectedObject& entry);
  // A text, column, computed field, picture, graph or report as an object
  // of its band, its box or underline as segments.
  void CollectCellObject(const CollectedObject& entry, std::int32_t detailRight);
  // A print margin in the DataWindow's units in inches; the axis is the
  // runtime's conversion of units to pixels along it.
  double MarginInInches(const std::string& property, EPbUnitsMode axis) const;
};

#endif  // VELMORA_LAYOUT_DW_LAYOUT_H_
