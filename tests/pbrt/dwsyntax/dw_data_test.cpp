// Values of data blocks, converted by their column's type.
#include <gtest/gtest.h>

#include "dwsyntax/dw_data.h"
#include "dwsyntax/dw_parser.h"
#include "dwsyntax/dw_writer.h"
#include "pbrt/dwsyntax/dw_test_support.h"

namespace {

using namespace pbrt::dwsyntax;
using dwsyntax_test::ParseOk;

// One conversion case. It gives the column type text, the value text, whether the value was quoted
// in the block, whether it should convert, and the cell expected when it does.
struct CValueCase {
  const char* Name;
  const char* Type;
  const char* Text;
  bool Quoted;
  bool Valid;
  CDwCell Expected;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CValueCase& c, std::ostream* os) { *os << c.Name; }

class DwDataValueTest : public testing::TestWithParam<CValueCase> {};

TEST_P(DwDataValueTest, Converts) {
  const CValueCase& c = GetParam();
  CDwCell cell;
  std::string error;
  bool ok = ConvertDataValue(CDwColumnType::Parse(c.Type), c.Text, c.Quoted, cell, error);
  ASSERT_EQ(ok, c.Valid) << error;
  if (ok) {
    EXPECT_TRUE(cell == c.Expected);
  } else {
    // A refused value must be quoted in the error message, so the message points at the offending
    // text.
    EXPECT_NE(error.find(c.Text), std::string::npos) << error;
  }
}

// Rules the cases pin down. A bare null in any case is null, while a quoted "null" is text. Long
// is exactly the int32 range, ulong takes 0 through 2^32-1 and no sign, and quoting does not stop
// a long converting. Number accepts an exponent; decimal refuses one but keeps all 20 digits as
// text. Dates accept - or / and check leap years and months. A fourth colon field in a time is
// microseconds of up to six digits, so ":250000" is 250000 µs while ".5" is 500000. A date alone
// in a datetime is midnight. An unknown type keeps the text. An empty text converts to nothing.
const CValueCase kValues[] = {
    {"CharKeepsBlanks", "char(10)", " a b ", true, true, std::string(" a b ")},
    {"CharBareWord", "char(10)", "abc", false, true, std::string("abc")},
    {"BareNullIsNull", "char(10)", "null", false, true, std::monostate{}},
    {"BareNullAnyCase", "long", "NULL", false, true, std::monostate{}},
    {"QuotedNullIsText", "char(10)", "null", true, true, std::string("null")},
    {"LongMin", "long", "-2147483648", false, true, int32_t{INT32_MIN}},
    {"LongMax", "long", "2147483647", false, true, int32_t{INT32_MAX}},
    {"LongQuoted", "long", "42", true, true, int32_t{42}},
    {"LongTooLarge", "long", "2147483648", false, false, {}},
    {"LongFraction", "long", "1.5", false, false, {}},
    {"ULongZero", "ulong", "0", false, true, uint32_t{0}},
    {"ULongMax", "ulong", "4294967295", false, true, uint32_t{UINT32_MAX}},
    {"ULongHighBit", "ulong", "3221225472", false, true, uint32_t{3221225472u}},
    {"ULongTooLarge", "ulong", "4294967296", false, false, {}},
    {"ULongNegative", "ulong", "-1", false, false, {}},
    {"Number", "number", "-12.5", false, true, -12.5},
    {"NumberExponent", "number", "1.5e3", false, true, 1500.0},
    {"NumberNotNumeric", "number", "12x", false, false, {}},
    {"NumberEmpty", "number", "", true, false, {}},
    {"Real", "real", "0.1", false, true, 0.1f},
    {"DecimalKeepsDigits", "decimal(2)", "12345678901234567.89", false, true, CDwDecimal{"12345678901234567.89"}},
    {"DecimalNoExponent", "decimal(2)", "1e5", false, false, {}},
    {"Date", "date", "2024-02-29", true, true, CDwDate{2024, 2, 29}},
    {"DateSlashes", "date", "1999/12/31", false, true, CDwDate{1999, 12, 31}},
    {"DateNotLeapYear", "date", "2023-02-29", true, false, {}},
    {"DateMonth13", "date", "2023-13-01", true, false, {}},
    {"Time", "time", "23:59:59.5", true, true, CDwTime{23, 59, 59, 500000}},
    {"TimeShort", "time", "7:05", true, true, CDwTime{7, 5, 0, 0}},
    {"TimeHour24", "time", "24:00:00", true, false, {}},
    {"TimeColonFraction", "time", "08:30:00:250000", true, true, CDwTime{8, 30, 0, 250000}},
    {"TimeColonFractionZero", "time", "22:15:30:000000", true, true, CDwTime{22, 15, 30, 0}},
    {"TimeColonFractionTooLong", "time", "08:30:00:1234567", true, false, {}},
    {"DateTime", "datetime", "2024-01-31 10:20:30.123456", true, true,
     CDwDateTime{CDwDate{2024, 1, 31}, CDwTime{10, 20, 30, 123456}}},
    {"DateTimeColonFraction", "datetime", "2004-03-15 08:29:58:250000", true, true,
     CDwDateTime{CDwDate{2004, 3, 15}, CDwTime{8, 29, 58, 250000}}},
    {"DateTimeDateOnly", "datetime", "2024-01-31", true, true, CDwDateTime{CDwDate{2024, 1, 31}, CDwTime{}}},
    {"Timestamp", "timestamp", "2024-01-31 00:00:01", true, true,
     CDwDateTime{CDwDate{2024, 1, 31}, CDwTime{0, 0, 1, 0}}},
    {"DateTimeGarbage", "datetime", "2024-01-31 x", true, false, {}},
    {"UnknownTypeIsText", "blob", "abc", true, true, std::string("abc")},
};

// Each instance is named by its case's Name.
INSTANTIATE_TEST_SUITE_P(Types, DwDataValueTest, testing::ValuesIn(kValues),
                         [](const testing::TestParamInfo<CValueCase>& info) { return info.param.Name; });

// Expected parse of a type text: base type, size (-1 when none is given), the lowercased spelling
// kept, and whether the type is a known one.
struct CTypeCase {
  const char* Text;
  EDwBaseType Base;
  int Size;
  const char* Spelling;
  bool Known;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CTypeCase& c, std::ostream* os) { *os << c.Text; }

class DwColumnTypeTest : public testing::TestWithParam<CTypeCase> {};

// Worked cases. "Char(100)" keeps size 100 and is spelled "char(100)". "long(4)" keeps base Long
// and size 4 but is not known. "char(n)" is Char with size -1 and not known. "int", "longlong" and
// "blob" are Other but known. "lnog", "string" and "" are Other and not known.
TEST_P(DwColumnTypeTest, Parses) {
  CDwColumnType type = CDwColumnType::Parse(GetParam().Text);
  EXPECT_EQ(type.Base, GetParam().Base);
  EXPECT_EQ(type.Size, GetParam().Size);
  EXPECT_EQ(type.Spelling, GetParam().Spelling);
  EXPECT_EQ(type.Known, GetParam().Known);
}

// Every spelling PowerBuilder writes is known; anything else is not, even
// where it starts like a type.
INSTANTIATE_TEST_SUITE_P(Types, DwColumnTypeTest,
                         testing::Values(CTypeCase{"char(50)", EDwBaseType::Char, 50, "char(50)", true},
                                         CTypeCase{"Char(100)", EDwBaseType::Char, 100, "char(100)", true},
                                         CTypeCase{"char", EDwBaseType::Char, -1, "char", true},
                                         CTypeCase{"decimal(2)", EDwBaseType::Decimal, 2, "decimal(2)", true},
                                         CTypeCase{"decimal", EDwBaseType::Decimal, -1, "decimal", true},
                                         CTypeCase{"ulong", EDwBaseType::ULong, -1, "ulong", true},
                                         CTypeCase{"LONG", EDwBaseType::Long, -1, "long", true},
                                         CTypeCase{"number", EDwBaseType::Number, -1, "number", true},
                                         CTypeCase{"real", EDwBaseType::Real, -1, "real", true},
                                         CTypeCase{"datetime", EDwBaseType::DateTime, -1, "datetime", true},
                                         CTypeCase{"Timestamp", EDwBaseType::DateTime, -1, "timestamp", true},
                                         CTypeCase{"date", EDwBaseType::Date, -1, "date", true},
                                         CTypeCase{"time", EDwBaseType::Time, -1, "time", true},
                                         CTypeCase{"int", EDwBaseType::Other, -1, "int", true},
                                         CTypeCase{"longlong", EDwBaseType::Other, -1, "longlong", true},
                                         CTypeCase{"blob", EDwBaseType::Other, -1, "blob", true},
                                         CTypeCase{"lnog", EDwBaseType::Other, -1, "lnog", false},
                                         CTypeCase{"string", EDwBaseType::Other, -1, "string", false},
                                         CTypeCase{"long(4)", EDwBaseType::Long, 4, "long(4)", false},
                                         CTypeCase{"char(n)", EDwBaseType::Char, -1, "char(n)", false},
                                         CTypeCase{"", EDwBaseType::Other, -1, "", false}));

const char kTwoColumns[] =
    "release 9; datawindow(units=0 ) table(column=(type=long name=a ) column=(type=char(5) name=b ) )\r\n";

TEST(DwDataBlockTest, RowsAreRowMajorWithOrWithoutTrailingComma) {
  // Both forms fill the two columns row-major: the first with commas and a trailing comma, the
  // second with blanks, a CRLF and no trailing comma.
  for (const char* data : {"data(1,\"x\",2,null,)", "data( 1 , \"x\" ,\r\n 2, null )"}) {
    CDwModel model = ParseOk(std::string(kTwoColumns) + data);
    ASSERT_TRUE(model.HasData);
    ASSERT_EQ(model.Data.RowCount(), 2u) << data;
    EXPECT_TRUE(model.Data.At(0, 0) == CDwCell(int32_t{1}));
    EXPECT_TRUE(model.Data.At(0, 1) == CDwCell(std::string("x")));
    EXPECT_TRUE(model.Data.At(1, 0) == CDwCell(int32_t{2}));
    EXPECT_TRUE(IsNull(model.Data.At(1, 1)));
  }
}

TEST(DwDataBlockTest, DataBeforeTheTableIsConvertedToo) {
  // The values are held until the table gives their types, so 7 becomes a uint32 cell.
  CDwModel model = ParseOk("datawindow(units=0 ) data(7,) table(column=(type=ulong name=a ) )");
  ASSERT_EQ(model.Data.RowCount(), 1u);
  EXPECT_TRUE(model.Data.At(0, 0) == CDwCell(uint32_t{7}));
}

TEST(DwDataBlockTest, NullClauseOfSeveralColumnsMeansNoRows) {
  // With two columns, data(null ) means no rows, and it is written back in the same form.
  CDwModel model = ParseOk(std::string(kTwoColumns) + "data(null ) ");
  EXPECT_TRUE(model.HasData);
  EXPECT_EQ(model.Data.RowCount(), 0u);
  EXPECT_EQ(WriteDwData(model), "data(null ) ");
}

// With one column the same clause is a row holding null, before the table as
// after it; an empty block of one column is written so that it reads back empty.
TEST(DwDataBlockTest, NullClauseOfOneColumnIsOneNullRow) {
  // Both cases are one long column, with the data after the table and, in the second, before it
  // with NULL in capitals.
  for (const char* text : {"datawindow(units=0 ) table(column=(type=long name=a ) )\r\ndata(null ) ",
                           "datawindow(units=0 ) data(NULL ) table(column=(type=long name=a ) )"}) {
    CDwModel model = ParseOk(text);
    ASSERT_EQ(model.Data.RowCount(), 1u) << text;
    EXPECT_TRUE(IsNull(model.Data.At(0, 0)));
    // The one null row is written with a trailing comma, so it cannot be read back as the no-rows
    // form.
    EXPECT_EQ(WriteDwData(model), "data(null,) ");
  }
  CDwModel empty = ParseOk("datawindow(units=0 ) table(column=(type=long name=a ) )\r\ndata() ");
  EXPECT_TRUE(empty.HasData);
  EXPECT_EQ(empty.Data.RowCount(), 0u);
  EXPECT_EQ(WriteDwData(empty), "data() ");
  // The whole syntax written and parsed again still has no rows.
  EXPECT_EQ(ParseOk(WriteDwSyntax(empty, CDwWriteOptions{false, true})).Data.RowCount(), 0u);
}

TEST(DwDataBlockTest, OneNullRowKeepsItsComma) {
  CDwModel model = ParseOk("datawindow(units=0 ) table(column=(type=long name=a ) )\r\ndata(null,)");
  ASSERT_EQ(model.Data.RowCount(), 1u);
  EXPECT_TRUE(IsNull(model.Data.At(0, 0)));
  EXPECT_EQ(WriteDwData(model), "data(null,) ");
}

TEST(DwDataBlockTest, WrittenValuesReadBackExactly) {
  // The first row tests escapes: ~" is a quote and ~~ a tilde, while tab, CR and LF stay literal
  // inside quotes. Decimal and date values are quoted. The second row is null in every column.
  CDwModel model = ParseOk(
      "datawindow(units=0 ) table(column=(type=char(20) name=c ) column=(type=long name=l ) "
      "column=(type=ulong name=u ) column=(type=number name=n ) column=(type=real name=r ) "
      "column=(type=decimal(4) name=d ) column=(type=date name=dt ) column=(type=time name=t ) "
      "column=(type=datetime name=ts ) )\r\n"
      "data(\"a ~\"q~\" ~~ \t\r\n\",-2147483648,4294967295,0.1,0.1,\"-0.0001\",\"2024-02-29\",\"00:00:00.000001\","
      "\"1999-12-31 23:59:59\",\r\n"
      "null,null,null,null,null,null,null,null,null,)");
  CDwModel again = ParseOk(WriteDwSyntax(model, CDwWriteOptions{false, true}));
  EXPECT_TRUE(again.Data == model.Data);
  EXPECT_EQ(again.Data.RowCount(), 2u);
  // The written text must decode to: a, "q", a tilde, then tab, CR and LF.
  EXPECT_TRUE(again.Data.At(0, 0) == CDwCell(std::string("a \"q\" ~ \t\r\n")));
}

}  // namespace

