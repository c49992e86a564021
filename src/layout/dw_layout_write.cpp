// Writing a prepared layout into a sheet: the bands in printed order, one
// instance per data row or detail block, group trailers and headers at
// their breaks, progress after each block, and for the top-level layout
// the column widths, group page breaks, page setup, title rows and panes.
#include <string>

#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/dw_codes.h"
#include "layout/band.h"
#include "layout/band_names.h"
#include "layout/column_grid.h"
#include "layout/conversion_view.h"
#include "layout/dw_layout.h"
#include "systemlibrary/pb_entry_points.h"

std::int32_t CDwLayout::StartColumnOffset() const { return Progress != nullptr ? Progress->StartColumnOffset() : -1; }

namespace {

// One pass of a layout over a sheet: the next free sheet row, and whether
// the conversion was cancelled on the way.
class CSheetPass {
 public:
  CSheetPass(CDwLayout& layout, libxl::ISheetT<char>* sheet, std::int32_t startRow, std::int32_t units)
      : Layout(layout), Sheet(sheet), Current(startRow), Units(units) {}

  // Writes the band of that name, when there is one, at a data row; true
  // when it was written.
  bool Write(const std::string& name, std::int32_t dataRow) {
    if (Cancelled || !Layout.HasBand(name)) return false;
    const std::int32_t rows = Layout.GetBand(name)->WriteRow(dataRow, Current);
    if (rows < 0) {
      Cancelled = true;
      return false;
    }
    Current += rows;
    return true;
  }
  // Gives the nested reports of the band of that name the rows of a data
  // row before the band is written there.
  void Reload(const std::string& name, std::int32_t dataRow) {
    if (!Cancelled && Layout.HasNested && Layout.HasBand(name)) Layout.ReloadNestedData(Layout.GetBand(name), dataRow);
  }
  void Step() {
    if (Layout.Progress != nullptr) Layout.Progress->Step(Units);
  }
  bool UserCancelled() const { return Layout.Progress != nullptr && Layout.Progress->Cancelled; }
  // Cancelled in a band, or by the user.
  bool Stopped() const { return Cancelled || UserCancelled(); }

  CDwLayout& Layout;
  libxl::ISheetT<char>* Sheet;
  std::int32_t Current;
  std::int32_t Units;
  bool Cancelled = false;
};

// The header, or a crosstab's header rows, each a step.
void WriteHeaders(CSheetPass& pass) {
  CDwLayout& layout = pass.Layout;
  const std::int32_t headerRow = layout.RowCount > 0 ? 1 : 0;
  if (layout.Processing == kDwCrosstab) {
    for (int level = 1; level <= layout.CrosstabHeaderLevels; ++level) {
      pass.Write(BandName(EBandKind::CrosstabHeader, level), headerRow);
      pass.Step();
    }
  } else if (layout.HasBand(BandName(EBandKind::Header))) {
    pass.Write(BandName(EBandKind::Header), headerRow);
    pass.Step();
  }
}

// The group trailers that close before row and the group headers that open
// at it, then the tree levels that start there; false when cancelled.
bool WriteGroupBands(CSheetPass& pass, std::int32_t row) {
  CDwLayout& layout = pass.Layout;
  bool trailersWritten = false;
  for (int level = 1; level <= layout.GroupLevels; ++level) {
    if (pass.UserCancelled()) return false;
    if (dwFindGroupChange(layout.Handle, row, static_cast<short>(level)) != row) continue;
    if (row != 1 && !trailersWritten) {
      trailersWritten = true;
      // The trailers of the groups that end, deepest first, their nested
      // reports showing the group's last row.
      for (int trailer = layout.GroupLevels; trailer >= level; --trailer) {
        pass.Reload(BandName(EBandKind::GroupTrailer, trailer), row - 1);
        if (pass.Write(BandName(EBandKind::GroupTrailer, trailer), row - 1)) layout.GroupBandWritten = true;
        if (trailer <= static_cast<int>(layout.GroupNewPage.size()) && layout.GroupNewPage[trailer - 1] &&
            layout.Grid != nullptr) {
          layout.Grid->AddPageBreakRow(pass.Current);
        }
      }
    }
    pass.Reload(BandName(EBandKind::GroupHeader, level), row);
    pass.Write(BandName(EBandKind::GroupHeader, level), row);
    layout.GroupBandWritten = true;
  }
  for (int level = 1; level <= layout.TreeLevels; ++level) {
    if (pass.UserCancelled()) return false;
    if (dwFindGroupChange(layout.Handle, row, static_cast<short>(level)) == row &&
        pass.Write(BandName(EBandKind::TreeLevel, level), row)) {
      layout.GroupBandWritten = true;
    }
  }
  return true;
}

// One detail block, with the spacer row of its trailing space when the
// layout holds nested reports.
void WriteDetail(CSheetPass& pass, std::int32_t row) {
  CDwLayout& layout = pass.Layout;
  // The detail's reports were opened at the first row; every further row
  // shows its own.
  if (row > 1) pass.Reload(BandName(EBandKind::Detail), row);
  // A cancelled block gets no spacer row.
  if (!pass.Write(BandName(EBandKind::Detail), row)) return;
  const CBand* detail = layout.GetBand(BandName(EBandKind::Detail));
  if (layout.HasNested && detail->TrailingSpace > 0) {
    const long pixels = ConvertPbUnits(detail->TrailingSpace, EPbUnitsMode::UnitsToPixelsY);
    pass.Sheet->SetRowHeight(pass.Current, RowPointsOfPixels(pixels + kRowPaddingPixels, layout.Context->DpiY), nullptr,
                             false);
    ++pass.Current;
  }
}

// The last groups' trailers, the summary and the footer; false when
// cancelled.
bool WriteClosingBands(CSheetPass& pass) {
  CDwLayout& layout = pass.Layout;
  if (layout.RowCount > 0 && layout.GroupLevels > 0) {
    for (int trailer = layout.GroupLevels; trailer >= 1; --trailer) {
      pass.Reload(BandName(EBandKind::GroupTrailer, trailer), layout.RowCount);
      pass.Write(BandName(EBandKind::GroupTrailer, trailer), layout.RowCount);
    }
    if (pass.Stopped()) return false;
  }
  if (layout.RowCount > 0 && layout.HasBand(BandName(EBandKind::Summary))) {
    pass.Write(BandName(EBandKind::Summary), layout.RowCount);
    pass.Step();
  }
  if (pass.Stopped()) return false;
  if (layout.HasBand(BandName(EBandKind::Footer))) {
    pass.Write(BandName(EBandKind::Footer), layout.RowCount);
    pass.Step();
  }
  return !pass.Cancelled;
}

}  // namespace

