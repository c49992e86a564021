// String, Number, Integer, Long, Real, Dec, Date, Time, DateTime.
//
// A text that does not read as a number converts to 0, one that does not
// read as a time to 00:00:00, as PowerBuilder documents; one that does not
// read as a date (ReadDwDateText) to null. Integer and Long drop the fraction and give 0 for a number
// outside -32768..32767 and -2147483648..4294967295: Long keeps unsigned
// 32-bit values whole, as the documentation's Long("2167899876") and the
// library's ulong colours need.
#include <cmath>

#include "expr/dw_calendar.h"
#include "expr/dw_date_text.h"
#include "expr/dw_function_support.h"
#include "expr/dw_number_text.h"
#include "expr/dw_scalar_functions.h"
#include "expr/dw_value_text.h"

namespace pbrt::expr {

namespace {

// A number or a text read as one (0 when it does not read); false for other
// kinds.
bool NumberOf(const CDwArgs& a, int i, double& out) {
  if (a.Kind(i) == EDwValueKind::Number) {
    out = a.Number(i);
    return true;
  }
  if (a.Kind(i) != EDwValueKind::String) return false;
  if (!ParseDwNumberText(a.Text(i), out)) out = 0;
  return true;
}

FDwStrictBody WholeIn(double low, double high) {
  return [low, high](const CDwArgs& a, CDwValue& r) {
    double v = 0;
    if (!NumberOf(a, 0, v)) return false;
    v = std::trunc(v);
    r.SetNumber(v >= low && v <= high ? v : 0);
    return true;
  };
}

CDwDateTime DefaultDate() {
  CDwDateTime d;
  d.Date.Year = 1900;
  d.Date.Month = 1;
  d.Date.Day = 1;
  return d;
}

// The date of a date, a datetime or a text (unread: false with `unread`
// set, for a null result); false for other kinds.
bool DateOf(const CDwValue& v, CDwDateTime& out, bool& unread) {
  CDwDateTime d;
  unread = false;
  if (v.Kind() == EDwValueKind::Date || v.Kind() == EDwValueKind::DateTime) {
    d = v.AsDateTime();
  } else if (v.Kind() == EDwValueKind::String) {
    EDwValueKind kind;
    if (!ReadDwDateText(v.AsString(), kind, d)) {
      unread = true;
      return false;
    }
  } else {
    return false;
  }
  out = CDwDateTime();
  out.Date.Year = d.Date.Year;
  out.Date.Month = d.Date.Month;
  out.Date.Day = d.Date.Day;
  return true;
}

// The time of a time, a datetime or a text; false for other kinds.
bool TimeOf(const CDwValue& v, CDwDateTime& out) {
  CDwDateTime t;
  if (v.Kind() == EDwValueKind::Time || v.Kind() == EDwValueKind::DateTime) {
    t = v.AsDateTime();
  } else if (v.Kind() == EDwValueKind::String) {
    EDwValueKind kind;
    if (!ParseDwDateTimeText(v.AsString(), kind, t) || kind == EDwValueKind::Date) t = CDwDateTime();
  } else {
    return false;
  }
  out = CDwDateTime();
  out.Time.Hour = t.Time.Hour;
  out.Time.Minute = t.Time.Minute;
  out.Time.Second = t.Time.Second;
  out.Time.Microsecond = t.Time.Microsecond;
  return true;
}

// A text that does not read as a date gives null; other failures cannot be
// evaluated.
bool NullWhen(bool unread, CDwValue& r) {
  if (unread) r.SetNull();
  return unread;
}

bool FieldsFit(const CDwArgs& a, const double* low, const double* high) {
  for (int i = 0; i < a.Count(); ++i) {
    double v = a.Number(i);
    if (v != std::trunc(v) || v < low[i] || v > high[i]) return false;
  }
  return true;
}

bool EvaluateDate(const CDwArgs& a, CDwValue& r) {
  CDwDateTime d = DefaultDate();
  bool unread = false;
  if (a.Count() == 1) {
    if (!DateOf(a[0], d, unread)) return NullWhen(unread, r);
  } else {
    for (int i = 0; i < 3; ++i) {
      if (a.Kind(i) != EDwValueKind::Number) return false;
    }
    static const double kLow[] = {1, 1, 1};
    static const double kHigh[] = {9999, 12, 31};
    if (FieldsFit(a, kLow, kHigh) &&
        DwIsValidDate(static_cast<int>(a.Number(0)), static_cast<int>(a.Number(1)), static_cast<int>(a.Number(2)))) {
      d.Date.Year = static_cast<int>(a.Number(0));
      d.Date.Month = static_cast<int>(a.Number(1));
      d.Date.Day = static_cast<int>(a.Number(2));
    }
  }
  r.SetDateTime(EDwValueKind::Date, d);
  return true;
}

bool EvaluateTime(const CDwArgs& a, CDwValue& r) {
  CDwDateTime t;
  if (a.Count() == 1) {
    if (!TimeOf(a[0], t)) return false;
  } else {
    for (int i = 0; i < a.Count(); ++i) {
      if (a.Kind(i) != EDwValueKind::Number) return false;
    }
    static const double kLow[] = {0, 0, 0, 0};
    static const double kHigh[] = {23, 59, 59, 999999};
    if (FieldsFit(a, kLow, kHigh)) {
      t.Time.Hour = static_cast<int>(a.Number(0));
      t.Time.Minute = static_cast<int>(a.Number(1));
      t.Time.Second = static_cast<int>(a.Number(2));
      t.Time.Microsecond = a.Count() > 3 ? static_cast<int>(a.Number(3)) : 0;
    }
  }
  r.SetDateTime(EDwValueKind::Time, t);
  return true;
}

bool EvaluateDateTime(const CDwArgs& a, CDwValue& r) {
  CDwDateTime d;
  bool unread = false;
  if (!DateOf(a[0], d, unread)) return NullWhen(unread, r);
  if (a.Count() > 1) {
    CDwDateTime t;
    if (!TimeOf(a[1], t)) return false;
    d.Time.Hour = t.Time.Hour;
    d.Time.Minute = t.Time.Minute;
    d.Time.Second = t.Time.Second;
    d.Time.Microsecond = t.Time.Microsecond;
  } else if (a.Kind(0) == EDwValueKind::DateTime) {
    d = a.Date(0);
  } else if (a.Kind(0) == EDwValueKind::String) {
    EDwValueKind kind;
    ReadDwDateText(a.Text(0), kind, d);  // read above: keeps the time a text holds
  }
  r.SetDateTime(EDwValueKind::DateTime, d);
  return true;
}

// The sections of a display mask: parts separated by ';' outside quotes,
// a '\\' escaping the character after it.
int MaskSections(std::string_view mask) {
  int sections = 1;
  char quote = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    char c = mask[i];
    if (c == '\\') {
      ++i;
    } else if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      ++sections;
    }
  }
  return sections;
}

}  // namespace

