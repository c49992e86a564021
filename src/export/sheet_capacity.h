// How many rows and columns one sheet of the target's workbook format
// holds, and whether a DataWindow's sheet fits: known from its prepared
// layout where it can be, else from the rows it wrote. A conversion whose
// sheet does not fit fails rather than save a workbook that lost cells.
#ifndef VELMORA_EXPORT_SHEET_CAPACITY_H_
#define VELMORA_EXPORT_SHEET_CAPACITY_H_

#include <cstdint>

class CDwLayout;

struct CSheetCapacity {
  std::int32_t Rows;
  std::int32_t Columns;
};

// .xls: 65,536 rows and 256 columns; .xlsx: 1,048,576 and 16,384: the
// limits the kit keeps for each format (kit/book_limits.h).
CSheetCapacity SheetCapacityOf(bool xlsFormat);

enum class ESheetOverflow { None, Rows, Columns };

// What a prepared layout needs at least: every grid column (from the sheet
// column the data starts in) and, for a detail band of fixed height, its
// rows once per detail block. Writing may need more; never less.
ESheetOverflow CheckPreparedLayout(const CDwLayout& layout, std::int32_t startColumnOffset,
                                   const CSheetCapacity& capacity);

// Whether a sheet written up to (not including) sheet row nextFreeRow fits.
ESheetOverflow CheckWrittenRows(std::int32_t nextFreeRow, const CSheetCapacity& capacity);

#endif  // VELMORA_EXPORT_SHEET_CAPACITY_H_