namespace {

// A value that is not of its column's type is refused where it stands, as
// PowerBuilder refuses the source, whether the table comes before the data
// block or after it. An empty text is no value of any type: null.
TEST(DwDataBlockTest, ValuesNotOfTheirColumnsTypeAreRefused) {
  // Column types are id long, hours decimal(2), breaks long and start time.
  const std::string table =
      "table(column=(type=long name=id ) column=(type=decimal(2) name=hours ) column=(type=long name=breaks ) "
      "column=(type=time name=start ) )\r\n";
  // In row 1, "" in hours is null and 08:30:00:000000 is 8:30. In row 2, 7.50 is a decimal and " "
  // in start is null.
  const std::string good = "data(1,\"\",null,\"08:30:00:000000\",\r\n 2,7.50,2,\" \",)";
  // Row 2 puts "12:00:00" in breaks, a long column, so parsing must stop there.
  const std::string bad = "data(1,\"\",null,\"08:30:00:000000\",\r\n 2,7.50,\"12:00:00\",\"noon\",)";
  struct {
    std::string Text;
    size_t Line;
  } orders[] = {{"datawindow(units=0 ) " + table + bad, 3}, {"datawindow(units=0 ) " + bad + " " + table, 2}};
  for (const auto& order : orders) {
    CDwModel model;
    CDwSyntaxError error;
    ASSERT_FALSE(ParseDwSyntax(order.Text, model, error)) << order.Text;
    EXPECT_EQ(error.Text(), "line " + std::to_string(order.Line) +
                                ", position 9: row 2, column 'breaks': '12:00:00' is not a valid long value");
  }
  // The good block must convert the same whichever side of the table it stands on.
  for (const std::string& text : {"datawindow(units=0 ) " + table + good, "datawindow(units=0 ) " + good + table}) {
    CDwModel model = ParseOk(text);
    ASSERT_EQ(model.Data.RowCount(), 2u);
    EXPECT_TRUE(IsNull(model.Data.At(0, 1)));
    EXPECT_TRUE(model.Data.At(0, 3) == CDwCell(CDwTime{8, 30, 0, 0}));
    EXPECT_TRUE(model.Data.At(1, 1) == CDwCell(CDwDecimal{"7.50"}));
    EXPECT_TRUE(IsNull(model.Data.At(1, 3)));
  }
}

}  // namespace

