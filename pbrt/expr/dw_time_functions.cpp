// RelativeTime, SecondsAfter and IsTime. RelativeTime(time, n) is the time n
// seconds after (before for negative n), null when that leaves the day;
// SecondsAfter(time1, time2) the seconds from time1 to time2, negative when
// time2 is earlier (the time of a datetime counts). IsTime tells whether a
// text reads as a time, hh:mm[:ss[.ffffff]].
#include <cmath>

#include "expr/dw_date_text.h"
#include "expr/dw_function_support.h"
#include "expr/dw_scalar_functions.h"

namespace pbrt::expr {

namespace {

bool HasTime(const CDwArgs& a, int i) { return a.Kind(i) == EDwValueKind::Time || a.Kind(i) == EDwValueKind::DateTime; }

double SecondsOf(const CDwDateTime& t) {
  return t.Time.Hour * 3600.0 + t.Time.Minute * 60.0 + t.Time.Second + t.Time.Microsecond / 1e6;
}

}  // namespace

void RegisterDwTimeFunctions(CDwFunctionRegistry& registry) {
  RegisterDwStrict(registry, "relativetime", 2, 2, "dn", 'd', [](const CDwArgs& a, CDwValue& r) {
    long long n = 0;
    if (!HasTime(a, 0) || !DwWholeNumber(a.Number(1), n)) return false;
    const CDwDateTime& from = a.Date(0);
    long long seconds = from.Time.Hour * 3600LL + from.Time.Minute * 60LL + from.Time.Second + n;
    if (seconds < 0 || seconds >= 86400) {
      r.SetNull();
      return true;
    }
    CDwDateTime t;
    t.Time.Hour = static_cast<int>(seconds / 3600);
    t.Time.Minute = static_cast<int>(seconds / 60 % 60);
    t.Time.Second = static_cast<int>(seconds % 60);
    t.Time.Microsecond = from.Time.Microsecond;
    r.SetDateTime(EDwValueKind::Time, t);
    return true;
  });
  RegisterDwStrict(registry, "secondsafter", 2, 2, "d", 'n', [](const CDwArgs& a, CDwValue& r) {
    if (!HasTime(a, 0) || !HasTime(a, 1)) return false;
    r.SetNumber(std::trunc(SecondsOf(a.Date(1)) - SecondsOf(a.Date(0))));
    return true;
  });
  RegisterDwStrict(registry, "istime", 1, 1, "*", 'b', [](const CDwArgs& a, CDwValue& r) {
    EDwValueKind kind = EDwValueKind::Null;
    CDwDateTime ignored;
    r.SetBoolean(a.Kind(0) == EDwValueKind::Time ||
                 (a.Kind(0) == EDwValueKind::String && ParseDwDateTimeText(a.Text(0), kind, ignored) &&
                  kind == EDwValueKind::Time));
    return true;
  });
}

}  // namespace pbrt::expr
