#include "expr/dw_decimal_number.h"

#include <cmath>
#include <cstdio>

#include "expr/dw_number_text.h"

namespace pbrt::expr {

namespace {

constexpr std::uint32_t kBase = 1000000000;
constexpr std::uint32_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// A coefficient while it is worked on: room for 72 digits, enough for a
// product of two coefficients or one aligned to the other's scale.
struct CWide {
  static constexpr int kLimbs = 8;
  std::uint32_t L[kLimbs] = {};

  bool IsZero() const {
    for (std::uint32_t limb : L) {
      if (limb != 0) return false;
    }
    return true;
  }

  int Digits() const {
    for (int i = kLimbs - 1; i >= 0; --i) {
      if (L[i] == 0) continue;
      int digits = 1;
      while (digits < 9 && L[i] >= kPow10[digits]) ++digits;
      return i * 9 + digits;
    }
    return 0;
  }

  // False when the product does not fit.
  bool MulSmall(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : L) {
      std::uint64_t v = static_cast<std::uint64_t>(limb) * m + carry;
      limb = static_cast<std::uint32_t>(v % kBase);
      carry = v / kBase;
    }
    return carry == 0;
  }

  bool AddSmall(std::uint32_t a) {
    std::uint64_t carry = a;
    for (std::uint32_t& limb : L) {
      if (carry == 0) break;
      std::uint64_t v = limb + carry;
      limb = static_cast<std::uint32_t>(v % kBase);
      carry = v / kBase;
    }
    return carry == 0;
  }

  // Divides in place; the remainder.
  std::uint32_t DivSmall(std::uint32_t d) {
    std::uint64_t rest = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
      std::uint64_t v = rest * kBase + L[i];
      L[i] = static_cast<std::uint32_t>(v / d);
      rest = v % d;
    }
    return static_cast<std::uint32_t>(rest);
  }

  bool ScaleUp(int power) {
    for (; power > 0; power -= 9) {
      if (!MulSmall(kPow10[power < 9 ? power : 9])) return false;
    }
    return true;
  }

  void ScaleDown(int power) {
    for (; power > 0; power -= 9) DivSmall(kPow10[power < 9 ? power : 9]);
  }

  bool Add(const CWide& b) {
    std::uint32_t carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
      std::uint32_t v = L[i] + b.L[i] + carry;
      carry = v >= kBase ? 1 : 0;
      L[i] = v - carry * kBase;
    }
    return carry == 0;
  }

  // this >= b.
  void Subtract(const CWide& b) {
    std::uint32_t borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
      std::uint32_t need = b.L[i] + borrow;
      borrow = L[i] < need ? 1 : 0;
      L[i] = L[i] + borrow * kBase - need;
    }
  }

  static int Compare(const CWide& a, const CWide& b) {
    for (int i = kLimbs - 1; i >= 0; --i) {
      if (a.L[i] != b.L[i]) return a.L[i] < b.L[i] ? -1 : 1;
    }
    return 0;
  }

  std::string DigitText() const {
    std::string text;
    char buffer[16];
    for (int i = kLimbs - 1; i >= 0; --i) {
      if (text.empty() && L[i] == 0) continue;
      std::snprintf(buffer, sizeof buffer, text.empty() ? "%u" : "%09u", static_cast<unsigned>(L[i]));
      text += buffer;
    }
    return text.empty() ? "0" : text;
  }
};

// Quotient and remainder of whole numbers, a digit at a time: exact, and
// small enough for coefficients of a few dozen digits.
void DivideWide(const CWide& n, const CWide& d, CWide& quotient, CWide& remainder) {
  quotient = CWide{};
  remainder = CWide{};
  for (char digit : n.DigitText()) {
    remainder.MulSmall(10);
    remainder.AddSmall(static_cast<std::uint32_t>(digit - '0'));
    std::uint32_t q = 0;
    while (CWide::Compare(remainder, d) >= 0) {
      remainder.Subtract(d);
      ++q;
    }
    quotient.MulSmall(10);
    quotient.AddSmall(q);
  }
}

}  // namespace

struct CDwDecimalAccess {
  static CWide Wide(const CDwDecimalNumber& d) {
    CWide w;
    for (int i = 0; i < 4; ++i) w.L[i] = d.Limbs[i];
    return w;
  }