void RegisterDwConversionFunctions(CDwFunctionRegistry& registry, const CDwFunctionHooks& hooks) {
  auto format = hooks.Format;
  CDwSignature toText;
  toText.MinArgs = 1;
  toText.MaxArgs = 2;
  toText.Params = "*s";
  toText.Result = 's';
  registry.Register("string", toText, [format](CDwCall& call, CDwValue& r) {
    const CDwValue* mask = call.ArgCount() == 2 ? call.Arg(1) : nullptr;
    if (call.ArgCount() == 2 && (!mask || (!mask->IsNull() && mask->Kind() != EDwValueKind::String))) return false;
    const CDwValue* value = call.Arg(0);
    if (!value) return false;
    std::string text;
    // A null shows the fourth section of a mask that has four; with none it
    // stays null.
    if (value->IsNull() || (mask && mask->IsNull())) {
      if (value->IsNull() && mask && !mask->IsNull() && format && MaskSections(mask->AsString()) >= 4 &&
          format(*value, mask->AsString(), text)) {
        r.SetString(text);
      } else {
        r.SetNull();
      }
      return true;
    }
    if (mask && format) {
      if (!format(*value, mask->AsString(), text)) return false;
      r.SetString(text);
      return true;
    }
    r.SetString(FormatDwDefaultText(*value, format));
    return true;
  });
  auto number = [](const CDwArgs& a, CDwValue& r) {
    double v = 0;
    if (!NumberOf(a, 0, v)) return false;
    r.SetNumber(v);
    return true;
  };
  RegisterDwStrict(registry, "number", 1, 1, "*", 'n', number);
  // Dec keeps a decimal, and reads a text as one, exactly.
  RegisterDwStrict(registry, "dec", 1, 1, "*", 'n', [number](const CDwArgs& a, CDwValue& r) {
    CDwDecimalNumber exact;
    if (a[0].IsDecimal() || (a.Kind(0) == EDwValueKind::String && CDwDecimalNumber::FromText(a.Text(0), exact))) {
      r.SetDecimal(a[0].IsDecimal() ? a[0].AsDecimal() : exact);
      return true;
    }
    return number(a, r);
  });
  RegisterDwStrict(registry, "real", 1, 1, "*", 'n', number);
  RegisterDwStrict(registry, "integer", 1, 1, "*", 'n', WholeIn(-32768, 32767));
  RegisterDwStrict(registry, "long", 1, 1, "*", 'n', WholeIn(-2147483648.0, 4294967295.0));
  // Date(x) of a date, datetime or text; Date(year, month, day).
  RegisterDwStrict(registry, "date", 1, 3, "*n", 'd',
                   [](const CDwArgs& a, CDwValue& r) { return a.Count() == 2 ? false : EvaluateDate(a, r); });
  // Time(x) of a time, datetime or text; Time(hour, minute, second [, microsecond]).
  RegisterDwStrict(registry, "time", 1, 4, "*n", 'd',
                   [](const CDwArgs& a, CDwValue& r) { return a.Count() == 2 ? false : EvaluateTime(a, r); });
  RegisterDwStrict(registry, "datetime", 1, 2, "*", 'd', EvaluateDateTime);
}

}  // namespace pbrt::expr
