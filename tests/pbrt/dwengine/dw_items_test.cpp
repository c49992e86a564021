// Items of every column type through the entry points: values, nulls, the
// unsigned range of ulong, date-time records and refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_window.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

using dwengine_test::CStore;

// Nine columns, one per type, with initial values only on c and l. Row 1 holds a value in every
// column and row 2 holds null in every column, which the tests below use as their value and null
// cases.
const char kTypes[] =
    "release 9; datawindow(units=0) table(column=(type=char(10) name=c initial='abc') "
    "column=(type=long name=l initial='-7') column=(type=ulong name=u) column=(type=number name=n) "
    "column=(type=decimal(2) name=d) column=(type=date name=dt) column=(type=datetime name=ts) "
    "column=(type=time name=t) column=(type=real name=r) ) "
    "data(\"hello\",-2147483648,4294967295,1.5,12.34,\"2024-02-29\",\"2024-03-01 13:14:15\",\"23:59:58\",0.5,"
    "null,null,null,null,null,null,null,null,null,)";

// gtest builds a new fixture for every test, so the member initializer gives each test its own
// store parsed from kTypes.
class ItemsTest : public testing::Test {
 protected:
  CStore Store = CStore::FromSyntax(kTypes);
  HWND H() const { return Store.Handle(); }
};

// Names resolve case-insensitively to 1-based positions in declaration order, so "TS" finds ts at
// 7. An unknown name or a null handle answers 0 rather than a negative code.
TEST_F(ItemsTest, ColumnNumbersIgnoreCase) {
  EXPECT_EQ(dwGetColumnNumber(H(), "c"), 1);
  EXPECT_EQ(dwGetColumnNumber(H(), "TS"), 7);
  EXPECT_EQ(dwGetColumnNumber(H(), "R"), 9);
  EXPECT_EQ(dwGetColumnNumber(H(), "nothing"), 0);
  EXPECT_EQ(dwGetColumnNumber(nullptr, "c"), 0);
}

// Column to read from row 1, and the double expected there.
struct CDoubleCase {
  short Column;
  double Value;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CDoubleCase& c, std::ostream* os) { *os << "column " << c.Column; }

class ItemDoubleTest : public ItemsTest, public testing::WithParamInterface<CDoubleCase> {};

// Row 1 answers 1 along with the value. Row 2 is null in every column, so it answers -6 and leaves
// the output at the 0 set beforehand.
TEST_P(ItemDoubleTest, ReadsNumbersAndNull) {
  double value = 0;
  EXPECT_EQ(dwGetItemDouble(H(), 1, GetParam().Column, &value, 0, 0), 1);
  EXPECT_EQ(value, GetParam().Value);
  value = 0;
  EXPECT_EQ(dwGetItemDouble(H(), 2, GetParam().Column, &value, 0, 0), -6);
  EXPECT_EQ(value, 0.0);
}

// The extreme cases check that long's minimum and ulong's maximum 4294967295 come back exactly,
// which a double can hold because both fit in its 53-bit mantissa.
INSTANTIATE_TEST_SUITE_P(All, ItemDoubleTest,
                         testing::Values(CDoubleCase{2, -2147483648.0}, CDoubleCase{3, 4294967295.0},
                                         CDoubleCase{4, 1.5}, CDoubleCase{5, 12.34}, CDoubleCase{9, 0.5}));

// Column to read from row 1, and the text expected for it.
struct CStringCase {
  short Column;
  const char* Text;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CStringCase& c, std::ostream* os) { *os << "column " << c.Column; }

class ItemStringTest : public ItemsTest, public testing::WithParamInterface<CStringCase> {};

