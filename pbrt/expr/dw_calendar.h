// Day arithmetic on the proleptic Gregorian calendar, for the date functions.
#ifndef VELMORA_PBRT_EXPR_DW_CALENDAR_H_
#define VELMORA_PBRT_EXPR_DW_CALENDAR_H_

namespace pbrt::expr {

bool DwIsValidDate(int year, int month, int day);
// Days since 1970-01-01 (negative before it).
long long DwDaysFromCivil(int year, int month, int day);
void DwCivilFromDays(long long days, int& year, int& month, int& day);
// 1 for Sunday through 7 for Saturday, as DayNumber counts.
int DwDayOfWeek(int year, int month, int day);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_CALENDAR_H_
