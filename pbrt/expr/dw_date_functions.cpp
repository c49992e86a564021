// Today, Now, Year, Month, Day, Hour, Minute, Second, DayName, DayNumber,
// RelativeDate, DaysAfter. Year, Month, Day, DayName, DayNumber, RelativeDate
// and DaysAfter take dates or datetimes (the date part); Hour, Minute and
// Second times or datetimes. Today() is the date and time (shown as a date
// unless a format asks for the time) and Now() the time to the second.
#include <windows.h>

#include "expr/dw_calendar.h"
#include "expr/dw_date_text.h"
#include "expr/dw_function_support.h"
#include "expr/dw_scalar_functions.h"

namespace pbrt::expr {

namespace {

// A stand-in's setting, for comparing two builds' workbooks: with
// PBRT_FIXED_CLOCK="YYYY-MM-DD hh:mm:ss" every Today() and Now() of the
// process is that moment, so a report's printed date is the same in both.
bool FixedClock(CDwDateTime& now) {
  char text[64];
  DWORD length = GetEnvironmentVariableA("PBRT_FIXED_CLOCK", text, sizeof text);
  EDwValueKind kind;
  return length > 0 && length < sizeof text && ParseDwDateTimeText(text, kind, now) && kind == EDwValueKind::DateTime;
}

CDwDateTime SystemNow() {
  CDwDateTime fixed;
  if (FixedClock(fixed)) return fixed;
  SYSTEMTIME st;
  GetLocalTime(&st);
  CDwDateTime now;
  now.Date.Year = st.wYear;
  now.Date.Month = st.wMonth;
  now.Date.Day = st.wDay;
  now.Time.Hour = st.wHour;
  now.Time.Minute = st.wMinute;
  now.Time.Second = st.wSecond;
  now.Time.Microsecond = st.wMilliseconds * 1000;
  return now;
}

bool HasDate(const CDwArgs& a, int i) { return a.Kind(i) == EDwValueKind::Date || a.Kind(i) == EDwValueKind::DateTime; }

bool HasTime(const CDwArgs& a, int i) { return a.Kind(i) == EDwValueKind::Time || a.Kind(i) == EDwValueKind::DateTime; }

using FField = int (*)(const CDwDateTime&);

FDwStrictBody DateField(FField field) {
  return [field](const CDwArgs& a, CDwValue& r) {
    if (!HasDate(a, 0)) return false;
    r.SetNumber(field(a.Date(0)));
    return true;
  };
}

FDwStrictBody TimeField(FField field) {
  return [field](const CDwArgs& a, CDwValue& r) {
    if (!HasTime(a, 0)) return false;
    r.SetNumber(field(a.Date(0)));
    return true;
  };
}

long long DaysOf(const CDwDateTime& d) { return DwDaysFromCivil(d.Date.Year, d.Date.Month, d.Date.Day); }

}  // namespace

void RegisterDwTimeFunctions(CDwFunctionRegistry& registry);

void RegisterDwDateFunctions(CDwFunctionRegistry& registry, const CDwFunctionHooks& hooks) {
  auto now = hooks.Now ? hooks.Now : std::function<CDwDateTime()>(SystemNow);
  RegisterDwStrict(registry, "today", 0, 0, "", 'd', [now](const CDwArgs&, CDwValue& r) {
    CDwDateTime d = now();
    d.Time.Microsecond = 0;
    r.SetDateTime(EDwValueKind::DateTime, d);
    return true;
  });
  RegisterDwStrict(registry, "now", 0, 0, "", 'd', [now](const CDwArgs&, CDwValue& r) {
    CDwDateTime t = now();
    t.Date.Year = t.Date.Month = t.Date.Day = t.Time.Microsecond = 0;
    r.SetDateTime(EDwValueKind::Time, t);
    return true;
  });
  RegisterDwStrict(registry, "year", 1, 1, "d", 'n', DateField([](const CDwDateTime& d) { return d.Date.Year; }));
  RegisterDwStrict(registry, "month", 1, 1, "d", 'n', DateField([](const CDwDateTime& d) { return d.Date.Month; }));
  RegisterDwStrict(registry, "day", 1, 1, "d", 'n', DateField([](const CDwDateTime& d) { return d.Date.Day; }));
  RegisterDwStrict(registry, "daynumber", 1, 1, "d", 'n',
                   DateField([](const CDwDateTime& d) { return DwDayOfWeek(d.Date.Year, d.Date.Month, d.Date.Day); }));
  RegisterDwStrict(registry, "hour", 1, 1, "d", 'n', TimeField([](const CDwDateTime& t) { return t.Time.Hour; }));
  RegisterDwStrict(registry, "minute", 1, 1, "d", 'n', TimeField([](const CDwDateTime& t) { return t.Time.Minute; }));
  RegisterDwStrict(registry, "second", 1, 1, "d", 'n', TimeField([](const CDwDateTime& t) { return t.Time.Second; }));
  RegisterDwStrict(registry, "dayname", 1, 1, "d", 's', [](const CDwArgs& a, CDwValue& r) {
    static const char* const kNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    if (!HasDate(a, 0)) return false;
    const CDwDateTime& d = a.Date(0);
    r.SetString(kNames[DwDayOfWeek(d.Date.Year, d.Date.Month, d.Date.Day) - 1]);
    return true;
  });
  // A result outside the years 1..9999 cannot be evaluated.
  RegisterDwStrict(registry, "relativedate", 2, 2, "dn", 'd', [](const CDwArgs& a, CDwValue& r) {
    long long n = 0;
    if (!HasDate(a, 0) || !DwWholeNumber(a.Number(1), n)) return false;
    CDwDateTime d;
    DwCivilFromDays(DaysOf(a.Date(0)) + n, d.Date.Year, d.Date.Month, d.Date.Day);
    if (!DwIsValidDate(d.Date.Year, d.Date.Month, d.Date.Day)) return false;
    r.SetDateTime(EDwValueKind::Date, d);
    return true;
  });
  RegisterDwStrict(registry, "daysafter", 2, 2, "d", 'n', [](const CDwArgs& a, CDwValue& r) {
    if (!HasDate(a, 0) || !HasDate(a, 1)) return false;
    r.SetNumber(static_cast<double>(DaysOf(a.Date(1)) - DaysOf(a.Date(0))));
    return true;
  });
  RegisterDwTimeFunctions(registry);
}

}  // namespace pbrt::expr
