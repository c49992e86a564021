/*
 * Turns the runtime's date/time record into the formatter's value and into its default text. Both
 * read the year as an offset from 1900 and the month as counted from 0. Both test the same two
 * markers: the year marker for a missing date and the hour marker for a missing time.
 */
#include "format/pb_date_time_record.h"

#include <cstdio>

namespace pbrt::format {

CDateTimeValue DateTimeValueFromRecord(const PbDateTime& record) {
  CDateTimeValue value;
  value.IsNull = record.Year == PbDateTimeNullYear;
  // Worked out even for a null; for example a stored year 124 and month 0 give year 2024, month 1.
  value.Year = record.Year + 1900;
  value.Month = record.Month + 1;
  value.Day = record.Day;
  if (record.Hour == PbDateTimeNullHour) {
    value.Kind = EDateTimeKind::Date;
  } else {
    value.Hour = record.Hour;
    value.Minute = record.Minute;
    value.Second = record.Second;
  }
  return value;
}

std::string DefaultDateTimeText(const PbDateTime& record, int kind) {
  // Zeroed, so a null, or a kind that writes nothing, returns the empty text.
  char buffer[64] = {};
  const bool noDate = record.Year == PbDateTimeNullYear;
  const bool noTime = record.Hour == PbDateTimeNullHour;
  const int year = record.Year + 1900;
  const int month = record.Month + 1;
  switch (kind) {
    case 1:
      if (noDate) break;
      if (noTime) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, record.Day);
      } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, record.Day, record.Hour,
                      record.Minute, record.Second);
      }
      break;
    case 2:
      if (!noDate) std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, record.Day);
      break;
    case 3:
      if (!noTime) std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", record.Hour, record.Minute, record.Second);
      break;
    default:
      break;
  }
  return buffer;
}

}  // namespace pbrt::format