  // The value c * 10^-places, rounded (or truncated) to what fits.
  static bool Pack(CWide c, int places, bool negative, bool truncate, CDwDecimalNumber& out) {
    if (places < 0) {
      if (!c.ScaleUp(-places)) return false;
      places = 0;
    }
    int digits = c.Digits();
    int drop = digits - CDwDecimalNumber::kMaxDigits;
    if (places - CDwDecimalNumber::kMaxDigits > drop) drop = places - CDwDecimalNumber::kMaxDigits;
    if (drop > 0) {
      if (drop > places) return false;  // the whole part alone has too many digits
      c.ScaleDown(drop - 1);
      std::uint32_t first = c.DivSmall(10);
      places -= drop;
      if (!truncate && first >= 5) c.AddSmall(1);
      if (c.Digits() > CDwDecimalNumber::kMaxDigits) {
        if (places == 0) return false;
        c.DivSmall(10);
        --places;
      }
    }
    if (c.Digits() > CDwDecimalNumber::kMaxDigits) return false;
    for (int i = 0; i < 4; ++i) out.Limbs[i] = c.L[i];
    out.Places = static_cast<std::uint8_t>(places);
    out.Negative = negative && !c.IsZero();
    return true;
  }

  // Both coefficients at the larger of the two scales.
  static int Align(const CDwDecimalNumber& a, const CDwDecimalNumber& b, CWide& ca, CWide& cb) {
    ca = Wide(a);
    cb = Wide(b);
    int places = a.Places > b.Places ? a.Places : b.Places;
    ca.ScaleUp(places - a.Places);  // at most 56 digits: never overflows
    cb.ScaleUp(places - b.Places);
    return places;
  }

  static bool AddSigned(const CDwDecimalNumber& a, const CDwDecimalNumber& b, bool negateB, CDwDecimalNumber& out) {
    CWide ca, cb;
    int places = Align(a, b, ca, cb);
    bool negA = a.Negative;
    bool negB = b.Negative != negateB;
    if (negA == negB) {
      if (!ca.Add(cb)) return false;
      return Pack(ca, places, negA, false, out);
    }
    if (CWide::Compare(ca, cb) >= 0) {
      ca.Subtract(cb);
      return Pack(ca, places, negA, false, out);
    }
    cb.Subtract(ca);
    return Pack(cb, places, negB, false, out);
  }
};

bool CDwDecimalNumber::FromText(std::string_view text, CDwDecimalNumber& out) {
  std::size_t i = 0;
  auto blank = [&](std::size_t at) { return at < text.size() && (text[at] == ' ' || text[at] == '\t'); };
  while (blank(i)) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  CWide c;
  int places = 0;
  int significant = 0;
  int digits = 0;
  bool point = false;
  // One digit beyond the 28 kept decides the rounding; later ones cannot.
  constexpr int kKept = kMaxDigits + 1;
  for (; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '.' && !point) {
      point = true;
      continue;
    }
    if (ch < '0' || ch > '9') break;
    ++digits;
    if (significant == 0 && ch == '0') {
      if (point) ++places;
      continue;
    }
    if (significant < kKept) {
      c.MulSmall(10);
      c.AddSmall(static_cast<std::uint32_t>(ch - '0'));
      ++significant;
      if (point) ++places;
    } else if (!point) {
      --places;  // a whole digit beyond those kept: a power of ten
    }
  }
  while (blank(i)) ++i;
  if (digits == 0 || i != text.size()) return false;
  return CDwDecimalAccess::Pack(c, places, negative, false, out);
}

bool CDwDecimalNumber::FromWholeDouble(double value, CDwDecimalNumber& out) {
  if (!(std::fabs(value) < 9.2e18) || value != std::trunc(value)) return false;
  auto magnitude = static_cast<std::uint64_t>(std::fabs(value));
  out = CDwDecimalNumber{};
  out.Limbs[0] = static_cast<std::uint32_t>(magnitude % kBase);
  out.Limbs[1] = static_cast<std::uint32_t>(magnitude / kBase % kBase);
  out.Limbs[2] = static_cast<std::uint32_t>(magnitude / kBase / kBase);
  out.Negative = value < 0;
  return true;
}

CDwDecimalNumber CDwDecimalNumber::FromLong(long long value) {
  CDwDecimalNumber out;
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  out.Limbs[0] = static_cast<std::uint32_t>(magnitude % kBase);
  out.Limbs[1] = static_cast<std::uint32_t>(magnitude / kBase % kBase);
  out.Limbs[2] = static_cast<std::uint32_t>(magnitude / kBase / kBase);
  out.Negative = value < 0;
  return out;
}

std::string CDwDecimalNumber::Text() const {
  std::string digits = CDwDecimalAccess::Wide(*this).DigitText();
  if (digits.size() <= Places) digits.insert(0, Places + 1 - digits.size(), '0');
  if (Places > 0) digits.insert(digits.size() - Places, 1, '.');
  if (IsNegative()) digits.insert(0, 1, '-');
  return digits;
}

