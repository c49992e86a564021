#include "kit/xls/cell_table.h"

#include <cmath>
#include <optional>

#include "kit/rk_number.h"
#include "kit/xls/record_types.h"

namespace kit {
namespace xls {

namespace {

constexpr std::size_t kRowsPerBlock = 32;
constexpr std::size_t kRowRecordSize = 4 + 16;
constexpr std::uint32_t kRowReserved = 0x0100;  // always set
constexpr std::uint32_t kRowHidden = 0x0020;    // height 0
constexpr std::uint32_t kRowCustomHeight = 0x0040;
constexpr std::uint32_t kRowDefaultXf = 15u << 16;

}  // namespace

CCellTable::CCellTable(const SheetRecord& sheet, CStyleTable* styles, const std::vector<std::uint32_t>& sstIndexes,
                       std::uint16_t defaultTwips)
    : Sheet(sheet), Styles(styles), SstIndexes(sstIndexes), DefaultTwips(defaultTwips) {
  // Rows with cells and rows with heights, merged in order.
  auto height = sheet.RowHeights.begin();
  bool anyCell = false;
  std::uint32_t lowCol = 0xFFFF, highCol = 0;
  for (std::uint32_t row = 0; row < sheet.Rows.RowCount(); ++row) {
    std::uint32_t firstCol = 0, lastCol = 0;
    const bool hasCells = sheet.Rows.RowExtent(row, &firstCol, &lastCol) != 0;
    while (height != sheet.RowHeights.end() && height->Row < row) Rows.push_back((height++)->Row);
    const bool hasHeight = height != sheet.RowHeights.end() && height->Row == row;
    if (hasHeight) ++height;
    if (!hasCells && !hasHeight) continue;
    Rows.push_back(row);
    if (!hasCells) continue;
    if (!anyCell) First = row;
    anyCell = true;
    End = row + 1;
    if (firstCol < lowCol) lowCol = firstCol;
    if (lastCol > highCol) highCol = lastCol;
  }
  while (height != sheet.RowHeights.end()) Rows.push_back((height++)->Row);
  if (anyCell) {
    FirstCol = static_cast<std::uint16_t>(lowCol);
    EndCol = static_cast<std::uint16_t>(highCol + 1);
  }
  for (std::size_t i = 0; i < Rows.size(); ++i)
    if (i == 0 || Rows[i] / kRowsPerBlock != Rows[i - 1] / kRowsPerBlock) ++Blocks;
}

std::uint16_t CCellTable::Twips(double points) {
  const long twips = std::lround(points * 20);
  return static_cast<std::uint16_t>(twips < 0 ? 0 : (twips > 8190 ? 8190 : twips));
}

void CCellTable::WriteRow(biff::CRecordStream* stream, std::uint32_t row) const {
  std::uint32_t firstColumn = 0, lastColumn = 0;
  std::uint16_t firstCol = 0, endCol = 0;
  if (Sheet.Rows.RowExtent(row, &firstColumn, &lastColumn) != 0) {
    firstCol = static_cast<std::uint16_t>(firstColumn);
    endCol = static_cast<std::uint16_t>(lastColumn + 1);
  }
  std::uint16_t twips = DefaultTwips;
  std::uint32_t flags = kRowReserved | kRowDefaultXf;
  if (const std::optional<double> height = Sheet.RowHeights.Find(row)) {
    flags |= kRowCustomHeight;
    twips = Twips(*height);
    // A row of no height is a hidden row; it keeps the default height.
    if (twips == 0) {
      flags |= kRowHidden;
      twips = DefaultTwips;
    }
  }
  biff::CRecordData data;
  data.U16(static_cast<std::uint16_t>(row)).U16(firstCol).U16(endCol).U16(twips).U16(0).U16(0).U32(flags);
  stream->Write(kRow, data);
}

void CCellTable::WriteCells(biff::CRecordStream* stream, std::uint32_t row, const RowCells& cells) const {
  const std::uint16_t rw = static_cast<std::uint16_t>(row);
  biff::CRecordData data;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const CellRecord& cell = cells[i];
    const std::uint16_t col = static_cast<std::uint16_t>(cell.Column);
    const std::uint16_t xf = Styles->XfOf(cell.Format);
    data.Clear();
    switch (cell.Kind) {
      case CellKind::kText:
        data.U16(rw).U16(col).U16(xf).U32(SstIndexes[cell.Text]);
        stream->Write(kLabelSst, data);
        break;
      case CellKind::kNumber: {
        std::uint32_t rk;
        if (EncodeRk(cell.Number, &rk)) {
          data.U16(rw).U16(col).U16(xf).U32(rk);
          stream->Write(kRk, data);
        } else {
          data.U16(rw).U16(col).U16(xf).F64(cell.Number);
          stream->Write(kNumber, data);
        }
        break;
      }
      case CellKind::kBlank: {
        // A run of blanks in adjacent columns makes one MULBLANK.
        std::size_t last = i;
        while (last + 1 < cells.size() && cells[last + 1].Kind == CellKind::kBlank &&
               cells[last + 1].Column == cells[last].Column + 1)
          ++last;
        if (last == i) {
          data.U16(rw).U16(col).U16(xf);
          stream->Write(kBlank, data);
          break;
        }
        data.U16(rw).U16(col);
        for (std::size_t j = i; j <= last; ++j) data.U16(Styles->XfOf(cells[j].Format));
        data.U16(static_cast<std::uint16_t>(cells[last].Column));
        stream->Write(kMulBlank, data);
        i = last;
        break;
      }
    }
  }
}

void CCellTable::Write(biff::CRecordStream* stream, std::vector<std::uint32_t>* dbCells) const {
  std::vector<std::size_t> firstCells;
  firstCells.reserve(kRowsPerBlock);
  RowCells cells;
  for (std::size_t begin = 0; begin < Rows.size();) {
    std::size_t end = begin + 1;
    while (end < Rows.size() && Rows[end] / kRowsPerBlock == Rows[begin] / kRowsPerBlock) ++end;

    const std::size_t firstRow = stream->Position();
    for (std::size_t i = begin; i < end; ++i) WriteRow(stream, Rows[i]);
    firstCells.clear();
    for (std::size_t i = begin; i < end; ++i) {
      // A row without cells points where its cells would have begun.
      firstCells.push_back(stream->Position());
      // Rows are read from the sheet's store one at a time, as written.
      Sheet.Rows.ReadRow(Rows[i], &cells);
      WriteCells(stream, Rows[i], cells);
    }

    const std::size_t dbCell = stream->Position();
    biff::CRecordData data;
    data.U32(static_cast<std::uint32_t>(dbCell - firstRow));
    std::size_t previous = firstRow + kRowRecordSize;
    for (std::size_t position : firstCells) {
      data.U16(static_cast<std::uint16_t>(position - previous));
      previous = position;
    }
    stream->Write(kDbCell, data);
    dbCells->push_back(static_cast<std::uint32_t>(dbCell));
    begin = end;
  }
}

}  // namespace xls
}  // namespace kit
