// The cells of one sheet, held compactly until a writer streams them out.
//
// A cell takes eight bytes: its column and kind, its format's index and a
// 32-bit value (a text's index in the book's text table, or a number in its
// RK form when that form gives it back exactly). The few numbers that need
// all 64 bits keep them in a side table. The cells of a row lie side by side,
// in column order, in a span cut from large shared chunks; the rows' spans
// sit in blocks of rows, made when a row of the block is first written. No
// cell is a heap object of its own, and a sheet of one cell far down costs
// one block.
//
// For inspection (tests, tools) the store also reads as rows of CellRecords:
// that view is decoded whole on first use, costs what plain records cost,
// and stays valid until the next change. The writers read row by row.
#ifndef VELMORA_KIT_CELL_STORE_H_
#define VELMORA_KIT_CELL_STORE_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "kit/cell_record.h"

namespace kit {

class CCellStore {
 public:
  // The most formats a cell can name (index 0 is the book's default
  // format); a later format is refused.
  static constexpr std::uint32_t kMaxFormats = 0xFFFF;

  // `formats`: the book's formats by index, through which a cell's format
  // is given back; null for a store that will hold no formatted cell.
  explicit CCellStore(const std::vector<const FormatRecord*>* formats = nullptr) : Formats(formats) {}

  // Each of these writes one cell; a null format keeps the cell's own. They
  // return false, leaving the store as it was, when memory runs out, the
  // format is beyond kMaxFormats or the column beyond 16,383.
  bool WriteText(std::uint32_t row, std::uint32_t column, std::uint32_t text, const FormatRecord* format);
  bool WriteNumber(std::uint32_t row, std::uint32_t column, double value, const FormatRecord* format);
  // A missing cell becomes a blank that carries the format.
  bool ApplyFormat(std::uint32_t row, std::uint32_t column, const FormatRecord* format);
  // The cell becomes a blank, whatever it held; a null format keeps the
  // cell's own.
  bool WriteBlank(std::uint32_t row, std::uint32_t column, const FormatRecord* format);
  // The cells of `row` from `firstColumn` to `lastColumn` lose their values
  // and keep their formats, as blanks; no cell is made.
  void ClearValues(std::uint32_t row, std::uint32_t firstColumn, std::uint32_t lastColumn);

  // The cell at (row, column); false when there is none.
  bool Find(std::uint32_t row, std::uint32_t column, CellRecord* cell) const;
  // One past the last row that holds a cell; 0 when none does.
  std::uint32_t RowCount() const { return EndRow; }
  // How many cells `row` holds, with its first and last column when any.
  std::size_t RowExtent(std::uint32_t row, std::uint32_t* firstColumn, std::uint32_t* lastColumn) const;
  // The cells of `row` in column order, into `cells` (emptied first).
  // Throws std::bad_alloc.
  void ReadRow(std::uint32_t row, RowCells* cells) const;

  // The inspection view: rows [0, RowCount()) of decoded cells.
  std::size_t size() const { return EndRow; }
  const RowCells& operator[](std::size_t row) const { return Decoded()[row]; }
  std::vector<RowCells>::const_iterator begin() const { return Decoded().begin(); }
  std::vector<RowCells>::const_iterator end() const { return Decoded().end(); }

 private:
  struct PackedCell {
    std::uint16_t ColumnKind;  // column << 2 | kind
    std::uint16_t Format;      // index + 1; 0: none given
    std::uint32_t Value;
  };
  struct RowSpan {
    std::uint32_t First = 0;  // chunk << kChunkBits | offset
    std::uint16_t Count = 0;
    std::uint16_t Capacity = 0;
  };
  enum PackedKind : std::uint16_t { kPackedBlank = 0, kPackedText = 1, kPackedRk = 2, kPackedWide = 3 };

  static constexpr unsigned kChunkBits = 16;
  static constexpr std::uint32_t kChunkCells = 1u << kChunkBits;
  static constexpr unsigned kBlockBits = 10;
  static constexpr std::uint32_t kBlockRows = 1u << kBlockBits;

  // The cell at (row, column), made blank when missing; throws
  // std::bad_alloc before changing anything.
  PackedCell* Cell(std::uint32_t row, std::uint32_t column);
  static std::uint32_t ColumnOf(const PackedCell& cell);
  // The first of `count` cells whose column is not below `column`.
  static const PackedCell* Seek(const PackedCell* cells, std::size_t count, std::uint32_t column);
  const RowSpan* SpanOf(std::uint32_t row) const;
  PackedCell* CellsAt(std::uint32_t first) { return &Chunks[first >> kChunkBits][first & (kChunkCells - 1)]; }
  const PackedCell* CellsAt(std::uint32_t first) const {
    return &Chunks[first >> kChunkBits][first & (kChunkCells - 1)];
  }
  std::uint32_t TakeSpan(std::uint16_t capacity);
  void Decode(const PackedCell& packed, CellRecord* cell) const;
  const std::vector<RowCells>& Decoded() const;

  const std::vector<const FormatRecord*>* Formats;
  std::vector<std::vector<RowSpan>> RowBlocks;  // by row >> kBlockBits; empty until a row of it is written
  std::vector<std::vector<PackedCell>> Chunks;  // each kChunkCells long
  std::uint32_t ChunkUsed = 0;                  // cells taken from the last chunk
  std::map<std::uint16_t, std::vector<std::uint32_t>> FreeSpans;  // by capacity
  std::vector<double> WideNumbers;
  std::uint32_t EndRow = 0;
  std::uint16_t Widest = 1;  // cells of the widest row so far, to size new rows
  std::uint64_t Changes = 0;

  mutable std::vector<RowCells> DecodedRows;
  mutable std::uint64_t DecodedAt = ~std::uint64_t{0};
};

}  // namespace kit

#endif  // VELMORA_KIT_CELL_STORE_H_
