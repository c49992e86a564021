// Number display masks. The first table is PowerBuilder's own documented
// example (values 5, -5 and .5 under a set of masks); the others cover the
// rules around it with values worked out by hand.
#include "format/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pbrt::format {
namespace {

struct NumberCase {
  const char* Mask;
  double Value;
  const char* Expected;
};

// Lets gtest print a failing case as mask, value and expected text rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const NumberCase& c) {
  return os << "mask [" << c.Mask << "] value " << c.Value << " -> [" << c.Expected << "]";
}

class NumberMaskTest : public ::testing::TestWithParam<NumberCase> {};

// All table rows use the US locale: '.' for decimals, ',' for thousands and '$' for currency.
TEST_P(NumberMaskTest, FormatsAsExpected) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(FormatNumber(c.Value, c.Mask, CFormatLocale::UnitedStates()), c.Expected);
}

// The documentation's table of 5, -5 and .5, one mask a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Documented, NumberMaskTest, ::testing::Values(
    NumberCase{"[General]", 5, "5"}, NumberCase{"[General]", -5, "-5"}, NumberCase{"[General]", .5, "0.5"},
    NumberCase{"0", 5, "5"}, NumberCase{"0", -5, "-5"}, NumberCase{"0", .5, "1"},
    NumberCase{"0.00", 5, "5.00"}, NumberCase{"0.00", -5, "-5.00"}, NumberCase{"0.00", .5, "0.50"},
    NumberCase{"#,##0", 5, "5"}, NumberCase{"#,##0", -5, "-5"}, NumberCase{"#,##0", .5, "1"},
    NumberCase{"#,##0.00", 5, "5.00"}, NumberCase{"#,##0.00", -5, "-5.00"}, NumberCase{"#,##0.00", .5, "0.50"},
    NumberCase{"$#,##0;($#,##0)", 5, "$5"}, NumberCase{"$#,##0;($#,##0)", -5, "($5)"}, NumberCase{"$#,##0;($#,##0)", .5, "$1"},
    NumberCase{"$#,##0;-$#,##0", 5, "$5"}, NumberCase{"$#,##0;-$#,##0", -5, "-$5"}, NumberCase{"$#,##0;-$#,##0", .5, "$1"},
    NumberCase{"$#,##0;[RED]($#,##0)", 5, "$5"}, NumberCase{"$#,##0;[RED]($#,##0)", -5, "($5)"}, NumberCase{"$#,##0;[RED]($#,##0)", .5, "$1"},
    NumberCase{"$#,##0.00;($#,##0.00)", 5, "$5.00"}, NumberCase{"$#,##0.00;($#,##0.00)", -5, "($5.00)"}, NumberCase{"$#,##0.00;($#,##0.00)", .5, "$0.50"},
    NumberCase{"$#,##0.00;[RED]($#,##0.00)", 5, "$5.00"}, NumberCase{"$#,##0.00;[RED]($#,##0.00)", -5, "($5.00)"}, NumberCase{"$#,##0.00;[RED]($#,##0.00)", .5, "$0.50"},
    NumberCase{"0%", 5, "500%"}, NumberCase{"0%", -5, "-500%"}, NumberCase{"0%", .5, "50%"},
    NumberCase{"0.00%", 5, "500.00%"}, NumberCase{"0.00%", -5, "-500.00%"}, NumberCase{"0.00%", .5, "50.00%"},
    NumberCase{"0.00E+00", 5, "5.00E+00"}, NumberCase{"0.00E+00", -5, "-5.00E+00"}, NumberCase{"0.00E+00", .5, "5.00E-01"},
    // "If the mask is ###.##, only the period displays" for 0; ### shows blank.
    NumberCase{"###.##", 0, "."}, NumberCase{"###", 0, ""}, NumberCase{"##0.00", 0, "0.00"}));
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rounding, NumberMaskTest,
                         ::testing::Values(NumberCase{"0", 2.5, "3"}, NumberCase{"0", -2.5, "-3"},
                                           NumberCase{"0", 3.5, "4"}, NumberCase{"0.00", 2.675, "2.68"},
                                           NumberCase{"0.00", 1.005, "1.01"}, NumberCase{"0.00", 0.125, "0.13"},
                                           NumberCase{"0.00", -0.125, "-0.13"}, NumberCase{"0.00", 0.0049, "0.00"},
                                           NumberCase{"0", -0.4, "0"},  // nothing but zeros shown: no sign
                                           NumberCase{"#,##0.00", 999.995, "1,000.00"}, NumberCase{"0.0#", 1.2, "1.2"},
                                           NumberCase{"0.0#", 1.237, "1.24"}, NumberCase{"0.0#", 1, "1.0"},
                                           NumberCase{"#.##", 0.5, ".5"}, NumberCase{".00", 5.5, "5.50"},
                                           NumberCase{"0", 12345, "12345"}, NumberCase{"00000", 42, "00042"},
                                           NumberCase{"0", 1e20, "100000000000000000000"}));

