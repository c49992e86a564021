// The cell table of a worksheet substream, in blocks of 32 consecutive rows
// (rows 0-31, 32-63, ...): a block's ROW records, then the cells of its
// rows, then a DBCELL record that points back at them.
//
// Rows get a ROW record when they hold cells or have a height of their own.
// Cells come out in row and column order: LABELSST for texts (empty ones
// too), RK or NUMBER for numbers, BLANK or MULBLANK (runs of adjacent blank
// cells) for cells that only carry a format.
#ifndef VELMORA_KIT_XLS_CELL_TABLE_H_
#define VELMORA_KIT_XLS_CELL_TABLE_H_

#include <cstdint>
#include <vector>

#include "kit/biff/record_stream.h"
#include "kit/book_view.h"
#include "kit/xls/style_table.h"

namespace kit {
namespace xls {

class CCellTable {
 public:
  // `sstIndexes`: the SST index of each of the book's texts. `defaultTwips`:
  // the height written for rows without a height of their own. Throws
  // std::bad_alloc.
  CCellTable(const SheetRecord& sheet, CStyleTable* styles, const std::vector<std::uint32_t>& sstIndexes,
             std::uint16_t defaultTwips);

  // The area holding cells, as DIMENSIONS and INDEX state it (all 0 when
  // the sheet holds no cell): rows [FirstRow, EndRow), columns [FirstColumn,
  // EndColumn).
  std::uint32_t FirstRow() const { return First; }
  std::uint32_t EndRow() const { return End; }
  std::uint16_t FirstColumn() const { return FirstCol; }
  std::uint16_t EndColumn() const { return EndCol; }
  std::size_t BlockCount() const { return Blocks; }

  // Writes the table; the stream position of every DBCELL record goes into
  // `dbCells`, in order. Throws std::bad_alloc.
  void Write(biff::CRecordStream* stream, std::vector<std::uint32_t>* dbCells) const;

  // A row height in points as ROW records state it (twips).
  static std::uint16_t Twips(double points);

 private:
  void WriteRow(biff::CRecordStream* stream, std::uint32_t row) const;
  void WriteCells(biff::CRecordStream* stream, std::uint32_t row, const RowCells& cells) const;

  const SheetRecord& Sheet;
  CStyleTable* Styles;
  const std::vector<std::uint32_t>& SstIndexes;
  std::uint16_t DefaultTwips;
  std::vector<std::uint32_t> Rows;  // rows with a ROW record, ascending
  std::uint32_t First = 0, End = 0;
  std::uint16_t FirstCol = 0, EndCol = 0;
  std::size_t Blocks = 0;
};

}  // namespace xls
}  // namespace kit

#endif  // VELMORA_KIT_XLS_CELL_TABLE_H_
