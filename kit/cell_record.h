// One cell as the model gives it out: decoded from the sheet's cell store.
#ifndef VELMORA_KIT_CELL_RECORD_H_
#define VELMORA_KIT_CELL_RECORD_H_

#include <cstdint>
#include <vector>

namespace kit {

struct FormatRecord;

enum class CellKind : std::uint8_t { kBlank, kText, kNumber };

struct CellRecord {
  std::uint32_t Column = 0;
  CellKind Kind = CellKind::kBlank;
  const FormatRecord* Format = nullptr;  // null: the default format
  union {
    double Number;
    std::uint32_t Text;  // index into BookRecord::Texts
  };
  CellRecord() : Number(0) {}
};

// Cells of one row, sorted by column.
using RowCells = std::vector<CellRecord>;

}  // namespace kit

#endif  // VELMORA_KIT_CELL_RECORD_H_
