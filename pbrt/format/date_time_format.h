// Date and time display masks. A mask has up to two sections, value;null.
//
// d dd ddd dddd: day 9, 09, Mon, Monday; m mm mmm mmmm: month 6, 06, Jun,
// June; yy yyyy: year 97, 1997; h hh: hour; m mm right after an hour (literals
// between do not count) or right before a second: minutes; s ss: seconds;
// f to ffffff: that many leading digits of the second's fraction (microseconds);
// AM/PM am/pm A/P a/p: the half of the day, and a 12-hour clock for the hours
// of that section (24-hour otherwise). Letters are read in any case; names are
// English. [ShortDate] and [Date], [LongDate] and [Time] take the user's
// Windows patterns; [General] (or the word General of masks in spreadsheet
// form), and the empty mask, shows the short date, the time, or both, by the
// value's kind. Colour keywords show nothing; quoted text, characters behind
// a backslash and all other characters show as written.
#ifndef VELMORA_PBRT_FORMAT_DATE_TIME_FORMAT_H_
#define VELMORA_PBRT_FORMAT_DATE_TIME_FORMAT_H_

#include <string>
#include <string_view>

#include "format/format_locale.h"

namespace pbrt::format {

enum class EDateTimeKind { DateTime, Date, Time };

struct CDateTimeValue {
  int Year = 1900;  // full year
  int Month = 1;    // 1 to 12
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Microsecond = 0;
  EDateTimeKind Kind = EDateTimeKind::DateTime;
  bool IsNull = false;
};

// Any text compiles. At most the first two sections are kept.
std::string CompileDateTimeMask(std::string_view mask);

// False, with `out` empty, when `compiled` is not a compiled date/time mask.
bool FormatDateTimeWithCompiledMask(const void* compiled, const CDateTimeValue& value, const CFormatLocale& locale,
                                    std::string& out);

std::string FormatDateTime(const CDateTimeValue& value, std::string_view mask,
                           const CFormatLocale& locale = UserFormatLocale());

// Day of the week of a date of the proleptic Gregorian calendar, 0 Sunday.
int DayOfWeek(int year, int month, int day);

}  // namespace pbrt::format

#endif  // VELMORA_PBRT_FORMAT_DATE_TIME_FORMAT_H_
