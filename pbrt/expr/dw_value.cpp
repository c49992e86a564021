/*
 * Builds and fills CDwValue. Each static factory starts from a null value and calls the matching
 * setter, and two helpers decide when numbers are worked as exact decimals.
 */
#include "expr/dw_value.h"

namespace pbrt::expr {

CDwValue CDwValue::Number(double value) {
  CDwValue v;
  v.SetNumber(value);
  return v;
}

CDwValue CDwValue::Decimal(const CDwDecimalNumber& value) {
  CDwValue v;
  v.SetDecimal(value);
  return v;
}

CDwValue CDwValue::String(std::string_view text) {
  CDwValue v;
  v.SetString(text);
  return v;
}

CDwValue CDwValue::Boolean(bool value) {
  CDwValue v;
  v.SetBoolean(value);
  return v;
}

CDwValue CDwValue::Date(int year, int month, int day) {
  CDwDateTime d;
  d.Date.Year = year;
  d.Date.Month = month;
  d.Date.Day = day;
  CDwValue v;
  v.SetDateTime(EDwValueKind::Date, d);
  return v;
}

CDwValue CDwValue::Time(int hour, int minute, int second, int microsecond) {
  CDwDateTime t;
  t.Time.Hour = hour;
  t.Time.Minute = minute;
  t.Time.Second = second;
  t.Time.Microsecond = microsecond;
  CDwValue v;
  v.SetDateTime(EDwValueKind::Time, t);
  return v;
}

CDwValue CDwValue::DateTime(const CDwDateTime& value) {
  CDwValue v;
  v.SetDateTime(EDwValueKind::DateTime, value);
  return v;
}

void CDwValue::SetNumber(double value) {
  ValueKind = EDwValueKind::Number;
  NumberValue = value;
  // Clearing Exact is what makes IsDecimal false for a plain double, even when the value held a
  // decimal before.
  Exact = false;
}

void CDwValue::SetDecimal(const CDwDecimalNumber& value) {
  ValueKind = EDwValueKind::Number;
  // The double is kept beside the decimal so that AsNumber still answers for a decimal value.
  NumberValue = value.ToDouble();
  DecimalValue = value;
  Exact = true;
}

void CDwValue::SetString(std::string_view text) {
  ValueKind = EDwValueKind::String;
  // assign reuses Text's existing storage when it is large enough.
  Text.assign(text.data(), text.size());
}

void CDwValue::SetBoolean(bool value) {
  ValueKind = EDwValueKind::Boolean;
  BooleanValue = value;
}

void CDwValue::SetDateTime(EDwValueKind kind, const CDwDateTime& value) {
  ValueKind = kind;
  DateTimeValue = value;
}

bool DwAsDecimal(const CDwValue& value, CDwDecimalNumber& out) {
  if (value.Kind() != EDwValueKind::Number) return false;
  if (value.IsDecimal()) {
    out = value.AsDecimal();
    return true;
  }
  return CDwDecimalNumber::FromWholeDouble(value.AsNumber(), out);
}

bool DwDecimalOperands(const CDwValue& a, const CDwValue& b, CDwDecimalNumber& x, CDwDecimalNumber& y) {
  // False at once when neither side is a decimal. When a converts and b does not, x has already
  // been written although the result is false.
  return (a.IsDecimal() || b.IsDecimal()) && DwAsDecimal(a, x) && DwAsDecimal(b, y);
}

}  // namespace pbrt::expr