// A comma among the digit placeholders turns on grouping by threes wherever it stands, so "#,0"
// gives 1,234. "000-00-0000" has no comma: its nine zeros take 123456789 and the hyphens stay as
// literals between them.
INSTANTIATE_TEST_SUITE_P(Grouping, NumberMaskTest,
                         ::testing::Values(NumberCase{"#,##0", 100, "100"}, NumberCase{"#,##0", 1000, "1,000"},
                                           NumberCase{"#,##0", -1234567, "-1,234,567"},
                                           NumberCase{"#,##0.00", 1234567.891, "1,234,567.89"},
                                           NumberCase{"#,0", 1234, "1,234"},
                                           NumberCase{"000-00-0000", 123456789, "123-45-6789"}));

// Sections are positive;negative;zero. Zero picks the third, "zero", and -7 picks the second,
// which shows the magnitude inside the mask's own parentheses. An empty zero section in "0;-0;"
// falls back to the first. -0.4 goes to the negative section even though it rounds to 0.
INSTANTIATE_TEST_SUITE_P(Sections, NumberMaskTest,
                         ::testing::Values(NumberCase{"0;(0);'zero'", 0, "zero"}, NumberCase{"0;(0);'zero'", 7, "7"},
                                           NumberCase{"0;(0);'zero'", -7, "(7)"},
                                           NumberCase{"0.00;;\"nil\"", -3,
                                                      "-3.00"},  // an empty negative section falls back to the first
                                           NumberCase{"0.00;;\"nil\"", 0, "nil"}, NumberCase{"0;-0;", 0, "0"},
                                           NumberCase{"0;(0)", -0.4, "(0)"}));  // the section goes by the value's sign

// E+ always shows the exponent's sign, while E- shows only a minus. The zeros after E set the
// digit count, so 123 under "0.0E-00" gives 1.2E02. Mantissa rounding can carry: 9.999 becomes
// 10.00 and is shown as 1.00E+01. Percent multiplies by 100 before rounding: 0.005 becomes 0.5 and
// shows as 1%, while 0.0005 becomes 0.05 and shows as 0%.
INSTANTIATE_TEST_SUITE_P(ScientificAndPercent, NumberMaskTest,
                         ::testing::Values(NumberCase{"0.00E+00", 12345, "1.23E+04"},
                                           NumberCase{"0.0e-0", 0.000123, "1.2e-4"},
                                           NumberCase{"0.0E-00", 123, "1.2E02"}, NumberCase{"0.00E+00", 0, "0.00E+00"},
                                           NumberCase{"0.00E+00", 9.999, "1.00E+01"},
                                           NumberCase{"0.00E+000", 1e-100, "1.00E-100"},
                                           NumberCase{"0.0%", 0.125, "12.5%"}, NumberCase{"0%", 0.0005, "0%"},
                                           NumberCase{"0%", 0.005, "1%"}));

// Quotes and a backslash make literals, and a ';' inside quotes does not split sections. Colour
// tags, named or numeric, add no text. Unquoted letters such as " units" stay as text. A mask
// holding only a literal shows that literal with no digits. [General] switches 1e20 to exponent
// form, and [Currency] puts negatives in parentheses in the US locale.
INSTANTIATE_TEST_SUITE_P(
    LiteralsAndKeywords, NumberMaskTest,
    ::testing::Values(NumberCase{"'Total: '0", 12, "Total: 12"}, NumberCase{"\"Total: \"0", 12, "Total: 12"},
                      NumberCase{"0\\%", 5, "5%"}, NumberCase{"0 \\# 0", 42, "4 # 2"}, NumberCase{"0' kg'", 3, "3 kg"},
                      NumberCase{"'#0;'0", 5, "#0;5"}, NumberCase{"[BLUE]0.0", 1, "1.0"},
                      NumberCase{"[255]0.0", 1, "1.0"}, NumberCase{"(0)", 5, "(5)"},
                      NumberCase{"0 units", 3, "3 units"}, NumberCase{"", 1234.5, "1234.5"},
                      NumberCase{"General", 1.5, "1.5"}, NumberCase{"general", -2, "-2"},
                      NumberCase{"[General]", 1e20, "1e+20"}, NumberCase{"[General]", 0.1 + 0.2, "0.3"},
                      NumberCase{"[Currency]", 1234.5, "$1,234.50"}, NumberCase{"[Currency]", -5, "($5.00)"},
                      NumberCase{"[currency]", 0, "$0.00"}, NumberCase{"'unused'", 5, "unused"}));

