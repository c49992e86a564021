// The sheets that the parity check writes twice, through the kit and through
// libxlsxwriter's own calls, to compare the files they give.
//
// A case says what a sheet holds in plain terms (cells, formats, heights,
// merges, pictures); each writer turns it into its own calls. Cells are
// listed in row and column order, each cell once, so that both writers meet
// the texts and formats in the same order.
#ifndef VELMORA_TESTS_KIT_XLSX_PARITY_PARITY_CASES_H_
#define VELMORA_TESTS_KIT_XLSX_PARITY_PARITY_CASES_H_

#include <cstdint>
#include <string>
#include <vector>

namespace parity {

// A cell format, as both writers can state it. The font is the book's
// standard font, bold or not.
struct FormatSpec {
  bool Bold = false;
  std::string NumberFormat;  // a custom number format; empty: none
  int BuiltInNumberFormat = 0;
  bool AlignRight = false;
  std::uint32_t FillRgb = 0;  // a solid fill of 0xRRGGBB; 0: none
  bool ThinBottomBorder = false;
};

enum class CellKind { kNumber, kText, kBlank };

struct CellSpec {
  std::uint32_t Row = 0, Column = 0;
  CellKind Kind = CellKind::kNumber;
  double Number = 0;
  std::string Text;  // UTF-8
  int Format = -1;   // index into ParityCase::Formats; -1: none
};

struct HeightSpec {
  std::uint32_t Row = 0;
  double Points = 0;  // 0 hides the row
};

// A merged range. Its first cell holds `Text` (may be empty) and every cell
// of it carries `Format` (-1: none), as a merge is written.
struct MergeSpec {
  std::uint32_t RowFirst = 0, RowLast = 0, ColFirst = 0, ColLast = 0;
  std::string Text;
  int Format = -1;
};

// A picture of `PictureWidth` x `PictureHeight` pixels shown at `Width` x
// `Height` pixels, `OffsetX`, `OffsetY` into its cell.
struct PictureSpec {
  std::uint32_t Row = 0, Column = 0;
  int PictureWidth = 0, PictureHeight = 0;
  int Width = 0, Height = 0;
  int OffsetX = 0, OffsetY = 0;
};

struct SheetSpec {
  std::string Name;
  std::vector<CellSpec> Cells;  // row and column order
  std::vector<HeightSpec> Heights;
  std::vector<MergeSpec> Merges;
  std::vector<PictureSpec> Pictures;
};

struct ParityCase {
  std::string Name;  // also the files' name
  // The book's standard font (Calibri) size and the height it gives rows
  // without one of their own.
  int StandardFontSize = 11;
  double DefaultRowPoints = 14.25;
  std::vector<FormatSpec> Formats;
  std::vector<SheetSpec> Sheets;
};

// Whether libxlsxwriter's constant-memory mode can write the case with the
// same calls in row order: no texts (that mode writes them inline, not as
// shared strings) and no merges (it writes a merge's cells at once, all of
// its rows).
bool FitsConstantMemory(const ParityCase& parityCase);

const std::vector<ParityCase>& ParityCases();

}  // namespace parity

#endif  // VELMORA_TESTS_KIT_XLSX_PARITY_PARITY_CASES_H_
