/*
 * Answers item reads and writes on a CDwDataWindow with the runtime's status codes. Reads go
 * through ReadCell, which takes a table cell first and otherwise has the DataWindow compute the
 * item into a caller-local scratch cell, so computed fields read like columns. Writes look up the
 * column's declared type, build a cell of matching kind and hand it to SetCell, and only where a
 * cell already exists.
 */
#include "dwengine/dw_items.h"

#include <cstring>
#include <string>

#include "expr/dw_number_text.h"

namespace pbrt::dwengine {
namespace {

using pbrt::dwsyntax::CDwCell;
using pbrt::dwsyntax::EDwBaseType;

void FillDate(const dwsyntax::CDwDate& date, PbDateTime& out) {
  // PbDateTime counts years from 1900 and months from 0: 2024-05-01 is stored as Year 124, Month
  // 4, Day 1.
  out.Year = static_cast<std::int16_t>(date.Year - 1900);
  out.Month = static_cast<std::uint8_t>(date.Month - 1);
  out.Day = static_cast<std::uint8_t>(date.Day);
}

void FillTime(const dwsyntax::CDwTime& time, PbDateTime& out) {
  out.Hour = static_cast<std::uint8_t>(time.Hour);
  out.Minute = static_cast<std::uint8_t>(time.Minute);
  out.Second = static_cast<std::uint8_t>(time.Second);
}

// The item of a table column, or the value of a computed field held in scratch.
const CDwCell* ReadCell(const CDwDataWindow& dw, long row, int column, CDwCell& scratch) {
  if (const CDwCell* cell = dw.Cell(row, column)) return cell;
  // The returned pointer may point at scratch, so it is valid only while the caller's scratch
  // lives.
  return dw.ComputeCell(row, column, scratch) ? &scratch : nullptr;
}

}  // namespace

long DwItemLength(const CDwDataWindow& dw, long row, int column) {
  CDwCell scratch;
  const CDwCell* cell = ReadCell(dw, row, column, scratch);
  if (cell == nullptr) return kDwItemError;
  if (dwsyntax::IsNull(*cell)) return kDwItemNull;
  // Strings report their own size without building text; other kinds measure their CellText form.
  if (auto* text = std::get_if<std::string>(cell)) return static_cast<long>(text->size());
  return static_cast<long>(CellText(*cell).size());
}

short DwGetItemString(const CDwDataWindow& dw, long row, int column, char* buffer, long size) {
  CDwCell scratch;
  const CDwCell* cell = ReadCell(dw, row, column, scratch);
  if (cell == nullptr || buffer == nullptr || size < 1) return kDwItemError;
  if (dwsyntax::IsNull(*cell)) return kDwItemNull;
  std::string text = CellText(*cell);
  // At most size - 1 bytes are copied so the terminator fits: size 4 with "hello" writes "hel" and
  // NUL, size 1 writes only the NUL.
  size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return kDwItemOk;
}

short DwGetItemDouble(const CDwDataWindow& dw, long row, int column, double* value) {
  CDwCell scratch;
  const CDwCell* cell = ReadCell(dw, row, column, scratch);
  if (cell == nullptr || value == nullptr) return kDwItemError;
  if (dwsyntax::IsNull(*cell)) return kDwItemNull;
  // Each binary numeric kind converts directly; the comma expression stores the value and then
  // returns the status.
  if (auto* v = std::get_if<int32_t>(cell)) return *value = *v, kDwItemOk;
  if (auto* v = std::get_if<uint32_t>(cell)) return *value = *v, kDwItemOk;
  if (auto* v = std::get_if<double>(cell)) return *value = *v, kDwItemOk;
  if (auto* v = std::get_if<float>(cell)) return *value = *v, kDwItemOk;
  double number = 0;
  // Decimals hold text and are parsed; a decimal that does not parse, or any non-numeric kind, is
  // an error.
  if (auto* v = std::get_if<dwsyntax::CDwDecimal>(cell); v && expr::ParseDwNumberText(v->Text, number)) {
    *value = number;
    return kDwItemOk;
  }
  return kDwItemError;
}

short DwGetItemDateTime(const CDwDataWindow& dw, long row, int column, PbDateTime* value) {
  CDwCell scratch;
  const CDwCell* cell = ReadCell(dw, row, column, scratch);
  if (cell == nullptr || value == nullptr) return kDwItemError;
  if (dwsyntax::IsNull(*cell)) return kDwItemNull;
  if (auto* date = std::get_if<dwsyntax::CDwDate>(cell)) {
    FillDate(*date, *value);
    // A bare date fills its time fields from a value-initialized time.
    FillTime({}, *value);
    return kDwItemOk;
  }
  if (auto* time = std::get_if<dwsyntax::CDwTime>(cell)) {
    // A bare time takes the date 1900-01-01, stored by FillDate as Year 0, Month 0, Day 1.
    FillDate({1900, 1, 1}, *value);
    FillTime(*time, *value);
    return kDwItemOk;
  }
  if (auto* both = std::get_if<dwsyntax::CDwDateTime>(cell)) {
    FillDate(both->Date, *value);
    FillTime(both->Time, *value);
    return kDwItemOk;
  }
  return kDwItemError;
}

short DwSetItemLong(CDwDataWindow& dw, long row, int column, std::int32_t value) {
  const dwsyntax::CDwColumnType* type = dw.ColumnType(column);
  // The row and column must already hold a cell, so a write never adds rows.
  if (type == nullptr || dw.Cell(row, column) == nullptr) return kDwItemError;
  CDwCell cell;
  switch (type->Base) {
    case EDwBaseType::Long:
      cell = value;
      break;
    case EDwBaseType::ULong:
      // Negative values keep their 32 bits: -1 becomes 4294967295.
      cell = static_cast<uint32_t>(value);
      break;
    case EDwBaseType::Number:
      cell = static_cast<double>(value);
      break;
    case EDwBaseType::Real:
      cell = static_cast<float>(value);
      break;
    case EDwBaseType::Decimal:
      // A decimal stores the value's decimal text, so 42 becomes "42".
      cell = dwsyntax::CDwDecimal{std::to_string(value)};
      break;
    default:
      return kDwItemError;
  }
  return dw.SetCell(row, column, std::move(cell)) ? kDwItemOk : kDwItemError;
}

short DwSetItemString(CDwDataWindow& dw, long row, int column, const char* text) {
  const dwsyntax::CDwColumnType* type = dw.ColumnType(column);
  if (type == nullptr || text == nullptr || dw.Cell(row, column) == nullptr) return kDwItemError;
  CDwCell cell;
  std::string error;
  // Char and Other columns take the text as is; other types convert it as a data value, and a text
  // that does not convert writes nothing.
  bool isText = type->Base == EDwBaseType::Char || type->Base == EDwBaseType::Other;
  if (!dwsyntax::ConvertDataValue(*type, text, isText, cell, error)) return kDwItemError;
  return dw.SetCell(row, column, std::move(cell)) ? kDwItemOk : kDwItemError;
}

}  // namespace pbrt::dwengine
