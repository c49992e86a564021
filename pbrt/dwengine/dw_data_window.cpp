/*
 * Holds a DataWindow model's table and rows and gives 1-based row and column access to them, with
 * computed fields numbered after the table columns in object order. Items are stored as a variant
 * cell; CellToValue and ValueToCell convert between that cell and the expression engine's values,
 * and CellText gives its text for comparison and export. SetCell, InsertRow, DeleteRow, Reset,
 * Sort and ImportText each clear EvalCache before changing rows, so cached results do not outlive
 * the data they came from. Sort follows the table's sort attribute, and DataText and ImportText
 * write and read tab-separated text.
 */
#include "dwengine/dw_data_window.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "dwengine/dw_expressions.h"
#include "dwsyntax/dw_attributes.h"
#include "expr/dw_number_text.h"

namespace pbrt::dwengine {
namespace {

using pbrt::dwsyntax::CDwCell;
using pbrt::dwsyntax::EDwBaseType;

bool CellIsOfType(const CDwCell& cell, EDwBaseType base) {
  // Null fits every type, so any item can be cleared; otherwise the alternative must match
  // exactly, so an int32_t is refused for a Number column.
  if (dwsyntax::IsNull(cell)) return true;
  switch (base) {
    case EDwBaseType::Char:
    case EDwBaseType::Other:
      return std::holds_alternative<std::string>(cell);
    case EDwBaseType::Long:
      return std::holds_alternative<int32_t>(cell);
    case EDwBaseType::ULong:
      return std::holds_alternative<uint32_t>(cell);
    case EDwBaseType::Number:
      return std::holds_alternative<double>(cell);
    case EDwBaseType::Real:
      return std::holds_alternative<float>(cell);
    case EDwBaseType::Decimal:
      return std::holds_alternative<dwsyntax::CDwDecimal>(cell);
    case EDwBaseType::Date:
      return std::holds_alternative<dwsyntax::CDwDate>(cell);
    case EDwBaseType::Time:
      return std::holds_alternative<dwsyntax::CDwTime>(cell);
    case EDwBaseType::DateTime:
      return std::holds_alternative<dwsyntax::CDwDateTime>(cell);
  }
  // Reached only for a base value outside the listed ones.
  return false;
}

// A numeric item as a double; false for null and non-numbers.
bool CellNumber(const CDwCell& cell, double& value) {
  if (auto* v = std::get_if<int32_t>(&cell)) return value = *v, true;
  if (auto* v = std::get_if<uint32_t>(&cell)) return value = *v, true;
  if (auto* v = std::get_if<double>(&cell)) return value = *v, true;
  if (auto* v = std::get_if<float>(&cell)) return value = *v, true;
  // A decimal converts through its text, so text that does not parse gives false, as for a
  // non-number.
  if (auto* v = std::get_if<dwsyntax::CDwDecimal>(&cell)) return expr::ParseDwNumberText(v->Text, value);
  return false;
}

std::string TimeText(const dwsyntax::CDwTime& t) {
  char buffer[32];
  // Microseconds appear only when nonzero: "09:05:03", or "09:05:03.000250" for 250 microseconds.
  if (t.Microsecond != 0) {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%06d", t.Hour, t.Minute, t.Second, t.Microsecond);
  } else {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.Hour, t.Minute, t.Second);
  }
  return buffer;
}

std::string DateText(const dwsyntax::CDwDate& d) {
  char buffer[32];
  // Zero-padded, so for years 0 to 9999 the byte order of the texts matches date order.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return buffer;
}

// Orders two items of one column: null first, then by value.
int CompareCells(const CDwCell& a, const CDwCell& b) {
  bool nullA = dwsyntax::IsNull(a), nullB = dwsyntax::IsNull(b);
  // Nulls sort first and are equal to each other.
  if (nullA || nullB) return nullA == nullB ? 0 : (nullA ? -1 : 1);
  double x = 0, y = 0;
  // Only when both items are numeric; a number against a text falls back to comparing their texts.
  if (CellNumber(a, x) && CellNumber(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
  // Texts compare by bytes; dates and times by their fixed-width text.
  std::string s = CellText(a), t = CellText(b);
  return s < t ? -1 : (s > t ? 1 : 0);
}

struct CSortKey {
  int Column = 0;  // 0-based
  bool Descending = false;
};

// "name [A|D]" entries, separated by commas or only by blanks (exported
// sources write "dept_id A status A"). An A or D right after a name is its
// direction; any other word starts the next entry.
bool ParseSortKeys(const CDwDataWindow& dw, std::string_view spec, std::vector<CSortKey>& keys) {
  auto separator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
  // Starts true, so an A or D at the very start is looked up as a column name.
  bool directed = true;  // the last key has its direction (or there is none)
  size_t i = 0;
  while (i < spec.size()) {
    bool comma = false;
    while (i < spec.size() && separator(spec[i])) comma |= spec[i++] == ',';
    // After a comma, an A or D names a column: "dept_id, d" asks for a column named d.
    if (comma) directed = true;
    size_t j = i;
    while (j < spec.size() && !separator(spec[j])) ++j;
    // Happens only at the end of spec, since the separators were already skipped.
    if (j == i) break;
    std::string_view word = spec.substr(i, j - i);
    i = j;
    // Example: "dept_id A status D" gives dept_id ascending, then status descending; a key without
    // A or D stays ascending.
    if (!directed && (dwsyntax::EqualsNoCase(word, "a") || dwsyntax::EqualsNoCase(word, "d"))) {
      keys.back().Descending = dwsyntax::EqualsNoCase(word, "d");
      directed = true;
      continue;
    }
    CSortKey key;
    // "#2" picks the second column; atoi gives 0 for non-digits, which fails the range test. A
    // lone "#" is looked up as a name.
    if (word.size() > 1 && word[0] == '#') {
      key.Column = std::atoi(std::string(word.substr(1)).c_str());
      if (key.Column < 1 || key.Column > dw.ColumnCount()) return false;
    } else {
      key.Column = dw.FindColumn(word);
      // FindColumn gives 0 for an unknown name, so the whole spec is refused.
      if (key.Column == 0) return false;
    }
    // Stored 0-based so it indexes row items directly.
    key.Column -= 1;
    keys.push_back(key);
    directed = false;
  }
  return true;
}

}  // namespace

std::string CellText(const CDwCell& cell) {
  struct CVisitor {
    // Null prints as an empty string, which DataText writes as an empty field.
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(uint32_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return dwsyntax::FormatDouble(v); }
    std::string operator()(float v) const { return dwsyntax::FormatFloat(v); }
    // Decimals keep their exact text rather than being reformatted as a number.
    std::string operator()(const dwsyntax::CDwDecimal& v) const { return v.Text; }
    std::string operator()(const dwsyntax::CDwDate& v) const { return DateText(v); }
    std::string operator()(const dwsyntax::CDwTime& v) const { return TimeText(v); }
    std::string operator()(const dwsyntax::CDwDateTime& v) const { return DateText(v.Date) + " " + TimeText(v.Time); }
  };
  return std::visit(CVisitor{}, cell);
}

void CellToValue(const CDwCell& cell, expr::CDwValue& out) {
  double number = 0;
  expr::CDwDecimalNumber decimal;
  if (dwsyntax::IsNull(cell)) {
    out.SetNull();
  } else if (auto* text = std::get_if<std::string>(&cell)) {
    out.SetString(*text);
  } else if (auto* exact = std::get_if<dwsyntax::CDwDecimal>(&cell);
             exact && expr::CDwDecimalNumber::FromText(exact->Text, decimal)) {
    out.SetDecimal(decimal);
  } else if (CellNumber(cell, number)) {
    out.SetNumber(number);
  } else if (auto* date = std::get_if<dwsyntax::CDwDate>(&cell)) {
    // A date becomes a Date value with a default time part, and a time becomes a Time value with a
    // default date part.
    out.SetDateTime(expr::EDwValueKind::Date, dwsyntax::CDwDateTime{*date, {}});
  } else if (auto* time = std::get_if<dwsyntax::CDwTime>(&cell)) {
    out.SetDateTime(expr::EDwValueKind::Time, dwsyntax::CDwDateTime{{}, *time});
  } else if (auto* both = std::get_if<dwsyntax::CDwDateTime>(&cell)) {
    out.SetDateTime(expr::EDwValueKind::DateTime, *both);
  } else {
    out.SetNull();  // a decimal whose text is not a number
  }
}

CDwCell ValueToCell(const expr::CDwValue& value) {
  const expr::CDwDateTime& t = value.AsDateTime();
  switch (value.Kind()) {
    case expr::EDwValueKind::Number:
      // Exact decimals come back as decimal cells holding ShortText; other numbers come back as
      // double.
      if (value.IsDecimal()) return dwsyntax::CDwDecimal{value.AsDecimal().ShortText()};
      return value.AsNumber();
    case expr::EDwValueKind::Boolean:
      // Booleans have no cell form of their own and are stored as 1.0 or 0.0.
      return value.AsBoolean() ? 1.0 : 0.0;
    case expr::EDwValueKind::String:
      return value.AsString();
    case expr::EDwValueKind::Date:
      return t.Date;
    case expr::EDwValueKind::Time:
      return t.Time;
    case expr::EDwValueKind::DateTime:
      return t;
    case expr::EDwValueKind::Null:
      break;
  }
  // Null ends here as the empty alternative.
  return std::monostate{};
}

CDwDataWindow::CDwDataWindow(dwsyntax::CDwModel model) : DwModel(std::move(model)) {
  // Every row is resized to the table's column count, padding short rows with default cells and
  // cutting long ones, so indexing by column never runs past a row.
  DwModel.Reindex();
  DwModel.Data.ColumnCount = DwModel.Table.Columns.size();
  for (auto& row : DwModel.Data.Rows) row.resize(DwModel.Data.ColumnCount);
}

long CDwDataWindow::RowCount() const { return static_cast<long>(DwModel.Data.Rows.size()); }

int CDwDataWindow::ColumnCount() const { return static_cast<int>(DwModel.Table.Columns.size()); }

// The model's 0-based index plus 1, so a model result of -1 becomes 0, meaning no column.
int CDwDataWindow::FindColumn(std::string_view name) const { return DwModel.FindColumn(name) + 1; }

bool CDwDataWindow::GetItem(long row, int column, expr::CDwValue& out) const {
  // A null item still succeeds with a null value; only a row or column out of range gives false.
  const CDwCell* cell = Cell(row, column);
  if (cell == nullptr) return false;
  CellToValue(*cell, out);
  return true;
}

bool CDwDataWindow::SkipUnequalNumbers(int column, double value, long from, long to, long& row) const {
  // Gives false only for a bad column or one not of these binary numeric types, Decimal included;
  // otherwise true, with row 0 when no row stops the walk.
  if (!ValidColumn(column)) return false;
  EDwBaseType base = DwModel.Table.Columns[column - 1].Type.Base;
  if (base != EDwBaseType::Long && base != EDwBaseType::ULong && base != EDwBaseType::Number &&
      base != EDwBaseType::Real) {
    return false;
  }
  // from and to are clamped into 1..RowCount, or to 1 for an empty table, which returns at once.
  from = std::clamp(from, 1L, std::max(RowCount(), 1L));
  to = std::clamp(to, 1L, std::max(RowCount(), 1L));
  row = 0;
  if (RowCount() == 0) return true;
  const auto& rows = DwModel.Data.Rows;
  // Walks either way with both ends included: from 5 to 2 checks rows 5, 4, 3 and 2.
  long step = from <= to ? 1 : -1;
  for (long r = from;; r += step) {
    const CDwCell& cell = rows[r - 1][column - 1];
    double number = 0;
    // Stops at the first item that equals value exactly, or that is null or cannot be read as a
    // number.
    if (!CellNumber(cell, number) || number == value) {
      row = r;
      return true;
    }
    if (r == to) break;
  }
  return true;
}

int CDwDataWindow::FindItemColumn(std::string_view name) const {
  // Table columns are found first, and computed fields take the numbers after them in object
  // order, so with 4 table columns the second compute object is 6; ComputeCell counts the same
  // way.
  if (int column = FindColumn(name)) return column;
  int number = ColumnCount();
  for (const auto& object : DwModel.Objects) {
    if (object.Type != "compute") continue;
    ++number;
    if (dwsyntax::EqualsNoCase(object.RuntimeName(), name)) return number;
  }
  return 0;
}

bool CDwDataWindow::ComputeCell(long row, int column, CDwCell& out) const {
  // Only numbers above ColumnCount are computed; table columns go through Cell.
  if (!ValidRow(row) || column <= ColumnCount()) return false;
  int number = ColumnCount();
  for (const auto& object : DwModel.Objects) {
    if (object.Type != "compute" || ++number != column) continue;
    expr::CDwValue value;
    // An evaluation failure gives false and leaves out unchanged.
    if (!EvaluateDwCompute(*this, object, row, value)) return false;
    out = ValueToCell(value);
    return true;
  }
  return false;
}

const CDwCell* CDwDataWindow::Cell(long row, int column) const {
  if (!ValidRow(row) || !ValidColumn(column)) return nullptr;
  // The pointer stays valid only until rows are inserted, deleted, imported or reset; after a sort
  // it may point at another row's item.
  return &DwModel.Data.Rows[row - 1][column - 1];
}

const dwsyntax::CDwColumnType* CDwDataWindow::ColumnType(int column) const {
  return ValidColumn(column) ? &DwModel.Table.Columns[column - 1].Type : nullptr;
}

bool CDwDataWindow::SetCell(long row, int column, CDwCell value) {
  if (!ValidRow(row) || !ValidColumn(column)) return false;
  // The type check comes before EvalCache is cleared, so a refused value leaves both the cache and
  // the row untouched.
  if (!CellIsOfType(value, DwModel.Table.Columns[column - 1].Type.Base)) return false;
  EvalCache.Forget();
  DwModel.Data.Rows[row - 1][column - 1] = std::move(value);
  return true;
}

dwsyntax::CDwRow CDwDataWindow::InitialRow() const {
  dwsyntax::CDwRow row(DwModel.Table.Columns.size());
  for (size_t i = 0; i < row.size(); ++i) {
    const auto& column = DwModel.Table.Columns[i];
    const dwsyntax::CDwAttributeValue* initial = column.Attributes.Find("initial");
    // Columns with no initial value, or one in list form, keep a default cell.
    if (initial == nullptr || initial->IsList()) continue;
    std::string error;
    CDwCell cell;
    // An initial value that does not fit the type leaves the item null.
    if (dwsyntax::ConvertDataValue(column.Type, initial->Text, true, cell, error)) row[i] = std::move(cell);
  }
  return row;
}

long CDwDataWindow::InsertRow(long before) {
  // Negative positions are refused with -1 and nothing changes.
  if (before < 0) return -1;
  EvalCache.Forget();
  auto& rows = DwModel.Data.Rows;
  // 0 or a position past the end appends. With 3 rows, before 2 puts the new row at 2 and returns
  // 2, and old row 2 becomes 3.
  if (before == 0 || before > RowCount()) {
    rows.push_back(InitialRow());
    return RowCount();
  }
  rows.insert(rows.begin() + (before - 1), InitialRow());
  return before;
}

bool CDwDataWindow::DeleteRow(long row) {
  if (!ValidRow(row)) return false;
  EvalCache.Forget();
  DwModel.Data.Rows.erase(DwModel.Data.Rows.begin() + (row - 1));
  return true;
}

void CDwDataWindow::Reset() {
  EvalCache.Forget();
  DwModel.Data.Rows.clear();
}

bool CDwDataWindow::Sort() {
  const dwsyntax::CDwAttributeValue* spec = DwModel.Table.Attributes.Find("sort");
  // A missing sort attribute, or one in list form, leaves the rows as they are and counts as
  // success.
  if (spec == nullptr || spec->IsList()) return true;
  std::vector<CSortKey> keys;
  // A bad spec fails before anything changes, so the rows and the cache stay as they were.
  if (!ParseSortKeys(*this, spec->Text, keys)) return false;
  EvalCache.Forget();
  std::stable_sort(DwModel.Data.Rows.begin(), DwModel.Data.Rows.end(),
                   [&keys](const dwsyntax::CDwRow& a, const dwsyntax::CDwRow& b) {
                     for (const CSortKey& key : keys) {
                       int order = CompareCells(a[key.Column], b[key.Column]);
                       // Descending flips the whole comparison, so nulls then come last.
                       if (order != 0) return key.Descending ? order > 0 : order < 0;
                     }
                     return false;
                   });
  return true;
}

std::string CDwDataWindow::DataText() const {
  std::string text;
  // Items are separated by tabs, and every row, the last one included, ends with CR LF.
  for (const auto& row : DwModel.Data.Rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += '\t';
      text += CellText(row[i]);
    }
    text += "\r\n";
  }
  return text;
}

long CDwDataWindow::ImportText(std::string_view text, std::string& error) {
  // Rows are gathered here and appended only after every line converts, so a failing line leaves
  // the data unchanged.
  std::vector<dwsyntax::CDwRow> added;
  size_t lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNumber;
    // Lines split on LF and a CR before it is dropped, so both CR LF and LF text import.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Text of only "\n" imports no rows, while an empty line followed by more text becomes a row
    // of default cells.
    if (line.empty() && start >= text.size()) break;  // the last line end
    dwsyntax::CDwRow row(DwModel.Table.Columns.size());
    size_t fieldStart = 0;
    // Fields past the table's columns are ignored and missing trailing fields stay default;
    // fieldStart becomes line.size() + 1 after the last field, which ends the loop.
    for (size_t column = 0; column < row.size() && fieldStart <= line.size(); ++column) {
      size_t tab = line.find('\t', fieldStart);
      std::string_view field =
          line.substr(fieldStart, tab == std::string_view::npos ? std::string_view::npos : tab - fieldStart);
      fieldStart = tab == std::string_view::npos ? line.size() + 1 : tab + 1;
      // An empty field leaves its item at the default: with 3 columns, "1\t\tx" fills only columns
      // 1 and 3.
      if (field.empty()) continue;
      const auto& type = DwModel.Table.Columns[column].Type;
      std::string why;
      if (!dwsyntax::ConvertDataValue(type, field, true, row[column], why)) {
        error = "line " + std::to_string(lineNumber) + ", column " + std::to_string(column + 1) + ": " + why;
        return -1;
      }
    }
    added.push_back(std::move(row));
  }
  EvalCache.Forget();
  for (auto& row : added) DwModel.Data.Rows.push_back(std::move(row));
  // The count of rows added, which is 0 for empty text.
  return static_cast<long>(added.size());
}

}  // namespace pbrt::dwengine
