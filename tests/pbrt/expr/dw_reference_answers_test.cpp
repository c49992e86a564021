// The expression language against the answers of PowerBuilder's DataWindow
// expression reference, subject by subject, on the three-row table of the
// function tests (qty 20, 25, null; status 1, 2, null; row 3 all null),
// each case evaluated at the rows it names by DwFunctionTest.
#include <gtest/gtest.h>

#include "pbrt/expr/function_test_support.h"

namespace {

using pbrt_test::DwFunctionTest;
using pbrt_test::RowCase;

// Rows as retrieved and printed: none new, modified or selected; no column
// has the focus, so GetText is empty.
const RowCase kRowStates[] = {
    {"IsRowNew()", "false", "false", "false"},
    {"IsRowModified()", "false"},
    {"IsSelected()", "false"},
    {"If(IsRowNew() or IsRowModified(), 'changed', 'as retrieved')", "'as retrieved'"},
    {"GetText()", "''"},
    {"CurrentRow()", "2", "2", "2"},
    {"PageAbs()", "1"},
    {"PageAcross()", "1"},
    {"PageCountAcross()", "1"},
};
INSTANTIATE_TEST_SUITE_P(RowStates, DwFunctionTest, testing::ValuesIn(kRowStates));

// column[n]: the item n rows away, null outside the rows.
const RowCase kRelativeRows[] = {
    {"qty[1]", "25", "null", "null"},
    {"qty[-1]", "null", "20", "25"},
    {"qty[ - 1 ]", "null", "20", "25"},
    {"qty[0]", "20", "25", "null"},
    {"qty[+2]", "null"},
    {"qty[99]", "null"},
    {"If(qty[1] > qty, 1, 0)", "1", "0", "0"},
    {"#3[1] - qty", "5"},
    {"sum(qty[1] for all)", "25"},
    {"qty[1.5]", "!"},
    {"qty[status]", "!"},
    {"qty[1", "!"},
    {"qty[]", "!"},
};
INSTANTIATE_TEST_SUITE_P(RelativeRows, DwFunctionTest, testing::ValuesIn(kRelativeRows));

const RowCase kComments[] = {
    {"1 + 2 /* three */", "3"},
    {"/* lead */ qty // trailing", "20"},
    {"If(status = 1, // first\n 'one', 'other')", "'one'", "'other'"},
    {"qty /* a */ + /* b */ 1", "21"},
    {"'a /* kept */ b'", "'a /* kept */ b'"},
    {"\"x // y\"", "'x // y'"},
    {"qty / 2", "10"},
    {"qty /* never closed", "!"},
};
INSTANTIATE_TEST_SUITE_P(Comments, DwFunctionTest, testing::ValuesIn(kComments));

// Relational operators share one level; AND and OR share the next, from
// the left; NOT is the lowest.
const RowCase kPrecedence[] = {
    {"1=1 or 1=1 and 1=2", "false"},  {"1=2 and 1=2 or 1=1", "true"},
    {"1=1 or (1=1 and 1=2)", "true"}, {"not 1=2 and 1=2", "true"},
    {"not 1=1 or 1=1", "false"},      {"1=1 and not 1=2 or 1=2", "true"},
    {"(not 1=2) and 1=2", "false"},   {"qty > 20 or status = 1 and code = 'B'", "false", "true", "null"},
    {"1 + 2 * 3 = 7", "true"},
};
INSTANTIATE_TEST_SUITE_P(Precedence, DwFunctionTest, testing::ValuesIn(kPrecedence));

// A date, a time or a datetime joined to a text, written as the
// DataWindow writes it (here the fake context's "<...>").
const RowCase kDateJoins[] = {
    {"'Due ' + d", "'Due <2005-01-31>'", "'Due <2004-12-29>'", "null"},
    {"d + '!'", "'<2005-01-31>!'"},
    {"'at ' + t", "'at <19:01:31>'"},
    {"'on ' + dt", "'on <2005-01-31 10:30:00>'"},
    {"name + ' ' + d", "'boston, MASSACHUSETTS <2005-01-31>'"},
    {"d + 1", "!"},
    {"d + d", "!"},
    {"d + qty", "!"},
};
INSTANTIATE_TEST_SUITE_P(DateJoins, DwFunctionTest, testing::ValuesIn(kDateJoins));

// Today() is a datetime (fake clock 2026-12-13 14:45:07.25); dates read in
// the reference's forms, null for a text that is not one.
const RowCase kDates[] = {
    {"Minute(Today())", "45"},
    {"Hour(Today())", "14"},
    {"Day(Today())", "13"},
    {"String(Today(), 'hh:mm')", "'[hh:mm|2026-12-13 14:45:07]'"},
    {"Now()", "t:14:45:07"},
    {"Date(Today())", "d:2026-12-13"},
    {"Date('Jan 1, 2004')", "d:2004-01-01"},
    {"Date('12-31-99')", "d:1999-12-31"},
    {"Date('1999 July 4')", "d:1999-07-04"},
    {"Date('4 july 1999')", "d:1999-07-04"},
    {"Date('7/4/1999')", "d:1999-07-04"},
    {"Date('01-02-03')", "d:2003-01-02"},
    {"Date('2004-01-31')", "d:2004-01-31"},
    {"Date('Jan 1, 2004 10:30')", "d:2004-01-01"},
    {"DateTime('Jan 1, 2004 10:30')", "dt:2004-01-01 10:30:00"},
    {"Date('Feb 30, 2004')", "null"},
    {"Date('13-01-99')", "null"},
    {"Date('Jam 1, 2004')", "null"},
    {"Date('')", "null"},
    {"Date('10:30')", "null"},
    {"IsDate('Jan 1, 2004')", "true"},
    {"IsDate('12-31-99')", "true"},
    {"IsDate('2004-02-30')", "false"},
    {"IsDate('10:30')", "false"},
    {"IsDate('x1')", "false"},
};
INSTANTIATE_TEST_SUITE_P(Dates, DwFunctionTest, testing::ValuesIn(kDates));

const RowCase kMath[] = {
    {"ACos(1)", "0"},
    {"ASin(0)", "0"},
    {"ATan(0)", "0"},
    {"Cos(0)", "1"},
    {"Sin(0)", "0"},
    {"Tan(0)", "0"},
    {"Round(Cos(Pi(1)), 10)", "-1"},
    {"Round(ASin(1) * 2, 5)", "3.14159"},
    {"Exp(0)", "1"},
    {"Round(Exp(1), 6)", "2.718282"},
    {"Log(1)", "0"},
    {"LogTen(1000)", "3"},
    {"Round(Pi(2), 4)", "6.2832"},
    {"Fact(5)", "120"},
    {"Fact(0)", "1"},
    {"Rand(1)", "1"},
    {"Rand(6) >= 1 and Rand(6) <= 6", "true"},
    {"ACos(2)", "!"},
    {"ASin(-1.5)", "!"},
    {"Log(0)", "!"},
    {"LogTen(-1)", "!"},
    {"Fact(-1)", "!"},
    {"Fact(2.5)", "2"},  // the whole part, as the other count arguments
    {"Rand(0)", "!"},
    {"Cos(qty)", "0.408082061813392", "0.991202811863474", "null"},
};
INSTANTIATE_TEST_SUITE_P(Math, DwFunctionTest, testing::ValuesIn(kMath));

const RowCase kCharacters[] = {
    {"Asc('A')", "65"},
    {"Asc('abc')", "97"},
    {"Asc('')", "0"},
    {"Char(65)", "'A'"},
    {"Char(Asc('z'))", "'z'"},
    {"Char(-1)", "!"},
    {"LastPos('abcabc', 'bc')", "5"},
    {"LastPos('abcabc', 'bc', 4)", "2"},
    {"LastPos('abcabc', 'x')", "0"},
    {"LastPos(name, 'o')", "5", "9", "null"},
    {"LenW('abc')", "3"},
    {"LeftW('abcd', 2)", "'ab'"},
    {"RightW('abcd', 2)", "'cd'"},
    {"RightW('abcd', 9)", "'abcd'"},
    {"MidW('abcd', 2, 2)", "'bc'"},
    {"MidW('abcd', 3)", "'cd'"},
    {"MidW('abcd', 0)", "''"},
};
INSTANTIATE_TEST_SUITE_P(Characters, DwFunctionTest, testing::ValuesIn(kCharacters));

const RowCase kTimes[] = {
    {"RelativeTime(t, 60)", "t:19:02:31", "t:00:01:00", "null"},
    {"RelativeTime(t, -1)", "t:19:01:30", "null"},
    {"RelativeTime(23:59:59, 1)", "null"},
    {"SecondsAfter(t, RelativeTime(t, 90))", "90"},
    {"SecondsAfter(19:00:00, 18:59:00)", "-60"},
    {"SecondsAfter(dt, t)", "30691"},
    {"IsTime('12:30')", "true"},
    {"IsTime('12:30:15.5')", "true"},
    {"IsTime('25:00')", "false"},
    {"IsTime('2004-01-01')", "false"},
    {"IsTime(txt_num)", "false", "false", "null"},
};
INSTANTIATE_TEST_SUITE_P(Times, DwFunctionTest, testing::ValuesIn(kTimes));

// RGB is null for a component outside 0..255 or not whole.
const RowCase kRgb[] = {
    {"RGB(255, 255, 255)", "16777215"}, {"RGB(0, 0, 1)", "65536"},  {"RGB(256, 0, 0)", "null"},
    {"RGB(0, -1, 0)", "null"},          {"RGB(0, 0, 1.5)", "null"},
};
INSTANTIATE_TEST_SUITE_P(Rgb, DwFunctionTest, testing::ValuesIn(kRgb));

// Statistics over qty (20, 25, null) and amount (9.625, -9.625, null).
const RowCase kStatistics[] = {
    {"Median(qty)", "22.5", "22.5", "22.5"},
    {"Median(qty for all)", "22.5"},
    {"Median(amount)", "0"},
    {"Mode(qty)", "20"},  // equally often: the smallest
    {"Mode(status * 0 + 7)", "7"},
    {"StDev(qty)", "3.53553390593274"},
    {"StDevP(qty)", "2.5"},
    {"Var(qty)", "12.5"},
    {"VarP(qty)", "6.25"},
    {"Var(qty for all distinct status * 0)", "null"},  // one value left: no sample
    {"VarP(qty for all distinct status * 0)", "0"},
    {"Median(If(IsNull(qty), 0, qty))", "20"},
    {"StDev(name)", "!"},
    {"Median(qty for group 1)", "!"},  // no groups without a DataWindow
};
INSTANTIATE_TEST_SUITE_P(Statistics, DwFunctionTest, testing::ValuesIn(kStatistics));

// DISTINCT with expressions: the first row of each combination of their
// values counts.
const RowCase kDistinct[] = {
    {"sum(qty for all distinct)", "45"},
    {"sum(qty for all distinct status * 0)", "20"},
    {"count(qty for all distinct 1)", "1"},
    {"sum(amount for all distinct qty, code)", "0"},
    {"sum(qty for all distinct code)", "45"},
    {"cumulativesum(qty for all distinct status * 0)", "20", "20", "20"},
    {"avg(qty for all distinct If(qty > 0, 1, 2))", "20"},
    {"sum(qty for all distinct nosuch)", "!"},
    {"sum(qty for all distinct 1 / 0)", "!"},
    {"sum(qty for all distinct status,)", "!"},
};
INSTANTIATE_TEST_SUITE_P(Distinct, DwFunctionTest, testing::ValuesIn(kDistinct));

// Numbers written with a point are decimals, and arithmetic on decimals (and
// whole numbers beside them) is exact; past 28 digits, or beside a double
// with a fraction, the doubles answer. Answers show 15 significant digits.
const RowCase kDecimals[] = {
    {"0.1 + 0.2 = 0.3", "true"},
    {"0.1 + 0.2", "0.3"},
    {"1.10 * 3", "3.3"},
    {"3 * (20.0 / 3)", "20"},
    {"20.0 / 3", "6.66666666666667"},
    {"Truncate(20.0 / 3, 4)", "6.6666"},
    {"-0.5 * 0.5", "-0.25"},
    {"1 - 0.9 - 0.1 = 0", "true"},
    {"qty * 0.1 - 2 = 0", "true", "false", "null"},
    {"qty / 0.0", "!", "!", "null"},
    {"Round(2.345, 2)", "2.35"},
    {"Round(-2.345, 2)", "-2.35"},
    {"Round(1.005, 2) = 1.01", "true"},
    {"Truncate(2.349, 2)", "2.34"},
    {"Round(1250.0, -2)", "1300"},
    {"Abs(-0.25) = 0.25", "true"},
    {"Dec('7823.65') - 7823.6 = 0.05", "true"},
    {"Sum(qty * 0.1)", "4.5"},
    {"Sum(qty * 0.1) = 4.5", "true"},
    {"Avg(qty * 0.1) = 2.25", "true"},
    {"CumulativeSum(qty * 0.1 for all) = qty * 0.1 + If(GetRow() = 2, 2, 0)", "true", "true", "null"},
    {"99999999999999999999999999 * 1000.0 > 0", "true"},  // past 28 digits the doubles answer
};
INSTANTIATE_TEST_SUITE_P(Decimals, DwFunctionTest, testing::ValuesIn(kDecimals));

// IN, NOT IN, BETWEEN and NOT BETWEEN, with dates, times and datetimes
// written as literals.
const RowCase kMembership[] = {
    {"qty in (25, 30)", "false", "true", "null"},
    {"qty IN (20)", "true", "false", "null"},
    {"code not in ('B', 'C')", "true", "false", "null"},
    {"qty between 20 and 24", "true", "false", "null"},
    {"qty NOT BETWEEN 21 AND 30", "true", "false", "null"},
    {"qty between 20 and 30 and code = 'B'", "false", "true", "null"},
    {"If(name in ('x', 'joe MaCdonald'), 1, 0)", "0", "1", "0"},
    {"d between 2005-01-01 and 2005-12-31", "true", "false", "null"},
    {"dt > 2005-01-31 09:00:00", "true", "false", "null"},
    {"dt = 2004-12-29 23:59:59", "false", "true", "null"},
    {"dt in (2005-01-31 10:30:00, 2000-01-01 00:00:00)", "true", "false", "null"},
    {"t between 19:00:00 and 20:00", "true", "false", "null"},
    {"2003-03-03 09:00:00", "dt:2003-03-03 09:00:00"},
    {"qty in 25", "!"},
    {"qty in (25", "!"},
    {"qty between 1", "!"},
};
INSTANTIATE_TEST_SUITE_P(Membership, DwFunctionTest, testing::ValuesIn(kMembership));

// Large and Small: returnexp where sortexp has the nth place; nulls take no
// place.
const RowCase kRanked[] = {
    {"Large(name, qty, 1)", "'joe MaCdonald'"},
    {"Large(qty, qty, 2)", "20"},
    {"Small(code, qty, 1)", "'A'"},
    {"Small(qty, amount, 1)", "25"},
    {"Large(qty, qty, 3)", "null"},
    {"Large(qty, qty, 0)", "!"},
    {"Small(qty, qty, 1 for all)", "20"},
};
INSTANTIATE_TEST_SUITE_P(Ranked, DwFunctionTest, testing::ValuesIn(kRanked));

// The single-byte text functions count bytes as their namesakes do.
const RowCase kSingleByte[] = {
    {"AscA('A')", "65"},
    {"AscA('')", "0"},
    {"CharA(97)", "'a'"},
    {"CharA(300)", "!"},
    {"FillA('ab', 5)", "'ababa'"},
    {"LeftA('abcdef', 2)", "'ab'"},
    {"RightA('abcdef', 2)", "'ef'"},
    {"MidA('abcdef', 2, 3)", "'bcd'"},
    {"LenA(code)", "1", "1", "null"},
    {"PosA('abcabc', 'c', 4)", "6"},
    {"ReplaceA('abcdef', 2, 3, 'X')", "'aXef'"},
};
INSTANTIATE_TEST_SUITE_P(SingleByte, DwFunctionTest, testing::ValuesIn(kSingleByte));

// An expression that is only a comment has no value; String of a null with
// a mask asks the mask for its null section (the fake formatter shows it was
// asked), without a mask it stays null.
const RowCase kCommentsAndNulls[] = {
    {"/* no value */", "null"},
    {"// no value", "null"},
    {"  ", "!"},
    {"String(qty, '0;(0);zero;none')", "'[0;(0);zero;none|20]'", "'[0;(0);zero;none|25]'", "'[0;(0);zero;none|]'"},
    {"String(qty, '0;(0);zero')", "'[0;(0);zero|20]'", "'[0;(0);zero|25]'", "null"},
    {"String(qty, '0;(0);\\;none')", "'[0;(0);\\;none|20]'", "'[0;(0);\\;none|25]'", "null"},
    {"String(qty)", "'20'", "'25'", "null"},
    {"IsExpanded(1, 1)", "false"},  // the fake DataWindow has no tree
};
INSTANTIATE_TEST_SUITE_P(CommentsAndNulls, DwFunctionTest, testing::ValuesIn(kCommentsAndNulls));

}  // namespace
