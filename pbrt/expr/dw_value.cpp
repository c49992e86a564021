#include "expr/dw_value.h"

namespace pbrt::expr {

CDwValue CDwValue::Number(double value) {
  CDwValue v;
  v.SetNumber(value);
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
}

void CDwValue::SetString(std::string_view text) {
  ValueKind = EDwValueKind::String;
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

}  // namespace pbrt::expr
