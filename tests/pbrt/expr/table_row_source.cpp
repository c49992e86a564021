/*
 * Answers row-source queries over an in-memory table: case-insensitive column lookup,
 * bounds-checked 1-based item reads, and a numeric skip scan that runs only while skipping is
 * switched on.
 */
#include "pbrt/expr/table_row_source.h"

#include <cctype>

namespace pbrt_test {

// Lengths must match before each byte is compared through tolower, so "AMOUNT" finds "amount"; the
// result is the 1-based index of the first match, or 0 when no name matches.
int CTableRowSource::FindColumn(std::string_view name) const {
  for (std::size_t i = 0; i < Names.size(); ++i) {
    const std::string& n = Names[i];
    if (n.size() != name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < n.size() && same; ++k) {
      same = std::tolower(static_cast<unsigned char>(n[k])) == std::tolower(static_cast<unsigned char>(name[k]));
    }
    if (same) return static_cast<int>(i + 1);
  }
  return 0;
}

bool CTableRowSource::GetItem(long row, int column, pbrt::expr::CDwValue& out) const {
  // Rows and columns are 1-based: row 0, a row past RowCount, column 0 or a column past
  // ColumnCount returns false and leaves out unchanged.
  if (row < 1 || row > RowCount() || column < 1 || column > ColumnCount()) return false;
  out = TableRows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  return true;
}

// Scans from `from` to `to` inclusive, in either direction (from 3 to 1 steps -1), and stops at
// the first cell that is not a number or equals value; row 0 with true means every visited cell
// was an unequal number.
bool CTableRowSource::SkipUnequalNumbers(int column, double value, long from, long to, long& row) const {
  if (!Skipping) return false;
  long step = from <= to ? 1 : -1;
  for (long r = from;; r += step) {
    const pbrt::expr::CDwValue& item = TableRows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(column - 1)];
    if (item.Kind() != pbrt::expr::EDwValueKind::Number || item.AsNumber() == value) {
      row = r;
      return true;
    }
    if (r == to) break;
  }
  row = 0;
  return true;
}

}  // namespace pbrt_test
