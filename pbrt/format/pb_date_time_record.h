// The runtime's date/time record (year - 1900, month 0 to 11, ...) as the
// formatter's value, and the runtime's default text of a date and time.
#ifndef VELMORA_PBRT_FORMAT_PB_DATE_TIME_RECORD_H_
#define VELMORA_PBRT_FORMAT_PB_DATE_TIME_RECORD_H_

#include <string>

#include "abi/pb_date_time.h"
#include "format/date_time_format.h"

namespace pbrt::format {

// A record whose year is the null marker is a null; hour 255 means a date
// without a time (the time fields read as 0).
CDateTimeValue DateTimeValueFromRecord(const PbDateTime& record);

// The default texts, in the forms that dates, times and datetimes also take
// in DataWindow expressions: kind 1 "yyyy-mm-dd hh:mm:ss" (just the date when
// the hour is 255), 2 "yyyy-mm-dd", 3 "hh:mm:ss"; the empty text for a null
// (year marker for kinds 1 and 2, hour 255 for kind 3) and for any other kind.
std::string DefaultDateTimeText(const PbDateTime& record, int kind);

}  // namespace pbrt::format

#endif  // VELMORA_PBRT_FORMAT_PB_DATE_TIME_RECORD_H_