// The length reported for row 1 must equal the text's size, for example 10 for "2024-02-29". For
// null row 2, both the length and the string read answer -6 and leave the zeroed buffer empty.
TEST_P(ItemStringTest, ReadsTextLengthAndNull) {
  std::string expected = GetParam().Text;
  EXPECT_EQ(dwGetItemLength(H(), 1, GetParam().Column, 0, 0), static_cast<long>(expected.size()));
  char buffer[300] = {};
  EXPECT_EQ(dwGetItemString(H(), 1, GetParam().Column, buffer, sizeof buffer, 0, 0), 1);
  EXPECT_STREQ(buffer, GetParam().Text);
  EXPECT_EQ(dwGetItemLength(H(), 2, GetParam().Column, 0, 0), -6);
  std::memset(buffer, 0, sizeof buffer);
  EXPECT_EQ(dwGetItemString(H(), 2, GetParam().Column, buffer, sizeof buffer, 0, 0), -6);
  EXPECT_STREQ(buffer, "");
}

// ulong reads as unsigned decimal text, and date and datetime read as year-month-day, with the
// time after a space.
INSTANTIATE_TEST_SUITE_P(All, ItemStringTest,
                         testing::Values(CStringCase{1, "hello"}, CStringCase{3, "4294967295"},
                                         CStringCase{6, "2024-02-29"}, CStringCase{7, "2024-03-01 13:14:15"}));

// The 4-byte buffer keeps three characters plus the terminator, and the read still answers 1 even
// though "hello" is cut.
TEST_F(ItemsTest, StringIsCutToTheBuffer) {
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(dwGetItemString(H(), 1, 1, buffer, sizeof buffer, 0, 0), 1);
  EXPECT_STREQ(buffer, "hel");
}

// Column to read from row 1, and the calendar fields expected in the record.
struct CDateCase {
  short Column;
  int Year, Month, Day, Hour, Minute, Second;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CDateCase& c, std::ostream* os) { *os << "column " << c.Column; }

class ItemDateTimeTest : public ItemsTest, public testing::WithParamInterface<CDateCase> {};

// Filling the record with 0xAB first shows which bytes the call writes. Year comes back offset
// from 1900 and Month counted from 0, so 2024-02-29 gives 124, 1, 29, while RuntimeHead must keep
// its 0xAB.
TEST_P(ItemDateTimeTest, FillsTheRecordFields) {
  PbDateTime record;
  std::memset(&record, 0xAB, sizeof record);
  const CDateCase& c = GetParam();
  EXPECT_EQ(dwGetItemDateTime(H(), 1, c.Column, &record, 0, 0), 1);
  EXPECT_EQ(record.Year, c.Year - 1900);
  EXPECT_EQ(record.Month, c.Month - 1);
  EXPECT_EQ(record.Day, c.Day);
  EXPECT_EQ(record.Hour, c.Hour);
  EXPECT_EQ(record.Minute, c.Minute);
  EXPECT_EQ(record.Second, c.Second);
  EXPECT_EQ(record.RuntimeHead[0], 0xAB) << "the runtime's bytes stay";
  EXPECT_EQ(dwGetItemDateTime(H(), 2, c.Column, &record, 0, 0), -6);
}

// The time column carries no date, so its record holds 1900-01-01, which after the offsets is year
// 0 and month 0.
INSTANTIATE_TEST_SUITE_P(All, ItemDateTimeTest,
                         testing::Values(CDateCase{6, 2024, 2, 29, 0, 0, 0}, CDateCase{7, 2024, 3, 1, 13, 14, 15},
                                         CDateCase{8, 1900, 1, 1, 23, 59, 58}));

// A date-time read from the long column and a double read from the char column both answer -1
// instead of converting.
TEST_F(ItemsTest, DateTimeOfANumberIsRefused) {
  PbDateTime record = {};
  EXPECT_EQ(dwGetItemDateTime(H(), 1, 2, &record, 0, 0), -1);
  double value = 0;
  EXPECT_EQ(dwGetItemDouble(H(), 1, 1, &value, 0, 0), -1);
}

// Value written into row 2 by dwSetItemLong, and the double read back from that column.
struct CSetLongCase {
  short Column;
  long Value;
  double ReadBack;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CSetLongCase& c, std::ostream* os) { *os << "column " << c.Column << " value " << c.Value; }