// Masks the library has already turned into spreadsheet form, and stray
// text: every one compiles and formats without failing.
INSTANTIATE_TEST_SUITE_P(SpreadsheetForm, NumberMaskTest,
                         ::testing::Values(NumberCase{"0.00;\"(\"0.00\")\"", -2, "(2.00)"},
                                           NumberCase{"#,##0.00\" USD\"", 1, "1.00 USD"}, NumberCase{"[", 1, "["},
                                           NumberCase{"\"unclosed", 1, "unclosed"}, NumberCase{"0\\", 1, "1"},
                                           NumberCase{"0;1;2;3;4;5", 0, "2"}));

// A null takes the fourth section only when the mask has four; three sections, one section or an
// empty mask give the empty text.
TEST(NumberMask, NullUsesTheFourthSectionOrNothing) {
  const CFormatLocale us = CFormatLocale::UnitedStates();
  EXPECT_EQ(FormatNullNumber("0;-0;0;'N/A'", us), "N/A");
  EXPECT_EQ(FormatNullNumber("0;-0;0", us), "");
  EXPECT_EQ(FormatNullNumber("0.00", us), "");
  EXPECT_EQ(FormatNullNumber("", us), "");
}

// The mask's ',' and '.' stand for the locale's symbols, so 1234567.5 gives "1.234.567,50". A '$'
// in a picture mask is replaced by the currency symbol where it stands ("EUR2"), while [Currency]
// places the symbol by the locale's positive and negative orders.
TEST(NumberMask, UsesTheLocaleSymbols) {
  CFormatLocale german;
  german.DecimalSymbol = ",";
  german.ThousandsSymbol = ".";
  german.CurrencySymbol = "EUR";
  german.CurrencyPositiveOrder = 3;  // "1 $"
  german.CurrencyNegativeOrder = 8;  // "-1 $"
  EXPECT_EQ(FormatNumber(1234567.5, "#,##0.00", german), "1.234.567,50");
  EXPECT_EQ(FormatNumber(2, "$0", german), "EUR2");
  EXPECT_EQ(FormatNumber(0.25, "[General]", german), "0,25");
  EXPECT_EQ(FormatNumber(1234.5, "[Currency]", german), "1.234,50 EUR");
  EXPECT_EQ(FormatNumber(-1234.5, "[Currency]", german), "-1.234,50 EUR");
  // Quoted '.' and ',' are text, not symbols.
  EXPECT_EQ(FormatNumber(1, "0'.,'", german), "1.,");
}

// NaN and infinity both format to the empty text, even under [General].
TEST(NumberMask, NotANumberShowsNothing) {
  EXPECT_EQ(FormatNumber(std::nan(""), "0.00", CFormatLocale::UnitedStates()), "");
  EXPECT_EQ(FormatNumber(HUGE_VAL, "[General]", CFormatLocale::UnitedStates()), "");
}

// A compiled number mask formats 1 as "1.00" and returns true. A short array that is not a
// compiled number mask returns false, and out is emptied rather than left at its earlier "x".
TEST(NumberMask, CompiledBytesAreRefusedForAnotherKind) {
  std::string out = "x";
  const std::string compiled = CompileNumberMask("0.00");
  EXPECT_TRUE(FormatNumberWithCompiledMask(compiled.data(), 1, false, CFormatLocale::UnitedStates(), out));
  EXPECT_EQ(out, "1.00");
  const char notAMask[8] = {'P', 'D', 5, 0, 0};
  EXPECT_FALSE(FormatNumberWithCompiledMask(notAMask, 1, false, CFormatLocale::UnitedStates(), out));
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace pbrt::format
