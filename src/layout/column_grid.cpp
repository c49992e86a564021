#include "layout/column_grid.h"

#include <string>

#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/unit_conversion.h"
#include "layout/layout_store_syntax.h"
#include "systemlibrary/pb_entry_points.h"

CColumnGrid::CColumnGrid(CConverterContext* context) : Context(context) {
  Columns = context->CreateDataStore(kGridColumnStoreSyntax);
  PageBreaks = context->CreateDataStore(kPageBreakStoreSyntax);
}

std::int32_t CColumnGrid::Item(long row, const char* column) const {
  return static_cast<std::int32_t>(DsGetItemNumber(Columns, row, column));
}

void CColumnGrid::SetItem(long row, const char* column, std::int32_t value) {
  DsSetItemLong(Columns, row, column, value);
}

long CColumnGrid::Find(const std::string& expression, bool backwards) const {
  if (Columns == nullptr) return 0;
  const long rows = DsRowCount(Columns);
  return backwards ? DsFind(Columns, expression, rows, 1) : DsFind(Columns, expression, 1, rows);
}

namespace {

std::string Number(std::int32_t value) { return std::to_string(value); }

}  // namespace

void CColumnGrid::AddColumnBoundary(std::int32_t x, bool isLeft) {
  if (Columns == nullptr) return;
  const long row = Find("x1<=" + Number(x + XTolerance) + " AND x1 >= " + Number(x - XTolerance));
  if (row == 0) {
    SetItem(DsInsertRow(Columns, 0), "x1", x);
  } else if (isLeft && Item(row, "x1") > x) {
    SetItem(row, "x1", x);
  }
  DsSort(Columns);
}

void CColumnGrid::AddExactBoundary(std::int32_t x) {
  if (Columns == nullptr) return;
  if (Find("x1=" + Number(x)) == 0) SetItem(DsInsertRow(Columns, 0), "x1", x);
  DsSort(Columns);
}

std::int32_t CColumnGrid::FindBoundaryLeftOf(std::int32_t x) {
  if (Columns == nullptr) return 0;
  DsSort(Columns);
  const long row = Find("x1<= " + Number(x - XTolerance), true);
  return row == 0 ? 0 : Item(row, "x1");
}

std::int32_t CColumnGrid::FindBoundaryAtOrRightOf(std::int32_t x) {
  if (Columns == nullptr) return 0;
  DsSort(Columns);
  const long row = Find("x1>=" + Number(x - XTolerance));
  if (row == 0) return 0;
  const std::int32_t found = Item(row, "x1");
  return found > x ? found : x;
}

void CColumnGrid::CloseColumns() {
  if (Columns == nullptr) return;
  const long rows = DsRowCount(Columns);
  DsSort(Columns);
  for (long row = 1; row < rows; ++row) SetItem(row, "x2", Item(row + 1, "x1"));
  if (rows > 0) DsDeleteRow(Columns, rows);
  DsSort(Columns);
}

int CColumnGrid::GetColumnCount() const { return Columns == nullptr ? 0 : static_cast<int>(DsRowCount(Columns)); }

namespace {

// The lookups' answers always name a column, even a made-up first one.
std::int32_t ClampColumn(long column, int count) {
  if (column < 1) return 1;
  if (column > count) return count < 1 ? 1 : count;
  return static_cast<std::int32_t>(column);
}

}  // namespace

std::int32_t CColumnGrid::FindColumn(const char* edge, std::int32_t x, std::int32_t beyond) const {
  const int count = GetColumnCount();
  long row = Find(std::string(edge) + "= " + Number(x));
  if (row == 0) {
    row = Find(std::string(edge) + "<= " + Number(x + XTolerance) + " AND " + edge + ">= " + Number(x - XTolerance));
  }
  if (row > 0) return ClampColumn(row, count);
  const long next = Find("x1> " + Number(beyond));
  if (next > 0) return ClampColumn(next - 1, count);
  const long before = Find("X2<" + Number(x + XTolerance), true);
  return ClampColumn(before > 0 ? before + 1 : count, count);
}

std::int32_t CColumnGrid::FindColumnByLeft(std::int32_t x) const { return FindColumn("x1", x, x + XTolerance); }

std::int32_t CColumnGrid::FindColumnByRight(std::int32_t x) const { return FindColumn("x2", x, x - XTolerance); }

std::int32_t CColumnGrid::GetColumnX1(std::int32_t column) const {
  return column < 1 || column > GetColumnCount() ? 0 : Item(column, "x1");
}

std::int32_t CColumnGrid::GetColumnX2(std::int32_t column) const {
  return column < 1 || column > GetColumnCount() ? 0 : Item(column, "x2");
}

void CColumnGrid::SetMaxTextWidth(std::int32_t column, std::int32_t width) {
  if (column < 1 || column > GetColumnCount()) return;
  if (Item(column, "MaxTextWidth") < width) SetItem(column, "MaxTextWidth", width);
}

void CColumnGrid::FitColumnsToText() {
  const int count = GetColumnCount();
  for (int column = 1; column <= count; ++column) {
    const std::int32_t width = Item(column, "MaxTextWidth");
    if (width < 1) continue;
    const std::int32_t right = Item(column, "x1") + width;
    if (right - Item(column, "x2") > XTolerance) continue;
    SetItem(column, "x2", right);
    if (column < count) SetItem(column + 1, "x1", right);
  }
}

void CColumnGrid::SetColumnWidths(libxl::ISheetT<char>* sheet, int startColB) {
  if (sheet == nullptr || Columns == nullptr) return;
  DsSort(Columns);
  const int count = GetColumnCount();
  if (startColB == 0) sheet->SetColumnWidth(0, 0, 0.5, nullptr, false);
  for (int column = 1; column <= count; ++column) {
    const long pixels = ConvertPbUnits(Item(column, "x2") - Item(column, "x1"), EPbUnitsMode::UnitsToPixelsX);
    // Without a measured digit the width stays in pixels rather than
    // dividing by zero.
    const double width = Context->DigitWidth > 0.0 ? pixels / Context->DigitWidth : pixels;
    const int sheetColumn = startColB + column;
    sheet->SetColumnWidth(sheetColumn, sheetColumn, width, nullptr, false);
  }
}

void CColumnGrid::AddPageBreakRow(std::int32_t row) {
  if (row < 1 || PageBreaks == nullptr) return;
  if (DsFind(PageBreaks, "RowNum=" + Number(row), 1, DsRowCount(PageBreaks)) > 0) return;
  DsSetItemLong(PageBreaks, DsInsertRow(PageBreaks, 0), "RowNum", row);
}
