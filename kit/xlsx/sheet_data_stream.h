// A sheet's rows as the <sheetData> of its .xlsx worksheet, streamed from
// the cell store into the row file of libxlsxwriter's constant-memory mode.
//
// libxlsxwriter writes a cell by allocating it, formatting it with several
// stdio calls and freeing it, which for a million rows would be most of the
// save. Here each row is formatted once into a buffer, in the very form the
// library writes, and the library's own accounts are kept as its writing
// calls keep them: the sheet's dimensions, the shared-string table and its
// counts, each format's style index in order of first use. This leans on
// libxlsxwriter 1.1.4's worksheet fields, as the rest of the writer does.
#ifndef VELMORA_KIT_XLSX_SHEET_DATA_STREAM_H_
#define VELMORA_KIT_XLSX_SHEET_DATA_STREAM_H_

#include "kit/xlsx/xlsxwriter_release.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/book_view.h"

namespace kit {

// The height to state for a row of `points`. libxlsxwriter states no height
// for a row of exactly 15 points (its own default), and readers then take the
// sheet's default row: where that differs, the nearest larger double, which
// reads as 15 to the reader's precision, keeps the row.
double LxwRowHeight(double points, double defaultPoints);

class CSheetDataStream {
 public:
  // `format` gives the libxlsxwriter format of a record (null when it
  // cannot be made). The stream keeps, per book, each text's shared-string
  // index and each format's style index, so it serves every sheet of a book.
  CSheetDataStream(const BookRecord& book, std::function<lxw_format*(const FormatRecord*)> format);

  // Writes the rows of `sheet` into `worksheet`, which was made in
  // constant-memory mode and has no row written yet: rows with cells, rows
  // with a height of their own and the rows of `alsoRows` (ascending), each
  // stating its height, `defaultPoints` where it has none. False when a row
  // could not be written (a text too long for the format, the file).
  bool Write(lxw_worksheet* worksheet, const SheetRecord& sheet, double defaultPoints,
             const std::vector<std::uint32_t>& alsoRows);

 private:
  bool WriteRow(std::uint32_t row, const RowCells& cells, bool hasCells, double points, double defaultPoints);
  bool WriteCell(std::uint32_t row, const CellRecord& cell);
  // Whether libxlsxwriter keeps the cell: without a format a blank or an
  // empty text is no cell at all.
  bool IsCell(const CellRecord& cell) const;
  // The style index of a format, -1 when it cannot be made.
  std::int32_t StyleIndex(const FormatRecord* record);
  // The shared-string index of a text, -1 when the format cannot hold it.
  std::int64_t SharedString(std::uint32_t text);
  void NoteCell(std::uint32_t row, std::uint32_t column);
  bool Flush();

  const BookRecord& Book;
  std::function<lxw_format*(const FormatRecord*)> Format;
  std::vector<std::int32_t> StyleIndexes;   // by FormatRecord::Index; -2 until asked
  std::vector<std::int64_t> SharedStrings;  // by text index; -2 until asked
  lxw_worksheet* Worksheet = nullptr;
  std::string Buffer;
};

}  // namespace kit

#endif  // VELMORA_KIT_XLSX_SHEET_DATA_STREAM_H_
