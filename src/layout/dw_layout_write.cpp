// Writing a prepared layout into a sheet: the bands in printed order, one
// instance per data row or detail block, group trailers and headers at
// their breaks, progress after each block, and for the top-level layout
// the column widths, group page breaks, page setup, title rows and panes.
#include <string>

#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "layout/band.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout/layout_progress.h"
#include "systemlibrary/pb_entry_points.h"

std::int32_t CDwLayout::StartColumnOffset() const { return Progress != nullptr ? Progress->StartColumnOffset() : -1; }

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

  std::int32_t current = startRow;
  bool cancelled = false;
  auto isCancelled = [this] { return Progress != nullptr && Progress->Cancelled; };
  auto step = [this, units] {
    if (Progress != nullptr) Progress->Step(units);
  };
  // Writes the band of that name, when there is one, at a data row.
  auto write = [&](const std::string& name, std::int32_t dataRow) {
    if (cancelled || !HasBand(name)) return false;
    const std::int32_t rows = GetBand(name)->WriteRow(dataRow, current);
    if (rows < 0) {
      cancelled = true;
      return false;
    }
    current += rows;
    return true;
  };

  // Gives the nested reports of the band of that name the rows of a data
  // row before the band is written there.
  auto reload = [&](const std::string& name, std::int32_t dataRow) {
    if (!cancelled && HasNested && HasBand(name)) ReloadNestedData(GetBand(name), dataRow);
  };

  const std::int32_t headerRow = RowCount > 0 ? 1 : 0;
  if (Processing == 4) {
    for (int level = 1; level <= CrosstabHeaderLevels; ++level) {
      write("header[" + std::to_string(level) + "]", headerRow);
      step();
    }
  } else if (HasBand("header")) {
    write("header", headerRow);
    step();
  }
  if (cancelled || isCancelled()) return -1;
  const std::int32_t titleRows = current;

  const bool hasDetail = HasBand("detail");
  const std::int32_t lastRow = hasDetail || GroupLevels > 0 ? RowCount : 0;
  const std::int32_t block = RowsPerDetail < 1 ? 1 : RowsPerDetail;
  for (std::int32_t row = 1; row <= lastRow; row += block) {
    bool trailersWritten = false;
    for (int level = 1; level <= GroupLevels; ++level) {
      if (isCancelled()) return -1;
      if (dwFindGroupChange(Handle, row, static_cast<short>(level)) != row) continue;
      if (row != 1 && !trailersWritten) {
        trailersWritten = true;
        // The trailers of the groups that end, deepest first, their nested
        // reports showing the group's last row.
        for (int trailer = GroupLevels; trailer >= level; --trailer) {
          reload("trailer." + std::to_string(trailer), row - 1);
          if (write("trailer." + std::to_string(trailer), row - 1)) GroupBandWritten = true;
          if (trailer <= static_cast<int>(GroupNewPage.size()) && GroupNewPage[trailer - 1] && Grid != nullptr) {
            Grid->AddPageBreakRow(current);
          }
        }
      }
      reload("header." + std::to_string(level), row);
      write("header." + std::to_string(level), row);
      GroupBandWritten = true;
    }
    for (int level = 1; level <= TreeLevels; ++level) {
      if (isCancelled()) return -1;
      if (dwFindGroupChange(Handle, row, static_cast<short>(level)) == row &&
          write("tree.level." + std::to_string(level), row)) {
        GroupBandWritten = true;
      }
    }
    if (cancelled || isCancelled()) return -1;
    if (hasDetail) {
      // The detail's reports were opened at the first row; every further
      // row shows its own.
      if (row > 1) reload("detail", row);
      write("detail", row);
      CBand* detail = GetBand("detail");
      if (HasNested && detail->TrailingSpace > 0) {
        // A spacer row of the detail's trailing space follows every
        // instance.
        const long pixels = FN_ConvertUnits(detail->TrailingSpace, 4);
        sheet->SetRowHeight(current, ((pixels + 2) * 1440 / Context->DpiY) / 20.0, nullptr, false);
        ++current;
      }
    }
    if (cancelled) return -1;
    step();
    GroupBandWritten = false;
  }
  if (cancelled || isCancelled()) return -1;

  if (RowCount > 0 && GroupLevels > 0) {
    for (int trailer = GroupLevels; trailer >= 1; --trailer) {
      reload("trailer." + std::to_string(trailer), RowCount);
      write("trailer." + std::to_string(trailer), RowCount);
    }
    if (cancelled || isCancelled()) return -1;
  }
  if (RowCount > 0 && HasBand("summary")) {
    write("summary", RowCount);
    step();
  }
  if (cancelled || isCancelled()) return -1;
  if (HasBand("footer")) {
    write("footer", RowCount);
    step();
  }
  if (cancelled) return -1;

  if (!IsNested) {
    if (Grid != nullptr && Grid->PageBreaks != nullptr) {
      DsSort(Grid->PageBreaks);
      const long breaks = DsRowCount(Grid->PageBreaks);
      for (long i = 1; i <= breaks; ++i) {
        sheet->AddRowPageBreak(static_cast<int>(DsGetItemNumber(Grid->PageBreaks, i, "RowNum")), true);
      }
    }
    WritePageSetup(sheet);
    if (titleRows > 0 && Processing != 3 && Processing != 5) {
      sheet->SetPrintTitleRows(0, titleRows - 1);
      if (Progress != nullptr && Progress->FreezeTitles) sheet->FreezePanes(titleRows, 0);
    }
  }
  return current;
}
