// The scalar function library and Case, family by family: expressions with
// their values at each row of a small table (row 3 holds only nulls). Most
// expected values are the examples of PowerBuilder's documentation.
#include "expr/dw_scalar_functions.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "pbrt/expr/function_test_support.h"

namespace {

using pbrt_test::DwFunctionTest;
using pbrt_test::RowCase;

TEST_P(DwFunctionTest, EvaluatesAtEachRow) {
  const RowCase& c = GetParam();
  const char* expected[] = {c.Row1, c.Row2, c.Row3};
  for (long row = 1; row <= 3; ++row) {
    if (expected[row - 1]) {
      EXPECT_EQ(Runner.Evaluate(c.Expression, row), expected[row - 1]) << "row " << row;
    }
  }
}

const RowCase kCase[] = {
    {"Case(status WHEN 1 THEN 'one' WHEN 2 THEN 'two' ELSE 'other')", "'one'", "'two'", "'other'"},
    {"case(status when 1 then 'one')", "'one'", "null", "null"},
    {"Case(qty WHEN IS > 22 THEN 'big' WHEN 1 TO 22 THEN 'small' ELSE 'none')", "'small'", "'big'", "'none'"},
    {"Case(qty WHEN 2, 4, 20 THEN 'listed' ELSE 'no')", "'listed'", "'no'", "'no'"},
    {"Case(qty WHEN 1,3,5,7,9,27 TO 33, IS>24 THEN 'hit' ELSE 'miss')", "'miss'", "'hit'", "'miss'"},
    {"Case(qty WHEN 20 TO 25 THEN 'in' ELSE 'out')", "'in'", "'in'", "'out'"},
    {"Case(qty WHEN IS >= 25 THEN 1 WHEN IS <> 20 THEN 2 WHEN IS <= 20 THEN 3)", "3", "1", "null"},
    {"Case(qty WHEN IS > 10 THEN 'first' WHEN 20 THEN 'second')", "'first'", "'first'"},
    {"Case(code WHEN 'A' THEN RGB(255,0,0) WHEN 'B' THEN RGB(0,255,0) ELSE RGB(0,0,255))", "255", "65280", "16711680"},
    {"Case(qty * 2 WHEN 40 THEN 'forty' ELSE 'else')", "'forty'", "'else'"},
    {"Case(d WHEN 2005-01-31 THEN 'that day' ELSE 'other')", "'that day'", "'other'", "'other'"},
    {"If(Case(status WHEN 1 THEN 'a' ELSE 'b') = 'a', 'yes', 'no')", "'yes'", "'no'"},
    {"Case(status WHEN 1 THEN 'ok' ELSE String(1 / 0))", "'ok'", "!", "!"},  // only the chosen result is evaluated
    {"Case(status WHEN 1 THEN 'one' ELSE 2)", "!"},                          // results of two kinds
    {"Case(status WHEN 1 THEN qty ELSE 'none')", "20", "'none'", "'none'"},  // kinds known only at the row
    {"Case(code WHEN 1 THEN 'x' ELSE 'y')", "!", "!", "'y'"},                // a text against a number
    {"Case(status)", "!"},
    {"Case(status WHEN 1 'x')", "!"},
    {"Case(status WHEN 1 THEN 'x' ELSE)", "!"},
    {"Case(status WHEN IS 1 THEN 'x')", "!"},
    {"Case(status WHEN 1 THEN 'x'", "!"},
    {"Case(status WHEN 1 TO THEN 'x')", "!"},
};
INSTANTIATE_TEST_SUITE_P(Case, DwFunctionTest, testing::ValuesIn(kCase));

const RowCase kConversions[] = {
    {"String(qty)", "'20'", "'25'", "null"},
    {"String(amount)", "'9.625'", "'-9.625'"},
    {"String(name)", "'boston, MASSACHUSETTS'"},
    {"String(d)", "'[[shortdate]|2005-01-31]'", "'[[shortdate]|2004-12-29]'"},  // the user's short date
    {"String(t)", "'19:01:31'", "'00:00:00'"},
    {"String(dt)", "'[[shortdate] hh:mm:ss|2005-01-31 10:30:00]'"},
    {"String(1 = 1)", "'true'"},
    {"String(amount, '#,##0.00')", "'[#,##0.00|9.625]'", "'[#,##0.00|-9.625]'", "null"},
    {"String(d, \"mm/dd/yyyy\")", "'[mm/dd/yyyy|2005-01-31]'"},
    {"String(amount, 'bad')", "!"},
    {"String(amount, code)", "'[A|9.625]'", "'[B|-9.625]'"},
    {"Number('3.5')", "3.5"},
    {"Number('abc')", "0"},
    {"Number(txt_num)", "24", "0", "null"},
    {"Number(qty) + 1", "21"},
    {"Integer('24')", "24"},
    {"Integer('3.7')", "3"},
    {"Integer('-3.7')", "-3"},
    {"Integer('40000')", "0"},
    {"Integer('3ABC')", "0"},
    {"Long(\"2167899876\")", "2167899876"},
    {"Long('4294967295')", "4294967295"},
    {"Long('4294967296')", "0"},
    {"Long('-2147483648')", "-2147483648"},
    {"long(describe(\"datawindow.lastrowonpage\"))", "3"},
    {"Real('1.5')", "1.5"},
    {"Dec('12.34')", "12.34"},
    {"Date('2005-01-31')", "d:2005-01-31"},
    {"Date('2005-01-31 10:00:00')", "d:2005-01-31"},
    {"Date('garbage')", "null"},
    {"Date(dt)", "d:2005-01-31", "d:2004-12-29", "null"},
    {"Date(2005, 2, 28)", "d:2005-02-28"},
    {"Date(2005, 2, 30)", "d:1900-01-01"},
    {"Date(2005, 2)", "!"},
    {"Date(qty)", "!"},
    {"Time('19:01:31')", "t:19:01:31"},
    {"Time(dt)", "t:10:30:00", "t:23:59:59"},
    {"Time(19, 1, 31)", "t:19:01:31"},
    {"Time(19, 1, 31, 500)", "t:19:01:31.000500"},
    {"Time(25, 0, 0)", "t:00:00:00"},
    {"Time('x')", "t:00:00:00"},
    {"DateTime(d, t)", "dt:2005-01-31 19:01:31", "dt:2004-12-29 00:00:00", "null"},
    {"DateTime(Date('2005-01-31'))", "dt:2005-01-31 00:00:00"},
    {"DateTime(dt)", "dt:2005-01-31 10:30:00"},
    {"IsNull(qty)", "false", "false", "true"},
    {"IsNull(name + 'x')", "false", "false", "true"},
    {"IsNumber(\"32.65\")", "true"},
    {"IsNumber(\"A16\")", "false"},
    {"IsNumber('1e3')", "true"},
    {"IsNumber(txt_num)", "true", "false", "null"},
    {"IsDate('2005-01-31')", "true"},
    {"IsDate('2005-02-30')", "false"},
    {"IsDate('Jan')", "false"},
};
INSTANTIATE_TEST_SUITE_P(Conversions, DwFunctionTest, testing::ValuesIn(kConversions));

const RowCase kDates[] = {
    {"Today()", "dt:2026-12-13 14:45:07"},  // the date and the time
    {"Now()", "t:14:45:07"},
    {"Year(Today())", "2026"},
    {"Year(d)", "2005", "2004", "null"},
    {"Month(d)", "1", "12"},
    {"Day(d)", "31", "29"},
    {"Year(dt)", "2005"},
    {"Hour(t)", "19", "0", "null"},
    {"Minute(t)", "1"},
    {"Second(t)", "31"},
    {"Hour(dt)", "10", "23"},
    {"Year(t)", "!"},
    {"Hour(d)", "!"},
    {"DayName(1993-07-04)", "'Sunday'"},
    {"DayNumber(1990-01-31)", "4"},
    {"DayName(d)", "'Monday'", "'Wednesday'", "null"},
    {"DayNumber(2026-12-12)", "7"},
    {"RelativeDate(2005-01-31, 10)", "d:2005-02-10"},
    {"RelativeDate(2005-01-31, -10)", "d:2005-01-21"},
    {"RelativeDate(2000-02-28, 1)", "d:2000-02-29"},
    {"RelativeDate(1900-02-28, 1)", "d:1900-03-01"},
    {"RelativeDate(d, 1)", "d:2005-02-01", "d:2004-12-30", "null"},
    {"RelativeDate(dt, 0)", "d:2005-01-31"},
    {"RelativeDate(9999-12-31, 1)", "!"},
    {"DaysAfter(2005-12-20, 2005-12-24)", "4"},
    {"DaysAfter(2005-12-24, 2005-12-20)", "-4"},
    {"DaysAfter(2005-12-24, 2005-12-24)", "0"},
    {"DaysAfter(2004-12-29, 2005-01-03)", "5"},
    {"DaysAfter(2003-02-16, 2003-04-28)", "71"},
    {"DaysAfter(d, 2005-02-01)", "1", "34", "null"},
    {"d = 2005-01-31", "true", "false", "null"},
    {"t > 12:00:00", "true", "false"},
    {"d < Today()", "true"},
};
INSTANTIATE_TEST_SUITE_P(Dates, DwFunctionTest, testing::ValuesIn(kDates));

const RowCase kTexts[] = {
    {"Len(\"BABE RUTH\")", "9"},
    {"Len('')", "0"},
    {"Len(name)", "21", "13", "null"},
    {"Len(qty)", "!"},  // a number where a text is due, seen only at the row
    {"Left(\"BABE RUTH\", 4)", "'BABE'"},
    {"Left(\"BABE RUTH\", 40)", "'BABE RUTH'"},
    {"Left('abc', 0)", "''"},
    {"Left('abc', -1)", "''"},
    {"Right(\"BABE RUTH\", 2)", "'TH'"},
    {"Right(\"BABE RUTH\", 40)", "'BABE RUTH'"},
    {"Mid(\"BABE RUTH\", 5, 2)", "' R'"},
    {"Mid(\"BABE RUTH\", 40, 5)", "''"},
    {"Mid(\"BABE RUTH\", 5)", "' RUTH'"},
    {"Mid('abc', 0, 2)", "''"},
    {"Mid('abc', 3, 10)", "'c'"},
    {"Pos(\"BABE RUTH\", \"RU\")", "6"},
    {"Pos(\"BABE RUTH\", \"be\")", "0"},
    {"Pos(\"BABE RUTH\", \"B\", 2)", "3"},
    {"Pos('abc', 'c', 10)", "0"},
    {"Pos('abc', '')", "0"},
    {"Upper(\"Babe Ruth\")", "'BABE RUTH'"},
    {"Lower(\"Babe Ruth\")", "'babe ruth'"},
    {"Trim(\"  BABE RUTH  \")", "'BABE RUTH'"},
    {"LeftTrim(\"  BABE RUTH  \")", "'BABE RUTH  '"},
    {"RightTrim(\"  BABE RUTH  \")", "'  BABE RUTH'"},
    {"Trim('   ')", "''"},
    {"Fill(\"-+\", 10)", "'-+-+-+-+-+'"},
    {"Fill('abc', 2)", "'ab'"},
    {"Fill('', 3)", "''"},
    {"Space(3) + 'x'", "'   x'"},
    {"Space(0)", "''"},
    {"Replace(\"BABY RUTH\", 1, 1, \"L\")", "'LABY RUTH'"},
    {"Replace(\"BABY RUTH\", 1, 4, \"BABE\")", "'BABE RUTH'"},
    {"Replace('abc', 10, 2, 'X')", "'abcX'"},
    {"Replace('abc', 2, 0, 'X')", "'aXbc'"},
    {"Replace('abc', 2, 99, 'X')", "'aX'"},
    {"WordCap(\"boston, MASSACHUSETTS\")", "'Boston, Massachusetts'"},
    {"WordCap(name)", "'Boston, Massachusetts'", "'Joe Macdonald'", "null"},
    {"WordCap('ROBERT E. LEE')", "'Robert E. Lee'"},
    {"Upper(name) + '!'", "'BOSTON, MASSACHUSETTS!'", "'JOE MACDONALD!'", "null"},
    {"Fill('ab', 100000000)", "!"},
};
INSTANTIATE_TEST_SUITE_P(Texts, DwFunctionTest, testing::ValuesIn(kTexts));

// Match's pattern syntax, with the documentation's table of patterns.
const RowCase kMatch[] = {
    {"Match('ABA', 'AB')", "true"},
    {"Match('graphAB_one', 'AB')", "true"},
    {"Match('ACD', 'AB')", "false"},
    {"Match('AC', 'B*')", "true"},  // zero B's match anywhere
    {"Match('ABBBC', 'AB*C')", "true"},
    {"Match('AC', 'AB*C')", "true"},
    {"Match('AC', 'AB+C')", "false"},
    {"Match('ABBC', 'AB+C')", "true"},
    {"Match('AC', 'AB?C')", "true"},
    {"Match('ABBC', 'AB?C')", "false"},
    {"Match('ABC', '^AB')", "true"},
    {"Match('CAB', '^AB')", "false"},
    {"Match('fabc', '^[^abc]')", "true"},
    {"Match('abc', '^[^abc]')", "false"},
    {"Match('122', '^[0-9]+$')", "true"},
    {"Match('12a', '^[0-9]+$')", "false"},
    {"Match('', '^[0-9]+$')", "false"},
    {"Match('034', '^[0-9][0-9][0-9]$')", "true"},
    {"Match('0345', '^[0-9][0-9][0-9]$')", "false"},
    {"Match('+18.909', '^[+-]?[0-9]+[.]?[0-9]*$')", "true"},
    {"Match('18.', '^[+-]?[0-9]+[.]?[0-9]*$')", "true"},
    {"Match('1.8.9', '^[+-]?[0-9]+[.]?[0-9]*$')", "false"},
    {"Match('red', 'red$')", "true"},
    {"Match('redo', 'red$')", "false"},
    {"Match('B', '^[ABC]$')", "true"},
    {"Match('costs 5$', '\\$')", "true"},
    {"Match('a\\b', '\\\\')", "true"},
    {"Match('ab', '...')", "false"},
    {"Match('abc', '...')", "true"},
    {"Match('Q', '^[A-Z]$')", "true"},
    {"Match('q', '^[A-Z]$')", "false"},
    {"Match('x', '[a-')", "false"},  // patterns that are not well formed
    {"Match('x', '*x')", "false"},
    {"Match('x', 'x**')", "false"},
    {"Match('x', 'x\\')", "false"},
    {"Match(code, '^[AB]$')", "true", "true", "null"},
    {"Match('A', txt_num)", "false", "false", "null"},
};
INSTANTIATE_TEST_SUITE_P(Match, DwFunctionTest, testing::ValuesIn(kMatch));

const RowCase kNumbers[] = {
    {"Abs(-5)", "5"},
    {"Abs(5)", "5"},
    {"Abs(amount)", "9.625", "9.625", "null"},
    {"Round(9.624, 2)", "9.62"},
    {"Round(9.625, 2)", "9.63"},
    {"Round(9.6, 0)", "10"},
    {"Round(-9.625, 2)", "-9.63"},
    {"Round(-9.6, 0)", "-10"},
    {"Round(1.005, 2)", "1.01"},
    {"Round(0.5, 0)", "1"},
    {"Round(0.04, 1)", "0"},
    {"Round(1234.5, -2)", "1200"},
    {"Round(amount, 1)", "9.6", "-9.6", "null"},
    {"Round(1, 40)", "!"},
    {"Truncate(9.22, 1)", "9.2"},
    {"Truncate(9.28, 1)", "9.2"},
    {"Truncate(9.9, 0)", "9"},
    {"Truncate(-9.29, 1)", "-9.2"},
    {"Truncate(0.3 - 0.1, 1)", "0.2"},
    {"Mod(20, 6)", "2"},
    {"Mod(25.4, 4)", "1.4"},
    {"Mod(25, 4.4)", "3"},
    {"Mod(-7, 3)", "-1"},
    {"Mod(qty, 6)", "2", "1", "null"},
    {"Mod(5, 0)", "5"},  // nothing is taken away
    {"Mod(-2.5, 0)", "-2.5"},
    {"Mod(qty * 1.5, 0)", "30", "37.5", "null"},
    {"Max(0, -3)", "0"},
    {"Max(-3, 5)", "5"},
    {"Min(0, -3)", "-3"},
    {"Max(qty, 22)", "22", "25", "null"},
    {"Min(qty, 22)", "20", "22", "null"},
    {"Sign(-5)", "-1"},
    {"Sign(0)", "0"},
    {"Sign(5)", "1"},
    {"Sqrt(2)", "1.4142135623731"},
    {"Sqrt(16)", "4"},
    {"Sqrt(-1)", "!"},
    {"Int(3.2)", "3"},
    {"Int(3.8)", "3"},
    {"Int(-3.2)", "-4"},
    {"Int(-3.8)", "-4"},
    {"Ceiling(4.1)", "5"},
    {"Ceiling(-4.1)", "-4"},
    {"Ceiling(4)", "4"},
    {"RGB(255, 0, 0)", "255"},
    {"RGB(0, 255, 0)", "65280"},
    {"RGB(0, 0, 255)", "16711680"},
    {"RGB(255, 255, 255)", "16777215"},
    {"RGB(256, 0, 0)", "null"},
    {"If(code = 'A', RGB(255,0,0), 0)", "255", "0", "0"},
};
INSTANTIATE_TEST_SUITE_P(Numbers, DwFunctionTest, testing::ValuesIn(kNumbers));

const RowCase kRowContext[] = {
    {"GetRow()", "1", "2", "3"},
    {"CurrentRow()", "2", "2", "2"},
    {"If(GetRow() = CurrentRow(), 'current', '')", "''", "'current'", "''"},
    {"RowCount()", "3"},
    {"Page()", "1"},
    {"PageCount()", "1"},
    {"RowHeight()", "61", "62", "63"},
    {"LookUpDisplay(#7)", "'col7@1'", "'col7@2'", "'col7@3'"},
    {"lookupdisplay(code)", "'col7@1'"},
    {"LookUpDisplay(#12)", "!"},  // no such column
    {"Describe(\"datawindow.lastrowonpage\")", "'3'"},
    {"describe('nosuch.property')", "'!'"},
    {"Bitmap(\"a.bmp\")", "'a.bmp'"},
    {"( \"a.bmp\" )", "'a.bmp'"},
    {"Paint('text')", "'text'"},
};
INSTANTIATE_TEST_SUITE_P(RowContext, DwFunctionTest, testing::ValuesIn(kRowContext));

// Every function gives null for a null argument, but IsNull and If.
const RowCase kNulls[] = {
    {"Left(name, 2)", "'bo'", "'jo'", "null"},
    {"Left('abc', status)", "'a'", "'ab'", "null"},
    {"Mid(name, status)", "'boston, MASSACHUSETTS'", "'oe MaCdonald'", "null"},
    {"Fill(code, 3)", "'AAA'", "'BBB'", "null"},
    {"Replace('abc', 1, status, code)", "'Abc'", "'Bc'", "null"},
    {"Pos(name, 'o', status)", "2", "2", "null"},
    {"Trim(code)", "'A'", "'B'", "null"},
    {"String(qty, 'x')", "'[x|20]'", "'[x|25]'", "null"},
    {"Date(txt_num)", "null", "null", "null"},
    {"Round(amount, status)", "9.6", "-9.63", "null"},
    {"RGB(status, 0, 0)", "1", "2", "null"},
    {"Space(status)", "' '", "'  '", "null"},
    {"DaysAfter(d, d)", "0", "0", "null"},
    {"IsNull(d)", "false", "false", "true"},
    {"If(IsNull(qty), 'none', String(qty))", "'20'", "'25'", "'none'"},
};
INSTANTIATE_TEST_SUITE_P(Nulls, DwFunctionTest, testing::ValuesIn(kNulls));

// What cannot compile: the wrong number of arguments, an argument whose kind
// is known to be wrong, a result used where its kind does not fit, a range
// on a function that is not an aggregate.
const RowCase kCompileErrors[] = {
    {"Len()", "!"},
    {"Len('a', 'b')", "!"},
    {"Left('a')", "!"},
    {"Mid('a')", "!"},
    {"Round(1)", "!"},
    {"Today(1)", "!"},
    {"RGB(1, 2)", "!"},
    {"Replace('a', 1, 1)", "!"},
    {"GetRow(1)", "!"},
    {"Len(5)", "!"},
    {"Left(5, 1)", "!"},
    {"Left('a', 'b')", "!"},
    {"Upper(1 = 1)", "!"},
    {"Year('2005-01-31')", "!"},
    {"Abs('x')", "!"},
    {"Len(Len('a'))", "!"},
    {"Len('a') + Today()", "!"},
    {"Upper('a') * 2", "!"},
    {"Today() + 1", "!"},
    {"not Today()", "!"},
    {"LookUpDisplay(1 + 1)", "!"},
    {"LookUpDisplay('code')", "!"},
    {"Len('a' for all)", "!"},
    {"Abs(qty for group 1)", "!"},
    {"NoSuchFunction(1)", "!"},
};
INSTANTIATE_TEST_SUITE_P(CompileErrors, DwFunctionTest, testing::ValuesIn(kCompileErrors));

TEST(DwFunctionErrors, MessagesNameTheFunctionAndArgument) {
  pbrt_test::CExpressionRunner runner;
  std::string error;
  EXPECT_EQ(runner.Evaluate("left('a')", 1, &error), "!");
  EXPECT_EQ(error, "Wrong number of arguments to 'left'");
  EXPECT_EQ(runner.Evaluate("Mid('a', 'b')", 1, &error), "!");
  EXPECT_EQ(error, "Wrong argument 2 to 'Mid'");
  EXPECT_EQ(runner.Evaluate("Case(qty WHEN 1 'x')", 1, &error), "!");
  EXPECT_EQ(error, "Expecting THEN instead of ''x'' at position 17");
  EXPECT_EQ(runner.Evaluate("Case(qty ELSE 1)", 1, &error), "!");
  EXPECT_EQ(error, "Expecting WHEN instead of 'ELSE' at position 10");
}

TEST(DwFunctionHooks, WithoutAContextTheRowContextFunctionsCannotBeEvaluated) {
  pbrt_test::CExpressionRunner runner(pbrt_test::FakeHooks(), false);
  EXPECT_EQ(runner.Evaluate("CurrentRow()", 1), "!");
  EXPECT_EQ(runner.Evaluate("RowHeight()", 1), "!");
  EXPECT_EQ(runner.Evaluate("LookUpDisplay(code)", 1), "!");
  EXPECT_EQ(runner.Evaluate("Describe('datawindow.lastrowonpage')", 1), "!");
  EXPECT_EQ(runner.Evaluate("GetRow()", 2), "2");  // known without one
  EXPECT_EQ(runner.Evaluate("RowCount()", 2), "3");
}

TEST(DwFunctionHooks, WithoutAFormatterTheFormatIsIgnored) {
  pbrt_test::CExpressionRunner runner(pbrt::expr::CDwFunctionHooks(), true);
  EXPECT_EQ(runner.Evaluate("String(amount, '#,##0.00')", 1), "'9.625'");
  EXPECT_EQ(runner.Evaluate("String(d, 'mm/dd/yy')", 1), "'2005-01-31'");
}

// The system's date as the runner shows a date value.
std::string SystemDateText() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  char text[16];
  std::snprintf(text, sizeof text, "d:%04u-%02u-%02u", st.wYear, st.wMonth, st.wDay);
  return text;
}

