// The runtime's decimal: 28 significant digits exactly, halves rounded away
// from zero, overflow refused rather than rounded into a wrong whole part.
#include <gtest/gtest.h>

#include <string>

#include "expr/dw_decimal_number.h"

namespace {

using pbrt::expr::CDwDecimalNumber;

// Parses text the case relies on being valid; a failed parse is recorded as a test failure, but
// the value is still returned so the case runs on.
CDwDecimalNumber Dec(const char* text) {
  CDwDecimalNumber value;
  EXPECT_TRUE(CDwDecimalNumber::FromText(text, value)) << text;
  return value;
}

// Exact is what Text() must write back after parsing Text; nullptr means FromText must refuse it.
struct CTextCase {
  const char* Text;
  const char* Exact;  // nullptr: refused
};

void PrintTo(const CTextCase& c, std::ostream* os) { *os << "\"" << c.Text << "\""; }

class DwDecimalTextTest : public testing::TestWithParam<CTextCase> {};

TEST_P(DwDecimalTextTest, ReadsAndWrites) {
  CDwDecimalNumber value;
  bool ok = CDwDecimalNumber::FromText(GetParam().Text, value);
  // ASSERT ends the case when acceptance differs, so Text() is only read from a value that parsed.
  ASSERT_EQ(ok, GetParam().Exact != nullptr);
  if (ok) {
    EXPECT_EQ(value.Text(), GetParam().Exact);
  }
}

// Text keeps trailing zeros after the point ("-0.050"), drops the sign of zero, trims spaces and
// fills a bare point. "1.23456789012345678901234567895" has 30 significant digits: 28 are kept,
// and the dropped "95" rounds ...678 up to ...679. A 29-digit whole number is refused rather than
// rounded, and exponent forms are refused.
INSTANTIATE_TEST_SUITE_P(Forms, DwDecimalTextTest,
                         testing::Values(CTextCase{"7823.65", "7823.65"}, CTextCase{" -0.050 ", "-0.050"},
                                         CTextCase{"+12", "12"}, CTextCase{".5", "0.5"}, CTextCase{"5.", "5"},
                                         CTextCase{"-0", "0"},
                                         CTextCase{"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
                                         // Beyond 28 significant digits the rest is rounded off.
                                         CTextCase{"1.23456789012345678901234567895", "1.234567890123456789012345679"},
                                         CTextCase{"0.00000000000000000000000000005", "0.0000000000000000000000000001"},
                                         CTextCase{"9999999999999999999999999999", "9999999999999999999999999999"},
                                         CTextCase{"99999999999999999999999999999", nullptr}, CTextCase{"1e5", nullptr},
                                         CTextCase{"", nullptr}, CTextCase{"-", nullptr}, CTextCase{"1.2.3", nullptr},
                                         CTextCase{"12x", nullptr}));

struct COperationCase {
  char Op;  // + - * / % (remainder) c (compare)
  const char* A;
  const char* B;
  const char* Result;  // nullptr: refused
};

void PrintTo(const COperationCase& c, std::ostream* os) { *os << c.A << " " << c.Op << " " << c.B; }

class DwDecimalOperationTest : public testing::TestWithParam<COperationCase> {};

// Each arithmetic case writes into out and checks Text(). 'c' expects Compare's result, -1, 0 or
// 1, as text, and returns before the ok check because Compare reports no failure.
TEST_P(DwDecimalOperationTest, IsExact) {
  const COperationCase& c = GetParam();
  CDwDecimalNumber a = Dec(c.A), b = Dec(c.B), out;
  bool ok = false;
  switch (c.Op) {
    case '+':
      ok = CDwDecimalNumber::Add(a, b, out);
      break;
    case '-':
      ok = CDwDecimalNumber::Subtract(a, b, out);
      break;
    case '*':
      ok = CDwDecimalNumber::Multiply(a, b, out);
      break;
    case '/':
      ok = CDwDecimalNumber::Divide(a, b, out);
      break;
    case '%':
      ok = CDwDecimalNumber::Remainder(a, b, out);
      break;
    default:
      EXPECT_EQ(std::to_string(CDwDecimalNumber::Compare(a, b)), c.Result);
      return;
  }
  ASSERT_EQ(ok, c.Result != nullptr);
  if (ok) {
    EXPECT_EQ(out.Text(), c.Result);
  }
}

// Scale is kept: "1" - "1.00" gives "0.00", and "1.10" * 3 gives "3.30". The square of
// 1234567890.12345 needs 29 digits (19 whole, 10 fractional), so it is rounded to 9 places. 20.0 /
// 3 keeps 28 digits with the last rounded up. A remainder takes the dividend's sign (-7 % 3 = -1).
// Adding 0.4 to the largest 28-digit whole number rounds the fraction away instead of refusing.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, DwDecimalOperationTest,
    testing::Values(COperationCase{'+', "0.1", "0.2", "0.3"}, COperationCase{'+', "7800.15", "23.50", "7823.65"},
                    COperationCase{'+', "-1.5", "1.25", "-0.25"}, COperationCase{'-', "1", "1.00", "0.00"},
                    COperationCase{'-', "-2.5", "-2.5", "0.0"}, COperationCase{'*', "1.10", "3", "3.30"},
                    COperationCase{'*', "-0.5", "0.5", "-0.25"},
                    COperationCase{'*', "1234567890.12345", "1234567890.12345", "1524157875323866912.056239903"},
                    COperationCase{'/', "1", "4", "0.25"},
                    COperationCase{'/', "20.0", "3", "6.666666666666666666666666667"},
                    COperationCase{'/', "-2", "3", "-0.6666666666666666666666666667"},
                    COperationCase{'/', "7823.65", "0.05", "156473"}, COperationCase{'/', "1", "0", nullptr},
                    COperationCase{'/', "0", "7", "0"}, COperationCase{'%', "25.5", "4", "1.5"},
                    COperationCase{'%', "25", "4.5", "2.5"}, COperationCase{'%', "-7", "3", "-1"},
                    COperationCase{'%', "1", "0", nullptr},
                    // The whole part never rounds: past 28 digits is an overflow.
                    COperationCase{'*', "9999999999999999999999999999", "10", nullptr},
                    COperationCase{'+', "9999999999999999999999999999", "1", nullptr},
                    COperationCase{'+', "9999999999999999999999999999", "0.4", "9999999999999999999999999999"},
                    COperationCase{'c', "1.50", "1.5", "0"}, COperationCase{'c', "-0.01", "0", "-1"},
                    COperationCase{'c', "2", "10", "-1"}, COperationCase{'c', "-2", "-10", "1"}));

struct CRoundCase {
  const char* Value;
  int Places;
  const char* Rounded;
  const char* Truncated;
};

void PrintTo(const CRoundCase& c, std::ostream* os) { *os << c.Value << " to " << c.Places; }

class DwDecimalRoundTest : public testing::TestWithParam<CRoundCase> {};

// With the flag false, halves round away from zero; with it true the cases expect truncation
// toward zero ("-2.345" gives "-2.34"). ShortText drops trailing zeros, so 1.005 truncated to 2
// places is "1" and 9.995 rounded is "10". Negative places round to tens or hundreds: 1250 at -2
// gives 1300. A count past every digit gives "0".
TEST_P(DwDecimalRoundTest, HalvesAwayFromZero) {
  const CRoundCase& c = GetParam();
  CDwDecimalNumber rounded, truncated;
  ASSERT_TRUE(Dec(c.Value).Round(c.Places, false, rounded));
  ASSERT_TRUE(Dec(c.Value).Round(c.Places, true, truncated));
  EXPECT_EQ(rounded.ShortText(), c.Rounded);
  EXPECT_EQ(truncated.ShortText(), c.Truncated);
}

INSTANTIATE_TEST_SUITE_P(Places, DwDecimalRoundTest,
                         testing::Values(CRoundCase{"2.345", 2, "2.35", "2.34"},
                                         CRoundCase{"-2.345", 2, "-2.35", "-2.34"}, CRoundCase{"1.005", 2, "1.01", "1"},
                                         CRoundCase{"2.5", 0, "3", "2"}, CRoundCase{"0.4999", 0, "0", "0"},
                                         CRoundCase{"1250", -2, "1300", "1200"}, CRoundCase{"-0.004", 2, "0", "0"},
                                         CRoundCase{"9.995", 2, "10", "9.99"}, CRoundCase{"7.5", 5, "7.5", "7.5"},
                                         CRoundCase{"123.45", -5, "0", "0"}));

// What the library reads is the double nearest the exact value.
TEST(DwDecimalNumberTest, DoubleIsTheNearestOne) {
  // The exact decimal sum must convert to the same double as the literal 7823.65. The 28 nines
  // become -1e28, the nearest double.
  CDwDecimalNumber sum;
  ASSERT_TRUE(CDwDecimalNumber::Add(Dec("7800.15"), Dec("23.5"), sum));
  EXPECT_EQ(sum.ToDouble(), 7823.65);
  EXPECT_EQ(Dec("0.1").ToDouble(), 0.1);
  EXPECT_EQ(Dec("-9999999999999999999999999999").ToDouble(), -1e28);
  CDwDecimalNumber whole;
  // FromWholeDouble accepts -2^32, but refuses 0.5 because it has a fraction and 1e300 because it
  // needs far more than 28 digits.
  ASSERT_TRUE(CDwDecimalNumber::FromWholeDouble(-4294967296.0, whole));
  EXPECT_EQ(whole.Text(), "-4294967296");
  EXPECT_FALSE(CDwDecimalNumber::FromWholeDouble(0.5, whole));
  EXPECT_FALSE(CDwDecimalNumber::FromWholeDouble(1e300, whole));
  EXPECT_EQ(CDwDecimalNumber::FromLong(-9000000000000000000LL).Text(), "-9000000000000000000");
}

}  // namespace
