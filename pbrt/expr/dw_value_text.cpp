/*
 * Turns a value into plain text. FormatDwValueText picks a form by kind. FormatDwDefaultText first
 * offers dates and datetimes to the caller's format callback and falls back on the plain form.
 */
#include "expr/dw_value_text.h"

#include <cstdio>

#include "expr/dw_number_text.h"

namespace pbrt::expr {

namespace {

std::string DatePart(const CDwDateTime& d) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.Date.Year, d.Date.Month, d.Date.Day);
  return buffer;
}

std::string TimePart(const CDwDateTime& t) {
  char buffer[32];
  // The fraction appears only when nonzero: 9:05:03 with 250000 microseconds gives
  // "09:05:03.250000", and without microseconds "09:05:03".
  if (t.Time.Microsecond) {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%06d", t.Time.Hour, t.Time.Minute, t.Time.Second,
                  t.Time.Microsecond);
  } else {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.Time.Hour, t.Time.Minute, t.Time.Second);
  }
  return buffer;
}

}  // namespace

std::string FormatDwValueText(const CDwValue& value) {
  switch (value.Kind()) {
    case EDwValueKind::Number:
      return FormatDwNumber(value.AsNumber());
    case EDwValueKind::String:
      return value.AsString();
    case EDwValueKind::Boolean:
      return value.AsBoolean() ? "true" : "false";
    case EDwValueKind::Date:
      return DatePart(value.AsDateTime());
    case EDwValueKind::Time:
      return TimePart(value.AsDateTime());
    case EDwValueKind::DateTime:
      return DatePart(value.AsDateTime()) + " " + TimePart(value.AsDateTime());
    default:
      // Null, and any kind not listed above, gives the empty text.
      return std::string();
  }
}

std::string FormatDwDefaultText(const CDwValue& value, const FDwFormat& format) {
  std::string text;
  bool dated = value.Kind() == EDwValueKind::Date || value.Kind() == EDwValueKind::DateTime;
  // Times and all non-date kinds never reach the callback. When the callback returns false,
  // whatever it wrote into text is dropped and the plain form is used.
  if (dated && format &&
      format(value, value.Kind() == EDwValueKind::Date ? "[shortdate]" : "[shortdate] hh:mm:ss", text)) {
    return text;
  }
  return FormatDwValueText(value);
}

}  // namespace pbrt::expr
