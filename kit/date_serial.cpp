/*
 * Turns a calendar date and time into an Excel 1900-system serial. The time is checked and made a
 * fraction of a day first. The date is then counted from 1899-12-31 and moved on one day from
 * March 1900.
 */
#include "kit/date_serial.h"

namespace kit {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1899-12-31 to the date in the proleptic Gregorian calendar.
long DaysSince1899(int year, int month, int day) {
  // Counts the leap years from year 1 to y. 1900 is not a leap year here, so
  // leapYearsThrough(1900) - leapYearsThrough(1899) is 0.
  auto leapYearsThrough = [](long y) { return y / 4 - y / 100 + y / 400; };
  long days = (year - 1900) * 365L + leapYearsThrough(year - 1) - leapYearsThrough(1899);
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  return days + day;
}

}  // namespace

double MakeDateSerial(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return 0;
  double time = (hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0) / 86400.0;
  // A time with no date that is exactly midnight also gives 0, the same result as a refused input.
  if (year == 0 && month == 0 && day == 0) return time;
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return 0;
  // Excel counts 1900 as a leap year: its 29 February is serial 60.
  if (year == 1900 && month == 2 && day == 29) return 60 + time;
  if (day > DaysInMonth(year, month)) return 0;
  long serial = DaysSince1899(year, month, day);
  // From 1900-03-01 on, one day is added for the phantom 1900-02-29. For example, 1900-03-01
  // counts 31 + 28 + 1 = 60 and becomes 61.
  if (serial >= 60) ++serial;
  return serial + time;
}

}  // namespace kit