std::string SystemMinute() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return std::to_string(st.wMinute);
}

TEST(DwFunctionHooks, WithoutAClockTodayIsTheSystemDateAndTime) {
  pbrt_test::CExpressionRunner runner(pbrt::expr::CDwFunctionHooks(), true);
  // The clock is read on both sides, as the date or the minute may turn in between.
  const std::string before = SystemDateText();
  const std::string minuteBefore = SystemMinute();
  const std::string today = runner.Evaluate("Date(Today())", 1);
  const std::string minute = runner.Evaluate("Minute(Today())", 1);
  const std::string after = SystemDateText();
  const std::string minuteAfter = SystemMinute();
  EXPECT_TRUE(today == before || today == after) << today << " is neither " << before << " nor " << after;
  EXPECT_TRUE(minute == minuteBefore || minute == minuteAfter) << minute;
}

// A setting fixes the clock of Today() and Now(); a setting that is not a
// date and time leaves the system clock.
TEST(DwFunctionHooks, AFixedClockSettingIsTodayAndNow) {
  pbrt_test::CExpressionRunner runner(pbrt::expr::CDwFunctionHooks(), true);
  ASSERT_TRUE(SetEnvironmentVariableA("PBRT_FIXED_CLOCK", "2031-02-03 04:05:06"));
  EXPECT_EQ(runner.Evaluate("Today()", 1), "dt:2031-02-03 04:05:06");
  EXPECT_EQ(runner.Evaluate("Now()", 1), "t:04:05:06");
  ASSERT_TRUE(SetEnvironmentVariableA("PBRT_FIXED_CLOCK", "next tuesday"));
  const std::string before = SystemDateText();
  const std::string today = runner.Evaluate("Date(Today())", 1);
  const std::string after = SystemDateText();
  SetEnvironmentVariableA("PBRT_FIXED_CLOCK", nullptr);
  EXPECT_TRUE(today == before || today == after) << today;
}