namespace {

// The forms PowerBuilder writes its data blocks in. Each case's table has the
// columns long a, char(5) b, datetime c; `rows` is the block read back by
// row, values joined with '|' (null as "null").
struct CBlockCase {
  // Case name for test naming.
  const char* Name;
  // The data clause under test.
  const char* Block;
  // The expected rows, cells joined with | and rows with " / ".
  const char* Rows;
};

void PrintTo(const CBlockCase& c, std::ostream* os) { *os << c.Name; }

// Null shows as "null"; any other cell shows as the block would write it, so text and datetimes
// come out quoted and numbers bare.
std::string CellText(const CDwCell& cell) {
  if (IsNull(cell)) return "null";
  std::string text;
  AppendDataValue(cell, text);
  return text;
}

class DwDataBlockFormTest : public testing::TestWithParam<CBlockCase> {};

TEST_P(DwDataBlockFormTest, ReadsWholeRows) {
  const CBlockCase& c = GetParam();
  const std::string table =
      "table(column=(type=long name=a ) column=(type=char(5) name=b ) column=(type=datetime name=c ) )\r\n";
  // The table before the data converts values as they come; after it, once
  // the block is read: both must agree.
  const std::string head = "release 9; datawindow(units=0 ) ";
  // The block is read once after the table and once before it; both must give the same rows.
  for (const std::string& text : {head + table + c.Block, head + c.Block + " " + table}) {
    CDwModel model = ParseOk(text);
    std::string rows;
    for (size_t row = 0; row < model.Data.RowCount(); ++row) {
      if (row > 0) rows += " / ";
      for (size_t column = 0; column < 3; ++column) rows += (column ? "|" : "") + CellText(model.Data.At(row, column));
    }
    EXPECT_EQ(rows, c.Rows) << text;
  }
}

// Blanks separate values as commas do, and a bare 34 in the char column becomes the text "34". A
// bare date and time one blank apart join into one datetime value. A colon fraction of 250000 is
// written back as .250000, and a zero fraction is dropped. A date alone in the datetime column
// gains 00:00:00.
const CBlockCase kBlocks[] = {
    {"Commas", "data(1,\"x\",\"2005-02-02 10:00:00\",)", "1|\"x\"|\"2005-02-02 10:00:00\""},
    {"BlanksBetweenValues", "data(null  34 null\r\n2 \"yang\" null)", "null|\"34\"|null / 2|\"yang\"|null"},
    {"NullThenQuoted", "data(7 null \"2005-02-02\",)", "7|null|\"2005-02-02 00:00:00\""},
    {"UnquotedDateTime", "data(1,\"x\",2005-02-02 00:00:00:000000,)", "1|\"x\"|\"2005-02-02 00:00:00\""},
    {"UnquotedDateTimeAmongBlanks", "data(1 \"x\" 2005-02-02 08:30:00:250000 2 \"y\" 2005-02-03 00:00:00)",
     "1|\"x\"|\"2005-02-02 08:30:00.250000\" / 2|\"y\"|\"2005-02-03 00:00:00\""},
    {"CommaBeforeTheParenthesis", "data(1,\"x\",null,\r\n2,\"y\",null,)", "1|\"x\"|null / 2|\"y\"|null"},
    {"NoCommaBeforeTheParenthesis", "data(1,\"x\",null,2,\"y\",null )", "1|\"x\"|null / 2|\"y\"|null"},
    {"MixedSeparators", "data(1, \"x\" null\r\n 2 ,\"y\",2005-02-02 00:00:00,)",
     "1|\"x\"|null / 2|\"y\"|\"2005-02-02 00:00:00\""},
};

INSTANTIATE_TEST_SUITE_P(Forms, DwDataBlockFormTest, testing::ValuesIn(kBlocks),
                         [](const testing::TestParamInfo<CBlockCase>& info) { return info.param.Name; });

// A date and a time one blank apart join only where the column is a
// datetime: a date column beside a time column keeps them apart.
TEST(DwDataBlockTest, DateBesideTimeColumnStaysTwoValues) {
  // Four bare values fill date, time, date, time: two rows, (2005-02-02, 10:00) and (2005-02-03,
  // 11:00).
  CDwModel model = ParseOk(
      "datawindow(units=0 ) table(column=(type=date name=d ) column=(type=time name=t ) )\r\n"
      "data(2005-02-02 10:00:00 2005-02-03 11:00:00,)");
  ASSERT_EQ(model.Data.RowCount(), 2u);
  EXPECT_TRUE(model.Data.At(0, 0) == CDwCell(CDwDate{2005, 2, 2}));
  EXPECT_TRUE(model.Data.At(1, 1) == CDwCell(CDwTime{11, 0, 0, 0}));
}

}  // namespace