std::int32_t CDwLayout::WriteSheet(libxl::IBookT<char>* book, libxl::ISheetT<char>* sheet, std::int32_t startRow) {
  if (book == nullptr || sheet == nullptr) return startRow;
  // An empty nested report takes no rows.
  if (Grid != nullptr && Grid->HasNested && IsNested && RowCount == 0) return startRow;
  if (!IsNested && Grid != nullptr) Grid->SetColumnWidths(sheet, StartColumnOffset());
  // Nested reports move the bar only when the top level shows one row.
  const std::int32_t units = IsNested && Grid != nullptr && Grid->HasNested && Grid->TopRowCount != 1 ? 0 : 1;
  for (CBand* band : Bands) {
    band->SortObjectsByRowCol();
    band->Book = book;
    band->Sheet = sheet;
  }

  CSheetPass pass(*this, sheet, startRow, units);
  WriteHeaders(pass);
  if (pass.Stopped()) return -1;
  const std::int32_t titleRows = pass.Current;

  const bool hasDetail = HasBand(BandName(EBandKind::Detail));
  const std::int32_t lastRow = hasDetail || GroupLevels > 0 ? RowCount : 0;
  const std::int32_t block = RowsPerDetail < 1 ? 1 : RowsPerDetail;
  for (std::int32_t row = 1; row <= lastRow; row += block) {
    if (!WriteGroupBands(pass, row) || pass.Stopped()) return -1;
    if (hasDetail) WriteDetail(pass, row);
    if (pass.Cancelled) return -1;
    pass.Step();
    GroupBandWritten = false;
  }
  if (pass.Stopped()) return -1;
  if (!WriteClosingBands(pass)) return -1;
  if (!IsNested) FinishSheet(sheet, titleRows);
  return pass.Current;
}

void CDwLayout::FinishSheet(libxl::ISheetT<char>* sheet, std::int32_t titleRows) const {
  if (Grid != nullptr && Grid->PageBreaks != nullptr) {
    DsSort(Grid->PageBreaks);
    const long breaks = DsRowCount(Grid->PageBreaks);
    for (long i = 1; i <= breaks; ++i) {
      sheet->AddRowPageBreak(static_cast<int>(DsGetItemNumber(Grid->PageBreaks, i, "RowNum")), true);
    }
  }
  WritePageSetup(sheet);
  if (titleRows > 0 && Processing != kDwGraph && Processing != kDwComposite) {
    sheet->SetPrintTitleRows(0, titleRows - 1);
    if (Progress != nullptr && Progress->FreezeTitles) sheet->FreezePanes(titleRows, 0);
  }
}