// The grammar and the registry take the aggregates' ranges; a fake Sum shows
// what its body is given: kind * 100 + group level, + 1000 for DISTINCT.
TEST(DwAggregateGrammar, RangesReachTheFunction) {
  pbrt_test::CExpressionRunner runner;
  pbrt::expr::CDwSignature signature;
  signature.MinArgs = 1;
  signature.MaxArgs = 1;
  signature.Params = "n";
  signature.Result = 'n';
  signature.TakesRange = true;
  runner.Functions().Register("sum", signature, [](pbrt::expr::CDwCall& call, pbrt::expr::CDwValue& r) {
    pbrt::expr::CDwRange range = call.Range();
    r.SetNumber(static_cast<int>(range.Kind) * 100 + range.Group + (range.Distinct ? 1000 : 0));
    return true;
  });
  EXPECT_EQ(runner.Evaluate("sum(qty for group 1)", 1), "201");
  EXPECT_EQ(runner.Evaluate("Sum(qty FOR GROUP 2)", 1), "202");  // same program, another level
  EXPECT_EQ(runner.Evaluate("sum(qty for all)", 1), "100");
  EXPECT_EQ(runner.Evaluate("sum(qty for all distinct)", 1), "1100");
  EXPECT_EQ(runner.Evaluate("sum(qty for page)", 1), "300");
  EXPECT_EQ(runner.Evaluate("sum(qty for crosstab)", 1), "400");
  EXPECT_EQ(runner.Evaluate("sum(qty for graph)", 1), "500");
  EXPECT_EQ(runner.Evaluate("sum(qty)", 1), "0");
  EXPECT_EQ(runner.Evaluate("sum(qty for group 1) / 2", 1), "100.5");
  EXPECT_EQ(runner.Evaluate("sum(qty for group)", 1), "!");
  EXPECT_EQ(runner.Evaluate("sum(qty for everything)", 1), "!");
  EXPECT_EQ(runner.Evaluate("sum(qty for all", 1), "!");
  EXPECT_EQ(runner.Evaluate("sum('x' for all)", 1), "!");
}