std::string CDwDecimalNumber::ShortText() const {
  std::string text = Text();
  if (Places == 0) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

double CDwDecimalNumber::ToDouble() const {
  double value = 0;
  ParseDwNumberText(Text(), value);
  return value;
}

bool CDwDecimalNumber::IsZero() const { return Limbs[0] == 0 && Limbs[1] == 0 && Limbs[2] == 0 && Limbs[3] == 0; }

CDwDecimalNumber CDwDecimalNumber::Negated() const {
  CDwDecimalNumber out = *this;
  out.Negative = !Negative && !IsZero();
  return out;
}

CDwDecimalNumber CDwDecimalNumber::Absolute() const {
  CDwDecimalNumber out = *this;
  out.Negative = false;
  return out;
}

bool CDwDecimalNumber::Add(const CDwDecimalNumber& a, const CDwDecimalNumber& b, CDwDecimalNumber& out) {
  return CDwDecimalAccess::AddSigned(a, b, false, out);
}

bool CDwDecimalNumber::Subtract(const CDwDecimalNumber& a, const CDwDecimalNumber& b, CDwDecimalNumber& out) {
  return CDwDecimalAccess::AddSigned(a, b, true, out);
}

bool CDwDecimalNumber::Multiply(const CDwDecimalNumber& a, const CDwDecimalNumber& b, CDwDecimalNumber& out) {
  CWide product;
  for (int i = 0; i < 4; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < 4; ++j) {
      std::uint64_t v = static_cast<std::uint64_t>(a.Limbs[i]) * b.Limbs[j] + product.L[i + j] + carry;
      product.L[i + j] = static_cast<std::uint32_t>(v % kBase);
      carry = v / kBase;
    }
    product.L[i + 4] = static_cast<std::uint32_t>(carry);
  }
  return CDwDecimalAccess::Pack(product, a.Places + b.Places, a.Negative != b.Negative, false, out);
}

bool CDwDecimalNumber::Divide(const CDwDecimalNumber& a, const CDwDecimalNumber& b, CDwDecimalNumber& out) {
  if (b.IsZero()) return false;
  if (a.IsZero()) {
    out = CDwDecimalNumber{};
    return true;
  }
  CWide n = CDwDecimalAccess::Wide(a);
  CWide d = CDwDecimalAccess::Wide(b);
  // Enough digits of the quotient for 28 and the one that rounds them.
  int shift = kMaxDigits + 1 + d.Digits() - n.Digits();
  if (shift < 0) shift = 0;
  n.ScaleUp(shift);
  CWide quotient, remainder;
  DivideWide(n, d, quotient, remainder);
  int places = a.Places + shift - b.Places;
  // 1/4 is 0.25, not 0.25 and 26 zeros.
  while (places > 0 && quotient.L[0] % 10 == 0 && !quotient.IsZero()) {
    quotient.DivSmall(10);
    --places;
  }
  return CDwDecimalAccess::Pack(quotient, places, a.Negative != b.Negative, false, out);
}

bool CDwDecimalNumber::Remainder(const CDwDecimalNumber& a, const CDwDecimalNumber& b, CDwDecimalNumber& out) {
  if (b.IsZero()) return false;
  CWide ca, cb, quotient, remainder;
  int places = CDwDecimalAccess::Align(a, b, ca, cb);
  DivideWide(ca, cb, quotient, remainder);
  return CDwDecimalAccess::Pack(remainder, places, a.Negative, false, out);
}

bool CDwDecimalNumber::Round(int places, bool truncate, CDwDecimalNumber& out) const {
  if (places >= Places) {
    out = *this;
    return true;
  }
  CWide c = CDwDecimalAccess::Wide(*this);
  int drop = Places - places;
  if (drop > 2 * kMaxDigits) {
    out = CDwDecimalNumber{};
    return true;
  }
  c.ScaleDown(drop - 1);
  std::uint32_t first = c.DivSmall(10);
  if (!truncate && first >= 5) c.AddSmall(1);
  return CDwDecimalAccess::Pack(c, places, Negative, true, out);
}

int CDwDecimalNumber::Compare(const CDwDecimalNumber& a, const CDwDecimalNumber& b) {
  bool negA = a.IsNegative();
  bool negB = b.IsNegative();
  if (negA != negB) return negA ? -1 : 1;
  CWide ca, cb;
  CDwDecimalAccess::Align(a, b, ca, cb);
  int order = CWide::Compare(ca, cb);
  return negA ? -order : order;
}

}  // namespace pbrt::expr
