// PowerBuilder's decimal: up to 28 significant digits held exactly, with up
// to 28 of them after the point. Sums of money stay exact (7823.65, never
// 7823.650000000001); a result with more digits than fit is rounded half away
// from zero, and one whose whole part has more than 28 digits is an overflow.
#ifndef VELMORA_PBRT_EXPR_DW_DECIMAL_NUMBER_H_
#define VELMORA_PBRT_EXPR_DW_DECIMAL_NUMBER_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace pbrt::expr {

class CDwDecimalNumber {
 public:
  static constexpr int kMaxDigits = 28;

  CDwDecimalNumber() = default;  // 0

  // [blanks] [+-] digits [. digits] [blanks]: no exponent. Digits beyond the
  // 28th significant one are rounded. False for anything else and on overflow.
  static bool FromText(std::string_view text, CDwDecimalNumber& out);
  // A whole double below 2^63 in magnitude, exactly; false for any other.
  static bool FromWholeDouble(double value, CDwDecimalNumber& out);
  static CDwDecimalNumber FromLong(long long value);

  // Plain text with every digit of the scale ("7.50", "-0.001", "12").
  std::string Text() const;
  // The same without trailing zeros after the point ("7.5").
  std::string ShortText() const;
  // The double nearest to the exact value.
  double ToDouble() const;

  bool IsZero() const;
  bool IsNegative() const { return Negative && !IsZero(); }
  int Scale() const { return Places; }

  CDwDecimalNumber Negated() const;
  CDwDecimalNumber Absolute() const;

  // False on overflow (and, for Divide, for a zero divisor).
  static bool Add(const CDwDecimalNumber& a, const CDwDecimalNumber& b, CDwDecimalNumber& out);
  static bool Subtract(const CDwDecimalNumber& a, const CDwDecimalNumber& b, CDwDecimalNumber& out);
  static bool Multiply(const CDwDecimalNumber& a, const CDwDecimalNumber& b, CDwDecimalNumber& out);
  static bool Divide(const CDwDecimalNumber& a, const CDwDecimalNumber& b, CDwDecimalNumber& out);
  // The remainder of a / b with the sign of a; false for a zero divisor.
  static bool Remainder(const CDwDecimalNumber& a, const CDwDecimalNumber& b, CDwDecimalNumber& out);

  // To `places` digits after the point (negative: to tens, hundreds, ...),
  // halves away from zero; truncating drops the digits instead. False on
  // overflow.
  bool Round(int places, bool truncate, CDwDecimalNumber& out) const;

  // -1, 0 or 1; 1.50 equals 1.5.
  static int Compare(const CDwDecimalNumber& a, const CDwDecimalNumber& b);

 private:
  friend struct CDwDecimalAccess;
  // The coefficient in base 10^9, least significant limb first: below 10^28.
  std::uint32_t Limbs[4] = {0, 0, 0, 0};
  std::uint8_t Places = 0;
  bool Negative = false;
};

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_DECIMAL_NUMBER_H_
