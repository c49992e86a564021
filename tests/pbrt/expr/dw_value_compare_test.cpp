#include "expr/dw_value_compare.h"

#include <gtest/gtest.h>

#include "expr/dw_date_text.h"

namespace {

using pbrt::expr::CDwValue;
using pbrt::expr::EDwOrder;

struct CompareCase {
  const char* Name;
  CDwValue A;
  CDwValue B;
  EDwOrder Expected;
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.Name; }

class CompareDwValuesTest : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareDwValuesTest, Orders) {
  EXPECT_EQ(pbrt::expr::CompareDwValues(GetParam().A, GetParam().B), GetParam().Expected);
}

pbrt::expr::CDwDateTime Stamp(int y, int mo, int d, int h, int mi, int s) { return {{y, mo, d}, {h, mi, s, 0}}; }

const CompareCase kCases[] = {
    {"numbers", CDwValue::Number(1), CDwValue::Number(2), EDwOrder::Less},
    {"ulong extremes", CDwValue::Number(4294967295.0), CDwValue::Number(0), EDwOrder::Greater},
    {"texts by bytes", CDwValue::String("B"), CDwValue::String("a"), EDwOrder::Less},
    {"high bytes after ASCII", CDwValue::String("\xB0\xA1"), CDwValue::String("z"), EDwOrder::Greater},
    {"prefix first", CDwValue::String("ab"), CDwValue::String("abc"), EDwOrder::Less},
    {"empty texts", CDwValue::String(""), CDwValue::String(""), EDwOrder::Equal},
    {"null left", CDwValue(), CDwValue::Number(0), EDwOrder::Null},
    {"null right", CDwValue::String(""), CDwValue(), EDwOrder::Null},
    {"null both", CDwValue(), CDwValue(), EDwOrder::Null},
    {"booleans", CDwValue::Boolean(false), CDwValue::Boolean(true), EDwOrder::Less},
    {"numeric text", CDwValue::String("100"), CDwValue::Number(99), EDwOrder::Greater},
    {"number then text", CDwValue::Number(99), CDwValue::String("100"), EDwOrder::Less},
    {"text no number", CDwValue::String("1x"), CDwValue::Number(1), EDwOrder::Mismatch},
    {"number and boolean", CDwValue::Number(1), CDwValue::Boolean(true), EDwOrder::Mismatch},
    {"dates", CDwValue::Date(2026, 1, 31), CDwValue::Date(2026, 2, 1), EDwOrder::Less},
    {"date and datetime", CDwValue::Date(2026, 2, 1), CDwValue::DateTime(Stamp(2026, 2, 1, 0, 0, 0)), EDwOrder::Equal},
    {"date before later that day", CDwValue::Date(2026, 2, 1), CDwValue::DateTime(Stamp(2026, 2, 1, 0, 0, 1)),
     EDwOrder::Less},
    {"times", CDwValue::Time(23, 59, 59), CDwValue::Time(8, 0, 0), EDwOrder::Greater},
    {"time and date", CDwValue::Time(0, 0, 0), CDwValue::Date(2026, 1, 1), EDwOrder::Mismatch},
    {"date text", CDwValue::Date(2026, 12, 13), CDwValue::String("2026-12-13"), EDwOrder::Equal},
    {"date text with slashes", CDwValue::String("2026/12/14"), CDwValue::Date(2026, 12, 13), EDwOrder::Greater},
    {"datetime text", CDwValue::DateTime(Stamp(2026, 12, 13, 8, 30, 0)), CDwValue::String("2026-12-13 08:30:00"),
     EDwOrder::Equal},
    {"time text", CDwValue::Time(8, 30, 0), CDwValue::String("08:30"), EDwOrder::Equal},
    {"bad date text", CDwValue::Date(2026, 12, 13), CDwValue::String("2026-02-30"), EDwOrder::Mismatch},
};
INSTANTIATE_TEST_SUITE_P(Pairs, CompareDwValuesTest, testing::ValuesIn(kCases));

struct DateTextCase {
  const char* Text;
  bool Ok;
  pbrt::expr::EDwValueKind Kind;
  pbrt::expr::CDwDateTime Value;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const DateTextCase& c, std::ostream* os) { *os << "text " << c.Text; }

class ParseDwDateTimeTextTest : public testing::TestWithParam<DateTextCase> {};

TEST_P(ParseDwDateTimeTextTest, Reads) {
  pbrt::expr::EDwValueKind kind = pbrt::expr::EDwValueKind::Null;
  pbrt::expr::CDwDateTime value;
  const DateTextCase& c = GetParam();
  ASSERT_EQ(pbrt::expr::ParseDwDateTimeText(c.Text, kind, value), c.Ok);
  if (!c.Ok) return;
  EXPECT_EQ(kind, c.Kind);
  EXPECT_EQ(value.Date.Year, c.Value.Date.Year);
  EXPECT_EQ(value.Date.Month, c.Value.Date.Month);
  EXPECT_EQ(value.Date.Day, c.Value.Date.Day);
  EXPECT_EQ(value.Time.Hour, c.Value.Time.Hour);
  EXPECT_EQ(value.Time.Minute, c.Value.Time.Minute);
  EXPECT_EQ(value.Time.Second, c.Value.Time.Second);
  EXPECT_EQ(value.Time.Microsecond, c.Value.Time.Microsecond);
}

using K = pbrt::expr::EDwValueKind;
const DateTextCase kDateTexts[] = {
    {"2026-12-13", true, K::Date, {{2026, 12, 13}, {0, 0, 0, 0}}},
    {" 2024-02-29 ", true, K::Date, {{2024, 2, 29}, {0, 0, 0, 0}}},
    {"2026-12-13 08:30:05", true, K::DateTime, {{2026, 12, 13}, {8, 30, 5, 0}}},
    {"2026-12-13T08:30:05.25", true, K::DateTime, {{2026, 12, 13}, {8, 30, 5, 250000}}},
    {"08:30", true, K::Time, {{0, 0, 0}, {8, 30, 0, 0}}},
    {"23:59:59.999999", true, K::Time, {{0, 0, 0}, {23, 59, 59, 999999}}},
    {"2023-02-29", false, K::Null, {}},
    {"2026-13-01", false, K::Null, {}},
    {"2026-12-13 24:00:00", false, K::Null, {}},
    {"2026-12-13 08:30:00x", false, K::Null, {}},
    {"26-12-13", false, K::Null, {}},
    {"2026-12/13", false, K::Null, {}},
    {"", false, K::Null, {}},
    {"hello", false, K::Null, {}},
};
INSTANTIATE_TEST_SUITE_P(Texts, ParseDwDateTimeTextTest, testing::ValuesIn(kDateTexts));

}  // namespace
