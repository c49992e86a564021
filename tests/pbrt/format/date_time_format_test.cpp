// Date and time display masks. The documented examples come first: the date
// January 30 (the documentation names it a Friday, which it is in 1998, the
// year its time example also uses), the date June 9, 1997 of its table of
// picture characters, and the time 9:45:33.234567 PM.
#include "format/date_time_format.h"

#include <gtest/gtest.h>

#include <string>

namespace pbrt::format {
namespace {

// Time parts default to zero, so At(1997, 6, 9) is midnight; Kind and IsNull keep CDateTimeValue's
// own defaults.
CDateTimeValue At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int micro = 0) {
  CDateTimeValue v;
  v.Year = year;
  v.Month = month;
  v.Day = day;
  v.Hour = hour;
  v.Minute = minute;
  v.Second = second;
  v.Microsecond = micro;
  return v;
}

struct DateCase {
  const char* Mask;
  CDateTimeValue Value;
  const char* Expected;
};

// Lets gtest print a failing case as its mask and expected text rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const DateCase& c) {
  return os << "mask [" << c.Mask << "] -> [" << c.Expected << "]";
}

class DateTimeMaskTest : public ::testing::TestWithParam<DateCase> {};

// Every table row is formatted with the US locale, so day and month names and the keyword patterns
// are the US ones.
TEST_P(DateTimeMaskTest, FormatsAsExpected) {
  const DateCase& c = GetParam();
  EXPECT_EQ(FormatDateTime(c.Value, c.Mask, CFormatLocale::UnitedStates()), c.Expected);
}

// One value carries both the documented date and the documented time, including microseconds, so
// the date and time suites can share it.
const CDateTimeValue kJan30 = At(1998, 1, 30, 21, 45, 33, 234567);
const CDateTimeValue kJune9 = At(1997, 6, 9);

// A colour tag such as [red] adds no text, and June 9, 1997 falls on a Monday, which is why the
// ddd case expects "Mon".
INSTANTIATE_TEST_SUITE_P(
    DocumentedDates, DateTimeMaskTest,
    ::testing::Values(DateCase{"[red]m/d/yy", kJan30, "1/30/98"}, DateCase{"d-mmm-yy", kJan30, "30-Jan-98"},
                      DateCase{"dd-mmmm", kJan30, "30-January"}, DateCase{"mmm-yy", kJan30, "Jan-98"},
                      DateCase{"dddd, mmm d, yyyy", kJan30, "Friday, Jan 30, 1998"}, DateCase{"d", kJune9, "9"},
                      DateCase{"dd", kJune9, "09"}, DateCase{"ddd", kJune9, "Mon"}, DateCase{"dddd", kJune9, "Monday"},
                      DateCase{"m", kJune9, "6"}, DateCase{"mm", kJune9, "06"}, DateCase{"mmm", kJune9, "Jun"},
                      DateCase{"mmmm", kJune9, "June"}, DateCase{"yy", kJune9, "97"},
                      DateCase{"yyyy", kJune9, "1997"}));

// Without AM/PM, h keeps the 24-hour clock, so 21 stays 21. The number of f's is the number of
// fraction digits, cut rather than rounded: 234567 gives 2 under f and 234 under fff.
INSTANTIATE_TEST_SUITE_P(DocumentedTimes, DateTimeMaskTest,
                         ::testing::Values(DateCase{"h:mm AM/PM", kJan30, "9:45 PM"},
                                           DateCase{"hh:mm A/P", kJan30, "09:45 P"},
                                           DateCase{"h:mm:ss am/pm", kJan30, "9:45:33 pm"},
                                           DateCase{"h:mm", kJan30, "21:45"}, DateCase{"h:mm:ss", kJan30, "21:45:33"},
                                           DateCase{"h:mm:ss:f", kJan30, "21:45:33:2"},
                                           DateCase{"h:mm:ss:fff", kJan30, "21:45:33:234"},
                                           DateCase{"h:mm:ss:ffffff", kJan30, "21:45:33:234567"},
                                           DateCase{"m/d/yy h:mm", kJan30, "1/30/98 21:45"}));

// 'm' is minutes after an hour or before a second, a month otherwise.
INSTANTIATE_TEST_SUITE_P(MinutesAndMonths, DateTimeMaskTest,
                         ::testing::Values(DateCase{"yyyy-mm-dd hh:mm:ss", At(2026, 12, 13, 7, 5, 9),
                                                    "2026-12-13 07:05:09"},
                                           DateCase{"mm:ss", At(2026, 12, 13, 7, 5, 9), "05:09"},
                                           DateCase{"hh 'h' mm", At(2026, 12, 13, 7, 5, 9), "07 h 05"},
                                           DateCase{"mm/dd hh", At(2026, 12, 13, 7, 5, 9), "12/13 07"},
                                           DateCase{"MM/DD/YYYY HH:MM", At(2026, 3, 4, 17, 8), "03/04/2026 17:08"},
                                           DateCase{"M/d/yyyy H:mm:ss", At(2026, 3, 4, 17, 8, 1), "3/4/2026 17:08:01"},
                                           DateCase{"mmmm m", At(2026, 3, 4, 17, 8), "March 3"}));