class SetItemLongTest : public ItemsTest, public testing::WithParamInterface<CSetLongCase> {};

// Row 2 starts null, so a read answering 1 shows the write landed, converted to the column's type.
TEST_P(SetItemLongTest, StoresByColumnType) {
  long value = GetParam().Value;
  EXPECT_EQ(dwSetItemLong(H(), 2, GetParam().Column, &value), 1);
  double read = 0;
  EXPECT_EQ(dwGetItemDouble(H(), 2, GetParam().Column, &read, 0, 0), 1);
  EXPECT_EQ(read, GetParam().ReadBack);
}

// ulong takes the 32 bits as unsigned: -1 is 4294967295, INT32_MIN 2147483648.
INSTANTIATE_TEST_SUITE_P(All, SetItemLongTest,
                         testing::Values(CSetLongCase{2, -30, -30.0}, CSetLongCase{3, -1, 4294967295.0},
                                         CSetLongCase{3, -2147483647L - 1, 2147483648.0}, CSetLongCase{3, 0, 0.0},
                                         CSetLongCase{4, 123, 123.0}, CSetLongCase{5, 7, 7.0}));

// Each refusal answers -1: a long into a char column, a row or column out of range, text that does
// not parse as a long for the long column, and a null handle.
TEST_F(ItemsTest, SetItemRefusals) {
  long value = 1;
  EXPECT_EQ(dwSetItemLong(H(), 1, 1, &value), -1) << "char column";
  EXPECT_EQ(dwSetItemLong(H(), 3, 2, &value), -1) << "no row 3";
  EXPECT_EQ(dwSetItemLong(H(), 1, 10, &value), -1) << "no column 10";
  EXPECT_EQ(dwSetItemString(H(), 1, 2, "twelve"), -1) << "not a long";
  EXPECT_EQ(dwSetItemString(nullptr, 1, 1, "x"), -1);
}

// Text goes into the char column as written and into the long column as the number it parses to,
// so "42" reads back as 42.0.
TEST_F(ItemsTest, SetItemStringStoresTextAndConvertsOthers) {
  EXPECT_EQ(dwSetItemString(H(), 2, 1, "1"), 1);
  char buffer[16] = {};
  EXPECT_EQ(dwGetItemString(H(), 2, 1, buffer, sizeof buffer, 0, 0), 1);
  EXPECT_STREQ(buffer, "1");
  EXPECT_EQ(dwSetItemString(H(), 2, 2, "42"), 1);
  double value = 0;
  EXPECT_EQ(dwGetItemDouble(H(), 2, 2, &value, 0, 0), 1);
  EXPECT_EQ(value, 42.0);
}

// lParam 0 appends after the two data rows and answers the new row 3. That row takes c's 'abc' and
// l's -7, while u, which has no initial value, stays null.
TEST_F(ItemsTest, InsertedRowTakesInitialValues) {
  long row = static_cast<long>(SendMessageA(H(), DwMsgInsertRow, 0, 0));
  EXPECT_EQ(row, 3);
  char buffer[16] = {};
  EXPECT_EQ(dwGetItemString(H(), row, 1, buffer, sizeof buffer, 0, 0), 1);
  EXPECT_STREQ(buffer, "abc");
  double value = 0;
  EXPECT_EQ(dwGetItemDouble(H(), row, 2, &value, 0, 0), 1);
  EXPECT_EQ(value, -7.0);
  EXPECT_EQ(dwGetItemDouble(H(), row, 3, &value, 0, 0), -6) << "no initial: null";
}

