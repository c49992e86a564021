/*
 * Checks FormatDwNumber and ParseDwNumberText with tables of cases. FormatDwNumber writes a double
 * as plain decimal text without an exponent. ParseDwNumberText accepts a text only when the whole
 * of it, blanks aside, reads as a number.
 */
#include "expr/dw_number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>

namespace {

struct FormatCase {
  double Value;
  const char* Expected;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << std::setprecision(17) << c.Value; }

class FormatDwNumberTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatDwNumberTest, WritesPlainDecimalText) {
  EXPECT_EQ(pbrt::expr::FormatDwNumber(GetParam().Value), GetParam().Expected);
}

// Negative zero writes as "0" and large whole values are written in full. Values keep 15
// significant digits: 123456789012345678 gives 123456789012346000, 1/3 gives 0.333333333333333,
// and 0.1 + 0.2 gives 0.3. Tiny values get leading zeros, and infinity or NaN give empty text.
const FormatCase kFormats[] = {
    {0, "0"},
    {-0.0, "0"},
    {1, "1"},
    {-30, "-30"},
    {120, "120"},
    {4294967295.0, "4294967295"},
    {3221225472.0, "3221225472"},
    {-2147483648.0, "-2147483648"},
    {4294967296.0, "4294967296"},
    {1e15, "1000000000000000"},
    {9007199254740991.0, "9007199254740991"},
    {1e20, "100000000000000000000"},
    {123456789012345678.0, "123456789012346000"},
    {0.5, "0.5"},
    {-0.25, "-0.25"},
    {12.5, "12.5"},
    {0.1 + 0.2, "0.3"},
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {1e-7, "0.0000001"},
    {-1.5e-10, "-0.00000000015"},
    {123.456, "123.456"},
    {1234567.125, "1234567.125"},
    {std::numeric_limits<double>::infinity(), ""},
    {std::nan(""), ""},
};
INSTANTIATE_TEST_SUITE_P(Values, FormatDwNumberTest, testing::ValuesIn(kFormats));

// Value is compared only when Ok is true.
struct ParseCase {
  const char* Text;
  bool Ok;
  double Value;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << "text [" << c.Text << "]"; }

class ParseDwNumberTextTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDwNumberTextTest, ReadsWholeTextsOnly) {
  // The sentinel is compared only after a successful parse, so what a refused text leaves in value
  // is not checked.
  double value = -999;
  EXPECT_EQ(pbrt::expr::ParseDwNumberText(GetParam().Text, value), GetParam().Ok);
  if (GetParam().Ok) {
    EXPECT_EQ(value, GetParam().Value);
  }
}

// Accepted forms include surrounding blanks, a sign, a bare leading or trailing point and
// exponents. Refused are empty or blank text, a lone or doubled sign, trailing letters, a decimal
// comma, inf, nan and hex.
const ParseCase kParses[] = {
    {"0", true, 0},      {"4294967295", true, 4294967295.0},
    {"-30", true, -30},  {"+7", true, 7},
    {" 12 ", true, 12},  {"0.000000", true, 0},
    {".5", true, 0.5},   {"12.", true, 12},
    {"1e3", true, 1000}, {"2.5E-1", true, 0.25},
    {"", false, 0},      {" ", false, 0},
    {"-", false, 0},     {"abc", false, 0},
    {"12abc", false, 0}, {"1,5", false, 0},
    {"inf", false, 0},   {"nan", false, 0},
    {"0x10", false, 0},  {"--1", false, 0},
};
INSTANTIATE_TEST_SUITE_P(Texts, ParseDwNumberTextTest, testing::ValuesIn(kParses));

}  // namespace
