// A running sum of numbers, kept as a double and, while every value fits a
// decimal (DwAsDecimal), exactly as well: a sum of decimals (whole numbers
// among them) is a decimal, one with any double that has a fraction a double.
#ifndef VELMORA_PBRT_EXPR_DW_EXACT_SUM_H_
#define VELMORA_PBRT_EXPR_DW_EXACT_SUM_H_

#include <cmath>

#include "expr/dw_value.h"

namespace pbrt::expr {

class CDwExactSum {
 public:
  // v is a number.
  void Add(const CDwValue& v) {
    Approximate += v.AsNumber();
    CDwDecimalNumber x;
    SawDecimal |= v.IsDecimal();
    Exact = Exact && DwAsDecimal(v, x) && CDwDecimalNumber::Add(Total, x, Total);
  }
  bool IsDecimal() const { return Exact && SawDecimal; }
  const CDwDecimalNumber& Decimal() const { return Total; }
  double Number() const { return Approximate; }

  // The sum over divisor (1 for the sum itself, the count for an average);
  // false when it is no finite number.
  bool Result(long divisor, CDwValue& out) const {
    CDwDecimalNumber quotient;
    if (IsDecimal() && CDwDecimalNumber::Divide(Total, CDwDecimalNumber::FromLong(divisor), quotient)) {
      out.SetDecimal(divisor == 1 ? Total : quotient);
      return true;
    }
    double value = Approximate / static_cast<double>(divisor);
    out.SetNumber(value);
    return std::isfinite(value);
  }

 private:
  double Approximate = 0;
  CDwDecimalNumber Total;
  bool Exact = true;
  bool SawDecimal = false;
};

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_EXACT_SUM_H_