// Each item getter given a null handle answers -1, while the row count answers 0.
TEST(ItemsHandleTest, UnknownHandleIsHarmless) {
  double value = 0;
  char buffer[8] = {};
  PbDateTime record = {};
  EXPECT_EQ(dwGetItemDouble(nullptr, 1, 1, &value, 0, 0), -1);
  EXPECT_EQ(dwGetItemString(nullptr, 1, 1, buffer, sizeof buffer, 0, 0), -1);
  EXPECT_EQ(dwGetItemLength(nullptr, 1, 1, 0, 0), -1);
  EXPECT_EQ(dwGetItemDateTime(nullptr, 1, 1, &record, 0, 0), -1);
  EXPECT_EQ(FNX_DataWindowGetRowCount(nullptr), 0);
}

}  // namespace

namespace {

// Computed fields are read by name through the item getters (numbered after
// the table's columns), their value evaluated at the row.
TEST(ComputedItemsTest, ReadThroughTheGetters) {
  // The three computed fields are numbered after the two table columns, so twice is 3 and label is
  // 4. broken divides by zero, and row 2's null n makes twice null.
  CStore store = CStore::FromSyntax(
      "release 9; datawindow(units=0) detail(height=60) table(column=(type=char(10) name=a) "
      "column=(type=long name=n)) "
      "compute(band=detail name=twice expression=\"n * 2\") "
      "compute(band=detail name=label expression=\"a + '!'\") "
      "compute(band=detail name=broken expression=\"n / 0\") "
      "data(\"x\",21,\"y\",null,)");
  HWND h = store.Handle();
  // Computed field names resolve case-insensitively, just as column names do.
  short twice = dwGetColumnNumber(h, "TWICE");
  short label = dwGetColumnNumber(h, "label");
  EXPECT_EQ(twice, 3);
  EXPECT_EQ(label, 4);
  double value = 0;
  EXPECT_EQ(dwGetItemDouble(h, 1, twice, &value, 0, 0), 1);
  EXPECT_EQ(value, 42.0);
  EXPECT_EQ(dwGetItemDouble(h, 2, twice, &value, 0, 0), -6) << "null in arithmetic";
  char buffer[16] = {};
  // Row 2's label is "y" plus "!", so its length is 2.
  EXPECT_EQ(dwGetItemLength(h, 2, label, 0, 0), 2);
  EXPECT_EQ(dwGetItemString(h, 2, label, buffer, sizeof buffer, 0, 0), 1);
  EXPECT_STREQ(buffer, "y!");
  // A failed evaluation answers -1, which differs from the -6 of a null result.
  EXPECT_EQ(dwGetItemDouble(h, 1, dwGetColumnNumber(h, "broken"), &value, 0, 0), -1);
  long one = 1;
  EXPECT_EQ(dwSetItemLong(h, 1, twice, &one), -1) << "computed fields are read-only";
  EXPECT_EQ(dwengine_test::Describe(h, "twice.ColType"), "number");
}

// A computed field written without name= is read by the name the runtime
// gives it, as Describe knows it.
TEST(ComputedItemsTest, AnUnnamedOneIsReadByItsGeneratedName) {
  // The text takes the generated name obj_1 and the unnamed compute takes obj_2. Among items, the
  // compute is still numbered 2, since only the one column precedes it.
  CStore store = CStore::FromSyntax(
      "release 9; datawindow(units=0) detail(height=60) table(column=(type=long name=n)) "
      "text(band=detail text=\"Count\") "
      "compute(band=detail expression=\"'Rows: ' + string(rowcount())\") "
      "data(4,5,)");
  HWND h = store.Handle();
  ASSERT_EQ(dwengine_test::Describe(h, "obj_2.Type"), "compute");
  short rows = dwGetColumnNumber(h, "obj_2");
  EXPECT_EQ(rows, 2);
  char buffer[16] = {};
  EXPECT_EQ(dwGetItemString(h, 1, rows, buffer, sizeof buffer, 0, 0), 1);
  // rowcount() counts the two data rows, so row 1 reads "Rows: 2".
  EXPECT_STREQ(buffer, "Rows: 2");
  EXPECT_EQ(dwGetColumnNumber(h, "obj_1"), 0) << "a text is no item";
}

}  // namespace
