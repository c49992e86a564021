// ACos, ASin, ATan, Cos, Sin, Tan, Exp, Log, LogTen, Pi, Rand and Fact.
// Angles are in radians. A value outside a function's domain (ACos(2),
// Log(0), Fact(-1)) or a result that is not a finite number cannot be
// evaluated. Pi(n) is n times pi; Rand(n) a whole number from 1 to n.
#include <cmath>
#include <random>

#include "expr/dw_function_support.h"
#include "expr/dw_scalar_functions.h"

namespace pbrt::expr {

namespace {

constexpr double kPi = 3.14159265358979323846;

// f of the one number argument; false outside [low, high].
FDwStrictBody Real(double (*f)(double), double low = -HUGE_VAL, double high = HUGE_VAL, bool openLow = false) {
  return [f, low, high, openLow](const CDwArgs& a, CDwValue& r) {
    double x = a.Number(0);
    if (x < low || x > high || (openLow && x == low)) return false;
    double value = f(x);
    if (!std::isfinite(value)) return false;
    r.SetNumber(value);
    return true;
  };
}

}  // namespace

void RegisterDwMathFunctions(CDwFunctionRegistry& registry) {
  RegisterDwStrict(registry, "acos", 1, 1, "n", 'n', Real([](double x) { return std::acos(x); }, -1, 1));
  RegisterDwStrict(registry, "asin", 1, 1, "n", 'n', Real([](double x) { return std::asin(x); }, -1, 1));
  RegisterDwStrict(registry, "atan", 1, 1, "n", 'n', Real([](double x) { return std::atan(x); }));
  RegisterDwStrict(registry, "cos", 1, 1, "n", 'n', Real([](double x) { return std::cos(x); }));
  RegisterDwStrict(registry, "sin", 1, 1, "n", 'n', Real([](double x) { return std::sin(x); }));
  RegisterDwStrict(registry, "tan", 1, 1, "n", 'n', Real([](double x) { return std::tan(x); }));
  RegisterDwStrict(registry, "exp", 1, 1, "n", 'n', Real([](double x) { return std::exp(x); }));
  RegisterDwStrict(registry, "log", 1, 1, "n", 'n', Real([](double x) { return std::log(x); }, 0, HUGE_VAL, true));
  RegisterDwStrict(registry, "logten", 1, 1, "n", 'n', Real([](double x) { return std::log10(x); }, 0, HUGE_VAL, true));
  RegisterDwStrict(registry, "pi", 1, 1, "n", 'n', Real([](double x) { return x * kPi; }));
  RegisterDwStrict(registry, "fact", 1, 1, "n", 'n', [](const CDwArgs& a, CDwValue& r) {
    long long n = 0;
    if (!DwWholeNumber(a.Number(0), n) || n < 0 || n > 170) return false;
    double value = 1;
    for (long long i = 2; i <= n; ++i) value *= static_cast<double>(i);
    r.SetNumber(value);
    return true;
  });
  RegisterDwStrict(registry, "rand", 1, 1, "n", 'n', [](const CDwArgs& a, CDwValue& r) {
    static thread_local std::mt19937 generator{std::random_device{}()};
    long long n = 0;
    if (!DwWholeNumber(a.Number(0), n) || n < 1) return false;
    r.SetNumber(static_cast<double>(std::uniform_int_distribution<long long>(1, n)(generator)));
    return true;
  });
}

}  // namespace pbrt::expr
