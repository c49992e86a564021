/*
 * Stores a sheet's cells compactly. Each row owns a span of PackedCell slots inside large shared
 * chunks, found through blocks of RowSpan entries indexed by row, and each span is kept sorted by
 * column. A packed cell keeps column and kind in one 16-bit field, its format as index plus one (0
 * for the default), and a 32-bit value. That value is a text index, an RK-encoded number, or an
 * index into WideNumbers for numbers RK cannot hold. Writers go through Cell, which finds or
 * inserts the slot and moves a full span to a larger one, keeping the old span for reuse. Readers
 * decode packed cells into CellRecord, and Decoded caches every row, rebuilding only after Changes
 * moves.
 */
#include "kit/cell_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "kit/book_view.h"
#include "kit/rk_number.h"

namespace kit {

namespace {

// With the 2 kind bits below, the column fills the rest of ColumnKind. Example: column 5 is stored
// as (5 << 2) plus the kind.
constexpr std::uint32_t kMaxColumns = 1u << 14;  // what 14 bits of a packed cell hold
constexpr std::uint16_t kFirstRowCapacity = 64;  // at most, for a row's first span
constexpr unsigned kKindBits = 2;
constexpr std::uint16_t kKindMask = (1u << kKindBits) - 1;

}  // namespace

std::uint32_t CCellStore::ColumnOf(const PackedCell& cell) { return cell.ColumnKind >> kKindBits; }

// The binary search relies on the span being sorted by column. It returns the first cell at or
// after column, or the end.
const CCellStore::PackedCell* CCellStore::Seek(const PackedCell* cells, std::size_t count, std::uint32_t column) {
  return std::lower_bound(cells, cells + count, column,
                          [](const PackedCell& cell, std::uint32_t c) { return ColumnOf(cell) < c; });
}

// A block's vector stays empty until one of its rows is written, so sparse sheets pay only for
// blocks in use. A row whose Count is 0 gives null even when it has capacity.
const CCellStore::RowSpan* CCellStore::SpanOf(std::uint32_t row) const {
  const std::size_t block = row >> kBlockBits;
  if (block >= RowBlocks.size() || RowBlocks[block].empty()) return nullptr;
  const RowSpan& span = RowBlocks[block][row & (kBlockRows - 1)];
  return span.Count != 0 ? &span : nullptr;
}

// A freed span of the same capacity is reused first; otherwise one is cut from the last chunk. The
// result packs the chunk number above kChunkBits and the offset below, e.g. chunk 2 at offset 100
// gives (2 << kChunkBits) | 100.
std::uint32_t CCellStore::TakeSpan(std::uint16_t capacity) {
  auto freed = FreeSpans.find(capacity);
  if (freed != FreeSpans.end() && !freed->second.empty()) {
    const std::uint32_t first = freed->second.back();
    freed->second.pop_back();
    return first;
  }
  if (Chunks.empty() || kChunkCells - ChunkUsed < capacity) {
    // What is left of the last chunk stays unused: rows rarely grow.
    Chunks.reserve(Chunks.size() + 1);
    Chunks.emplace_back(kChunkCells);
    ChunkUsed = 0;
  }
  const std::uint32_t first = static_cast<std::uint32_t>((Chunks.size() - 1) << kChunkBits) | ChunkUsed;
  ChunkUsed += capacity;
  return first;
}

CCellStore::PackedCell* CCellStore::Cell(std::uint32_t row, std::uint32_t column) {
  const std::size_t block = row >> kBlockBits;
  if (block >= RowBlocks.size()) RowBlocks.resize(block + 1);
  if (RowBlocks[block].empty()) RowBlocks[block].resize(kBlockRows);
  RowSpan& span = RowBlocks[block][row & (kBlockRows - 1)];

  PackedCell* cells = span.Capacity != 0 ? CellsAt(span.First) : nullptr;
  // Cells mostly arrive left to right.
  std::uint16_t at = span.Count;
  // Only a column at or before the last one needs Seek. An existing cell at that column comes back
  // unchanged for the caller to overwrite.
  if (span.Count != 0 && ColumnOf(cells[span.Count - 1]) >= column) {
    at = static_cast<std::uint16_t>(Seek(cells, span.Count, column) - cells);
    if (ColumnOf(cells[at]) == column) return &cells[at];
  }

  // Example: with Widest at 10 a new row gets 10 slots, then 20 and 40 as it fills, never past
  // 16384.
  if (span.Count == span.Capacity) {
    // A new row is likely as wide as the rows before it; a full one doubles.
    const std::uint16_t capacity =
        static_cast<std::uint16_t>(span.Capacity == 0 ? std::min(Widest, kFirstRowCapacity)
                                                      : std::min<std::uint32_t>(2u * span.Capacity, kMaxColumns));
    if (span.Capacity != 0) {
      // The old span goes back to be reused: room for it first.
      auto& freed = FreeSpans[span.Capacity];
      // Reserving the free-list slot before TakeSpan means the push_back after the copy cannot
      // throw. A failure therefore leaves the row as it was.
      freed.reserve(freed.size() + 1);
    }
    const std::uint32_t first = TakeSpan(capacity);
    PackedCell* moved = CellsAt(first);
    if (span.Count != 0) {
      std::memcpy(moved, cells, span.Count * sizeof(PackedCell));
      FreeSpans[span.Capacity].push_back(span.First);
    }
    span.First = first;
    span.Capacity = capacity;
    cells = moved;
  }
  // Shifts the cells at and after the insertion point one slot right. The new cell starts with
  // kind bits 0, format 0 and value 0 until the caller sets them.
  std::memmove(cells + at + 1, cells + at, (span.Count - at) * sizeof(PackedCell));
  cells[at] = PackedCell{static_cast<std::uint16_t>(column << kKindBits), 0, 0};
  ++span.Count;
  if (span.Count > Widest) Widest = span.Count;
  // EndRow is one past the last row that ever got a cell, and Decoded builds that many rows.
  if (row >= EndRow) EndRow = row + 1;
  return &cells[at];
}

bool CCellStore::WriteText(std::uint32_t row, std::uint32_t column, std::uint32_t text, const FormatRecord* format) {
  // Formats are kept as index plus one in 16 bits, and columns must fit the packed field.
  // Out-of-range input fails before anything changes.
  if (column >= kMaxColumns || (format != nullptr && format->Index >= kMaxFormats)) return false;
  try {
    PackedCell* cell = Cell(row, column);
    cell->ColumnKind = static_cast<std::uint16_t>((cell->ColumnKind & ~kKindMask) | kPackedText);
    cell->Value = text;
    // A null format keeps the cell's current format, unlike ApplyFormat, where null resets it to
    // the default.
    if (format != nullptr) cell->Format = static_cast<std::uint16_t>(format->Index + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Changes counts successful writes; Decoded compares it with DecodedAt to know when to rebuild.
  ++Changes;
  return true;
}

bool CCellStore::WriteNumber(std::uint32_t row, std::uint32_t column, double value, const FormatRecord* format) {
  if (column >= kMaxColumns || (format != nullptr && format->Index >= kMaxFormats)) return false;
  try {
    std::uint32_t rk;
    const bool fits = EncodeRk(value, &rk);
    // Room for a wide number before the cell exists, so that nothing changes
    // when it cannot be had.
    if (!fits && WideNumbers.size() == WideNumbers.capacity()) WideNumbers.reserve(WideNumbers.size() * 2 + 64);
    PackedCell* cell = Cell(row, column);
    // The kind is read before it is overwritten, to tell whether the cell already has a
    // WideNumbers slot.
    const std::uint16_t kind = cell->ColumnKind & kKindMask;
    if (fits) {
      cell->Value = rk;
    } else if (kind == kPackedWide) {
      WideNumbers[cell->Value] = value;  // rewritten in its own place
    } else {
      cell->Value = static_cast<std::uint32_t>(WideNumbers.size());
      WideNumbers.push_back(value);
    }
    cell->ColumnKind = static_cast<std::uint16_t>((cell->ColumnKind & ~kKindMask) | (fits ? kPackedRk : kPackedWide));
    if (format != nullptr) cell->Format = static_cast<std::uint16_t>(format->Index + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  ++Changes;
  return true;
}

bool CCellStore::ApplyFormat(std::uint32_t row, std::uint32_t column, const FormatRecord* format) {
  if (column >= kMaxColumns || (format != nullptr && format->Index >= kMaxFormats)) return false;
  try {
    PackedCell* cell = Cell(row, column);
    cell->Format = format != nullptr ? static_cast<std::uint16_t>(format->Index + 1) : 0;
  } catch (const std::bad_alloc&) {
    return false;
  }
  ++Changes;
  return true;
}

bool CCellStore::WriteBlank(std::uint32_t row, std::uint32_t column, const FormatRecord* format) {
  if (column >= kMaxColumns || (format != nullptr && format->Index >= kMaxFormats)) return false;
  try {
    PackedCell* cell = Cell(row, column);
    cell->ColumnKind = static_cast<std::uint16_t>((cell->ColumnKind & ~kKindMask) | kPackedBlank);
    cell->Value = 0;
    if (format != nullptr) cell->Format = static_cast<std::uint16_t>(format->Index + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  ++Changes;
  return true;
}

// Blanks every stored cell with a column in [firstColumn, lastColumn]. Slots and formats stay; a
// row with no cells returns without counting a change.
void CCellStore::ClearValues(std::uint32_t row, std::uint32_t firstColumn, std::uint32_t lastColumn) {
  const RowSpan* span = SpanOf(row);
  if (span == nullptr) return;
  PackedCell* cells = CellsAt(span->First);
  PackedCell* end = cells + span->Count;
  for (PackedCell* cell = cells + (Seek(cells, span->Count, firstColumn) - cells);
       cell != end && ColumnOf(*cell) <= lastColumn; ++cell) {
    // A wide number's slot in the side table is left unused.
    cell->ColumnKind = static_cast<std::uint16_t>((cell->ColumnKind & ~kKindMask) | kPackedBlank);
    cell->Value = 0;
  }
  ++Changes;
}

void CCellStore::Decode(const PackedCell& packed, CellRecord* cell) const {
  cell->Column = ColumnOf(packed);
  // A stored format of 0, or no Formats table, gives null (the default); otherwise the stored
  // value minus one is looked up, so 3 gives format 2.
  cell->Format = packed.Format != 0 && Formats != nullptr ? (*Formats)[packed.Format - 1u] : nullptr;
  switch (packed.ColumnKind & kKindMask) {
    case kPackedText:
      cell->Kind = CellKind::kText;
      cell->Text = packed.Value;
      break;
    case kPackedRk:
      cell->Kind = CellKind::kNumber;
      cell->Number = DecodeRk(packed.Value);
      break;
    case kPackedWide:
      cell->Kind = CellKind::kNumber;
      cell->Number = WideNumbers[packed.Value];
      break;
    default:
      cell->Kind = CellKind::kBlank;
      cell->Number = 0;
      break;
  }
}

bool CCellStore::Find(std::uint32_t row, std::uint32_t column, CellRecord* cell) const {
  const RowSpan* span = SpanOf(row);
  // Columns outside the packable range can never be stored, so they are reported absent.
  if (span == nullptr || column >= kMaxColumns) return false;
  const PackedCell* cells = CellsAt(span->First);
  const PackedCell* at = Seek(cells, span->Count, column);
  if (at == cells + span->Count || ColumnOf(*at) != column) return false;
  Decode(*at, cell);
  return true;
}

// Counts stored cells, blanked ones included, and gives the first and last stored columns. For an
// empty row it returns 0 and leaves both outputs untouched.
std::size_t CCellStore::RowExtent(std::uint32_t row, std::uint32_t* firstColumn, std::uint32_t* lastColumn) const {
  const RowSpan* span = SpanOf(row);
  if (span == nullptr) return 0;
  const PackedCell* cells = CellsAt(span->First);
  *firstColumn = ColumnOf(cells[0]);
  *lastColumn = ColumnOf(cells[span->Count - 1]);
  return span->Count;
}

void CCellStore::ReadRow(std::uint32_t row, RowCells* cells) const {
  cells->clear();
  const RowSpan* span = SpanOf(row);
  if (span == nullptr) return;
  cells->resize(span->Count);
  const PackedCell* packed = CellsAt(span->First);
  for (std::size_t i = 0; i < span->Count; ++i) Decode(packed[i], &(*cells)[i]);
}

// Rebuilds every row whenever Changes has moved since the last build, giving EndRow entries with
// empty ones for rows without cells. The build goes into a local vector, so a throwing allocation
// leaves the old cache in place.
const std::vector<RowCells>& CCellStore::Decoded() const {
  if (DecodedAt != Changes) {
    std::vector<RowCells> rows(EndRow);
    for (std::uint32_t row = 0; row < EndRow; ++row) ReadRow(row, &rows[row]);
    DecodedRows.swap(rows);
    DecodedAt = Changes;
  }
  return DecodedRows;
}

}  // namespace kit