// Hour 0 shows as 12 AM and hour 12 as 12 PM. In the last case, 5000 microseconds are 0.005 s, so
// the two hundredths digits under ff are "00".
INSTANTIATE_TEST_SUITE_P(TwelveHourClock, DateTimeMaskTest,
                         ::testing::Values(DateCase{"h:mm AM/PM", At(2026, 1, 1, 0, 5), "12:05 AM"},
                                           DateCase{"h:mm AM/PM", At(2026, 1, 1, 12, 0), "12:00 PM"},
                                           DateCase{"hh:mm a/p", At(2026, 1, 1, 11, 59), "11:59 a"},
                                           DateCase{"h AM/PM", At(2026, 1, 1, 13), "1 PM"},
                                           DateCase{"h:mm;h:mm AM/PM", At(2026, 1, 1, 13),
                                                    "13:00"},  // the clock is the section's own
                                           DateCase{"h:mm:ss:ff", At(2026, 1, 1, 1, 2, 3, 5000), "1:02:03:00"}));

// Bracketed keywords match in any case ([shortdate]). An empty mask and a bare General give the
// full date and time. Quotes or a backslash turn picture letters into text. The second section is
// used only for null, so a value takes the first. A lone "[" is kept as text.
INSTANTIATE_TEST_SUITE_P(
    KeywordsAndLiterals, DateTimeMaskTest,
    ::testing::Values(DateCase{"[ShortDate]", kJan30, "1/30/1998"},
                      DateCase{"[LongDate]", kJan30, "Friday, January 30, 1998"},
                      DateCase{"[Time]", kJan30, "9:45:33 PM"}, DateCase{"[Date]", kJan30, "1/30/1998"},
                      DateCase{"[General]", kJan30, "1/30/1998 9:45:33 PM"},
                      DateCase{"", kJan30, "1/30/1998 9:45:33 PM"}, DateCase{"General", kJan30, "1/30/1998 9:45:33 PM"},
                      DateCase{"[shortdate] [time]", At(2000, 2, 29, 8), "2/29/2000 8:00:00 AM"},
                      DateCase{"'Day 'd", kJan30, "Day 30"}, DateCase{"\"Day \"d", kJan30, "Day 30"},
                      DateCase{"\\d d", kJan30, "d 30"}, DateCase{"yyyy.mm.dd", kJan30, "1998.01.30"},
                      DateCase{"[BLUE]yyyy", kJan30, "1998"}, DateCase{"yyyy;'none'", kJan30, "1998"},
                      DateCase{"dddd", At(2026, 12, 13), "Sunday"}, DateCase{"yy", At(2005, 1, 1), "05"},
                      DateCase{"[", kJan30, "["}));

// When Kind is set to Date or Time, General and the empty mask show only that part.
TEST(DateTimeMask, GeneralFollowsTheValuesKind) {
  const CFormatLocale us = CFormatLocale::UnitedStates();
  CDateTimeValue date = kJan30;
  date.Kind = EDateTimeKind::Date;
  EXPECT_EQ(FormatDateTime(date, "[General]", us), "1/30/1998");
  CDateTimeValue time = kJan30;
  time.Kind = EDateTimeKind::Time;
  EXPECT_EQ(FormatDateTime(time, "", us), "9:45:33 PM");
}

// A null value takes the second section when the mask has one; with no second section, or an empty
// mask, the text is empty.
TEST(DateTimeMask, NullUsesTheSecondSectionOrNothing) {
  const CFormatLocale us = CFormatLocale::UnitedStates();
  CDateTimeValue null;
  null.IsNull = true;
  EXPECT_EQ(FormatDateTime(null, "mm/dd/yyyy;'none'", us), "none");
  EXPECT_EQ(FormatDateTime(null, "mm/dd/yyyy", us), "");
  EXPECT_EQ(FormatDateTime(null, "", us), "");
}

// Keyword masks take the locale's patterns, whose MM means month and HH the 24-hour clock. Names
// stay English because this locale sets only the patterns. In the quoted pattern, 'y' is a literal
// and '' inside quotes is an apostrophe, so 'm''s' gives m's.
TEST(DateTimeMask, TakesTheLocalesPatterns) {
  CFormatLocale german;
  german.ShortDatePattern = "dd.MM.yyyy";
  german.LongDatePattern = "dddd, d. MMMM yyyy";
  german.TimePattern = "HH:mm:ss";
  EXPECT_EQ(FormatDateTime(kJan30, "[ShortDate]", german), "30.01.1998");
  EXPECT_EQ(FormatDateTime(kJan30, "[LongDate]", german), "Friday, 30. January 1998");
  EXPECT_EQ(FormatDateTime(kJan30, "[Time]", german), "21:45:33");
  CFormatLocale quoted;
  quoted.ShortDatePattern = "yyyy'y'M'm''s'";
  EXPECT_EQ(FormatDateTime(kJan30, "[ShortDate]", quoted), "1998y1m's");
}

// Days count from Sunday as 0. Friday 1998-01-30 gives 5, Tuesday 2000-02-29 gives 2, and
// 1900-01-01 and 0001-01-01 (proleptic Gregorian) are both Mondays, giving 1.
TEST(DateTimeMask, DayOfWeek) {
  EXPECT_EQ(DayOfWeek(1998, 1, 30), 5);
  EXPECT_EQ(DayOfWeek(2000, 2, 29), 2);
  EXPECT_EQ(DayOfWeek(1900, 1, 1), 1);
  EXPECT_EQ(DayOfWeek(1, 1, 1), 1);
}

}  // namespace
}  // namespace pbrt::format
