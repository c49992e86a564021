#include "export/sheet_capacity.h"

#include "context/datastore_items.h"
#include "kit/book_limits.h"
#include "layout/band.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"

CSheetCapacity SheetCapacityOf(bool xlsFormat) {
  const kit::BookLimits& limits = kit::LimitsOf(xlsFormat ? kit::FileKind::kXls : kit::FileKind::kXlsx);
  return CSheetCapacity{static_cast<std::int32_t>(limits.Rows), static_cast<std::int32_t>(limits.Columns)};
}

ESheetOverflow CheckPreparedLayout(const CDwLayout& layout, std::int32_t startColumnOffset,
                                   const CSheetCapacity& capacity) {
  if (layout.Grid == nullptr) return ESheetOverflow::None;
  // Grid column i lands in sheet column offset + i, counted from 0.
  const std::int64_t lastColumn = static_cast<std::int64_t>(startColumnOffset) + layout.Grid->GetColumnCount();
  if (lastColumn >= capacity.Columns) return ESheetOverflow::Columns;
  if (!layout.HasBand("detail") || layout.RowCount < 1) return ESheetOverflow::None;
  const CBand* detail = nullptr;
  for (const CBand* band : layout.Bands) {
    if (band->Name == "detail") detail = band;
  }
  // An AutoSize detail may take fewer rows than its band has.
  if (detail == nullptr || detail->AutoSize || detail->RowStore == nullptr) return ESheetOverflow::None;
  const std::int64_t block = layout.RowsPerDetail < 1 ? 1 : layout.RowsPerDetail;
  const std::int64_t blocks = (layout.RowCount + block - 1) / block;
  const std::int64_t rows = blocks * DsRowCount(detail->RowStore);
  return rows > capacity.Rows ? ESheetOverflow::Rows : ESheetOverflow::None;
}

ESheetOverflow CheckWrittenRows(std::int32_t nextFreeRow, const CSheetCapacity& capacity) {
  return nextFreeRow > capacity.Rows ? ESheetOverflow::Rows : ESheetOverflow::None;
}
