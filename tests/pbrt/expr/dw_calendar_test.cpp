// Day numbers against the calendar, over every day the date functions reach.
#include "expr/dw_calendar.h"

#include <gtest/gtest.h>

namespace {

// Walks every valid date from 0001-01-01 to 9999-12-31 in order, keeping a day number and a
// weekday that each advance by one per date. Each date must convert to that number, the number
// must convert back to the same date, and the weekday must match. The failure limit is checked
// only per year, so the run stops at the end of the year with the fifth failure.
TEST(DwCalendar, EveryDayFollowsTheDayBefore) {
  long long days = pbrt::expr::DwDaysFromCivil(1, 1, 1);
  int weekday = pbrt::expr::DwDayOfWeek(1, 1, 1);
  int failures = 0;
  for (int y = 1; y <= 9999 && failures < 5; ++y) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= 31; ++d) {
        if (!pbrt::expr::DwIsValidDate(y, m, d)) continue;
        int yy = 0, mm = 0, dd = 0;
        pbrt::expr::DwCivilFromDays(days, yy, mm, dd);
        if (pbrt::expr::DwDaysFromCivil(y, m, d) != days || yy != y || mm != m || dd != d ||
            pbrt::expr::DwDayOfWeek(y, m, d) != weekday) {
          ADD_FAILURE() << y << "-" << m << "-" << d;
          ++failures;
        }
        ++days;
        // Weekdays run 1 to 7 and wrap: 7 % 7 + 1 = 1, while 3 % 7 + 1 = 4.
        weekday = weekday % 7 + 1;
      }
    }
  }
}

TEST(DwCalendar, KnownDays) {
  EXPECT_EQ(pbrt::expr::DwDaysFromCivil(1970, 1, 1), 0);
  // 2000 is a leap year, so its Feb 29 makes the gap 2 days; 1900 is not, so the gap is 1.
  EXPECT_EQ(pbrt::expr::DwDaysFromCivil(2000, 3, 1) - pbrt::expr::DwDaysFromCivil(2000, 2, 28), 2);
  EXPECT_EQ(pbrt::expr::DwDaysFromCivil(1900, 3, 1) - pbrt::expr::DwDaysFromCivil(1900, 2, 28), 1);
  EXPECT_EQ(pbrt::expr::DwDayOfWeek(1993, 7, 4), 1);    // a Sunday
  EXPECT_EQ(pbrt::expr::DwDayOfWeek(2026, 12, 13), 1);  // a Sunday
  EXPECT_FALSE(pbrt::expr::DwIsValidDate(2005, 2, 29));
  EXPECT_TRUE(pbrt::expr::DwIsValidDate(2004, 2, 29));
  EXPECT_FALSE(pbrt::expr::DwIsValidDate(2005, 13, 1));
  EXPECT_FALSE(pbrt::expr::DwIsValidDate(0, 1, 1));
}

}  // namespace