// An aggregate's body reaches the other rows of its range through ArgAt; a
// fake Total sums its argument over all rows, nulls skipped.
TEST(DwAggregateGrammar, ArgumentsCanBeEvaluatedAtOtherRows) {
  pbrt_test::CExpressionRunner runner;
  pbrt::expr::CDwSignature signature;
  signature.MinArgs = 1;
  signature.MaxArgs = 1;
  signature.TakesRange = true;
  runner.Functions().Register("total", signature, [](pbrt::expr::CDwCall& call, pbrt::expr::CDwValue& r) {
    double sum = 0;
    for (long row = 1; row <= call.Source().RowCount(); ++row) {
      const pbrt::expr::CDwValue* v = call.ArgAt(0, row);
      if (!v) return false;
      if (v->Kind() == pbrt::expr::EDwValueKind::Number) sum += v->AsNumber();
    }
    r.SetNumber(sum);
    return true;
  });
  EXPECT_EQ(runner.Evaluate("total(qty for all)", 1), "45");
  EXPECT_EQ(runner.Evaluate("qty * 9 / total(qty * 2 for all) + GetRow()", 2), "4.5");  // the row is restored
  EXPECT_EQ(runner.Evaluate("total(10 / (3 - GetRow()) for all)", 1), "!");             // 10 / 0 at row 3
}

}  // namespace
