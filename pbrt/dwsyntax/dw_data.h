// Column types of a DataWindow table and the typed values of its rows.
//
// The `data(...)` block of a source is row-major: every value of row 1, then
// every value of row 2, ... Each value is converted by its column's type:
//   char(n)              text (never shortened)
//   long / ulong         signed / unsigned 32-bit integer (ulong: 0..4294967295)
//   number / real        double / float
//   decimal, decimal(n)  the decimal text as written, so no digit is lost
//   date / time          yyyy-mm-dd / hh:mm[:ss[.ffffff]] (or :ffffff)
//   datetime, timestamp  yyyy-mm-dd[ hh:mm[:ss[.ffffff]]] (or :ffffff)
//   int, longlong, blob  text, as is a spelling that names no type
// A bare `null` is the null value in every type; a quoted "null" is text.
#ifndef VELMORA_PBRT_DWSYNTAX_DW_DATA_H_
#define VELMORA_PBRT_DWSYNTAX_DW_DATA_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dwsyntax/dw_date_time.h"
#include "dwsyntax/dw_lead_bytes.h"

namespace pbrt::dwsyntax {

enum class EDwBaseType : unsigned char { Char, Long, ULong, Number, Real, Decimal, Date, DateTime, Time, Other };

struct CDwColumnType {
  EDwBaseType Base = EDwBaseType::Other;
  int Size = -1;         // char length or decimal places; -1 when not given
  std::string Spelling;  // lower-cased, blanks removed: "char(50)", "decimal(2)", "long"
  // A type PowerBuilder writes: one of the spellings above, char and decimal
  // with or without their (n). False for anything else (`lnog`, `long(4)`).
  bool Known = false;

  // Reads a `type=` value such as `char(50)`, `Char(100)`, `decimal(2)`, `ulong`.
  static CDwColumnType Parse(std::string_view text);
};

struct CDwDecimal {
  std::string Text;
};

bool operator==(const CDwDecimal& a, const CDwDecimal& b);

// monostate is the null value.
using CDwCell = std::variant<std::monostate, std::string, int32_t, uint32_t, double, float, CDwDecimal, CDwDate,
                             CDwTime, CDwDateTime>;

inline bool IsNull(const CDwCell& cell) { return std::holds_alternative<std::monostate>(cell); }

// The two halves of a datetime that a data block writes unquoted
// (`2005-02-02 00:00:00:000000`): a date alone, a time alone.
bool IsDateText(std::string_view text);
bool IsTimeText(std::string_view text);

// Converts one written value to the column's type; on failure `error` says why.
bool ConvertDataValue(const CDwColumnType& type, std::string_view text, bool quoted, CDwCell& cell, std::string& error);

// Appends the value as a data block writes it: char, date and time values
// quoted, numbers (decimals too) bare, null as `null`.
void AppendDataValue(const CDwCell& cell, std::string& out, const CDwLeadBytes& lead = CDwLeadBytes::Process());

// Text of a double that reads back to the same double.
std::string FormatDouble(double value);
std::string FormatFloat(float value);

using CDwRow = std::vector<CDwCell>;

// The rows of a data block. A row owns its cells, so rows move, sort and
// insert without copying them.
struct CDwData {
  size_t ColumnCount = 0;
  std::vector<CDwRow> Rows;  // each holds ColumnCount cells

  size_t RowCount() const { return Rows.size(); }
  // row and column count from 0.
  const CDwCell& At(size_t row, size_t column) const { return Rows[row][column]; }
};

bool operator==(const CDwData& a, const CDwData& b);

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_DATA_H_
