// Abs, Round, Truncate, Mod, Sign, Sqrt, Int, Ceiling, RGB; and the tests of
// value kinds IsNull, IsNumber, IsDate. Max and Min of two numbers share
// their names with the aggregates (dw_aggregate_functions.h).
//
// Round and Truncate work on the number's decimal digits: a decimal's own,
// a double's 15 significant ones as it is written, so that Round(1.005, 2) is
// 1.01 as in PowerBuilder's decimal arithmetic; halves round away from zero.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "expr/dw_date_text.h"
#include "expr/dw_function_support.h"
#include "expr/dw_number_text.h"
#include "expr/dw_scalar_functions.h"

namespace pbrt::expr {

namespace {

bool DecimalRound(double x, long long places, bool truncate, double& out) {
  if (places < -18 || places > 18) return false;
  if (x == 0) {
    out = 0;
    return true;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(x));  // d.dddddddddddddde+XX
  char digits[16];
  digits[0] = buffer[0];
  for (int i = 0; i < 14; ++i) digits[i + 1] = buffer[i + 2];
  long long exponent = std::atoi(buffer + 17);
  long long keep = exponent + 1 + places;  // significant digits kept
  if (keep >= 15) {
    out = x;
    return true;
  }
  long long kept = 0;
  for (long long i = 0; i < keep; ++i) kept = kept * 10 + (digits[i] - '0');
  if (!truncate && keep >= 0 && digits[keep] >= '5') ++kept;
  if (keep < 0) kept = 0;
  std::snprintf(buffer, sizeof buffer, "%llde%lld", kept, -places);
  double value = std::strtod(buffer, nullptr);
  out = x < 0 && value != 0 ? -value : value;
  return std::isfinite(out);
}

using FUnary = double (*)(double);

FDwStrictBody Unary(FUnary f) {
  return [f](const CDwArgs& a, CDwValue& r) {
    r.SetNumber(f(a.Number(0)));
    return true;
  };
}

// A decimal is rounded exactly, to any of its 28 places.
FDwStrictBody Rounding(bool truncate) {
  return [truncate](const CDwArgs& a, CDwValue& r) {
    long long places = 0;
    if (!DwWholeNumber(a.Number(1), places)) return false;
    if (a[0].IsDecimal()) {
      CDwDecimalNumber exact;
      int limit = CDwDecimalNumber::kMaxDigits;
      if (places < -limit || places > limit || !a[0].AsDecimal().Round(static_cast<int>(places), truncate, exact)) {
        return false;
      }
      r.SetDecimal(exact);
      return true;
    }
    double out = 0;
    if (!DecimalRound(a.Number(0), places, truncate, out)) return false;
    r.SetNumber(out);
    return true;
  };
}

}  // namespace

void RegisterDwNumberFunctions(CDwFunctionRegistry& registry) {
  RegisterDwStrict(registry, "abs", 1, 1, "n", 'n', [](const CDwArgs& a, CDwValue& r) {
    if (a[0].IsDecimal()) {
      r.SetDecimal(a[0].AsDecimal().Absolute());
    } else {
      r.SetNumber(std::fabs(a.Number(0)));
    }
    return true;
  });
  RegisterDwStrict(registry, "int", 1, 1, "n", 'n', Unary([](double v) { return std::floor(v); }));
  RegisterDwStrict(registry, "ceiling", 1, 1, "n", 'n', Unary([](double v) { return std::ceil(v); }));
  RegisterDwStrict(registry, "sign", 1, 1, "n", 'n',
                   Unary([](double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }));
  RegisterDwStrict(registry, "sqrt", 1, 1, "n", 'n', [](const CDwArgs& a, CDwValue& r) {
    if (a.Number(0) < 0) return false;
    r.SetNumber(std::sqrt(a.Number(0)));
    return true;
  });
  RegisterDwStrict(registry, "round", 2, 2, "n", 'n', Rounding(false));
  RegisterDwStrict(registry, "truncate", 2, 2, "n", 'n', Rounding(true));
  // The remainder has the sign of the dividend: Mod(-7, 3) is -1. With a
  // zero divisor nothing is taken away: Mod(x, 0) is x.
  RegisterDwStrict(registry, "mod", 2, 2, "n", 'n', [](const CDwArgs& a, CDwValue& r) {
    CDwDecimalNumber x, y, rest;
    if (DwDecimalOperands(a[0], a[1], x, y)) {
      if (y.IsZero()) {
        r.SetDecimal(x);
      } else if (CDwDecimalNumber::Remainder(x, y, rest)) {
        r.SetDecimal(rest);
      } else {
        return false;
      }
      return true;
    }
    r.SetNumber(a.Number(1) == 0 ? a.Number(0) : std::fmod(a.Number(0), a.Number(1)));
    return true;
  });
  // RGB(red, green, blue): each a whole number 0..255, else null.
  RegisterDwStrict(registry, "rgb", 3, 3, "n", 'n', [](const CDwArgs& a, CDwValue& r) {
    double value = 0;
    for (int i = 2; i >= 0; --i) {
      double c = a.Number(i);
      if (c < 0 || c > 255 || c != std::trunc(c)) {
        r.SetNull();
        return true;
      }
      value = value * 256 + c;
    }
    r.SetNumber(value);
    return true;
  });

  // IsNull is true or false, never null; IsNumber and IsDate give null for
  // null, as every function does.
  CDwSignature isNull;
  isNull.MinArgs = isNull.MaxArgs = 1;
  isNull.Result = 'b';
  registry.Register("isnull", isNull, [](CDwCall& call, CDwValue& r) {
    const CDwValue* v = call.Arg(0);
    if (!v) return false;
    r.SetBoolean(v->IsNull());
    return true;
  });
  RegisterDwStrict(registry, "isnumber", 1, 1, "*", 'b', [](const CDwArgs& a, CDwValue& r) {
    double ignored = 0;
    r.SetBoolean(a.Kind(0) == EDwValueKind::Number ||
                 (a.Kind(0) == EDwValueKind::String && ParseDwNumberText(a.Text(0), ignored)));
    return true;
  });
  RegisterDwStrict(registry, "isdate", 1, 1, "*", 'b', [](const CDwArgs& a, CDwValue& r) {
    EDwValueKind kind = EDwValueKind::Null;
    CDwDateTime ignored;
    r.SetBoolean(a.Kind(0) == EDwValueKind::Date || a.Kind(0) == EDwValueKind::DateTime ||
                 (a.Kind(0) == EDwValueKind::String && ReadDwDateText(a.Text(0), kind, ignored)));
    return true;
  });
}

}  // namespace pbrt::expr
