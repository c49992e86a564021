// Refused sources: a clear message at the right place, never a crash.
#include <gtest/gtest.h>

#include "dwsyntax/dw_parser.h"
#include "dwsyntax/dw_source_file.h"
#include "pbrt/dwsyntax/dw_test_support.h"

namespace {

using pbrt::dwsyntax::CDwModel;
using pbrt::dwsyntax::CDwSyntaxError;
using pbrt::dwsyntax::ParseDwSyntax;

struct CErrorCase {
  const char* Name;
  std::string Text;
  size_t Line;
  size_t Position;
  const char* Message;  // part of the message
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CErrorCase& c, std::ostream* os) { *os << c.Name; }

class DwParseErrorTest : public testing::TestWithParam<CErrorCase> {};

TEST_P(DwParseErrorTest, ReportsWhereAndWhy) {
  const CErrorCase& c = GetParam();
  CDwModel model;
  CDwSyntaxError error;
  // ASSERT so that a source which parses is reported once, not with every follow-on check.
  ASSERT_FALSE(ParseDwSyntax(c.Text, model, error));
  EXPECT_EQ(error.Line, c.Line) << error.Text();
  EXPECT_EQ(error.Position, c.Position) << error.Text();
  EXPECT_NE(error.Message.find(c.Message), std::string::npos) << error.Text();
  // Text() must begin with "line L, position ", carrying the same line number as the field.
  EXPECT_EQ(error.Text().rfind("line " + std::to_string(c.Line) + ", position ", 0), 0u) << error.Text();
  // Even where the datawindow block or objects came before the error, the model shows none of them
  // after a refusal, so callers never see a half-read source.
  EXPECT_TRUE(model.Objects.empty() && model.DataWindow.Empty());
}

const CErrorCase kErrors[] = {
    {"Empty", "  \r\n ", 2, 2, "the syntax is empty"},
    {"NoDataWindowBlock", "release 9;\r\nheader(height=0 )", 2, 18, "no 'datawindow(' block"},
    {"UnterminatedQuote", "datawindow(units=0 )\r\ntext(band=header text=\"abc name=t )", 2, 23, "never closed"},
    {"UnterminatedSingleQuote", "datawindow(units=0 ) text(text='abc", 1, 32, "never closed"},
    {"TildeAtTheEnd", "datawindow(units=0 ) text(text=\"abc~", 1, 32, "never closed"},
    {"UnclosedBlock", "release 9;\r\n  datawindow(units=0 ", 2, 3, "'datawindow(' is never closed"},
    {"UnclosedList", "datawindow(units=0 ) table(column=(type=long name=a ", 1, 35, "'column=(' is never closed"},
    {"UnclosedBareParens", "datawindow(units=0 ) table(column=(type=char(10", 1, 45, "the '(' here is never closed"},
    {"AttributeWithoutValue", "datawindow(units= )", 1, 12, "'units' has no value"},
    {"EqualsWithoutName", "datawindow(=1 )", 1, 12, "'=' without an attribute name"},
    {"QuotedName", "datawindow(\"units\"=1 )", 1, 12, "cannot name an attribute"},
    {"SemicolonInBlock", "datawindow(units=0; )", 1, 19, "unexpected ';'"},
    {"WordWithoutBlock", "datawindow(units=0 )\r\nhello world", 2, 1, "expected '(' after 'hello'"},
    {"StrayParenthesis", "datawindow(units=0 ) )", 1, 22, "expected a block name"},
    {"BadRelease", "release x; datawindow(units=0 )", 1, 9, "version number"},
    {"BadDecimalRelease", "release 10.x; datawindow(units=0 )", 1, 9, "version number"},
    {"ReleaseWithTwoDots", "release 10.5.1; datawindow(units=0 )", 1, 9, "version number"},
    {"QuoteInComment", "datawindow(units=0 )\r\n// it's commented\r\ntext(text=\"abc", 3, 11, "never closed"},
    {"SecondRelease", "release 9; release 8; datawindow(units=0 )", 1, 12, "second 'release'"},
    {"SecondDataWindow", "datawindow(units=0 ) datawindow(units=1 )", 1, 22, "second 'datawindow('"},
    {"SecondTable", "datawindow(units=0 ) table() table()", 1, 30, "second 'table('"},
    {"SecondCrosstab", "datawindow(units=0 ) crosstab() crosstab()", 1, 33, "second 'crosstab('"},
    {"BandTwice", "datawindow(units=0 ) header(height=1 ) Header(height=2 )", 1, 40, "band 'header' is given twice"},
    {"GroupWithoutLevel", "datawindow(units=0 ) group(by=(\"a\") )", 1, 22, "level="},
    {"GroupLevelZero", "datawindow(units=0 ) group(level=0 )", 1, 22, "level="},
    {"DataWithoutColumns", "datawindow(units=0 ) data(1,2,)", 1, 22, "no columns"},
    {"DataNotWholeRows",
     "datawindow(units=0 ) table(column=(type=long name=a ) column=(type=long name=b ) )\r\ndata(1,2,3,)", 2, 1,
     "3 values, not whole rows of 2 columns"},
    {"DataUnclosed", "datawindow(units=0 ) table(column=(type=long name=a ) ) data(1,", 1, 57,
     "'data(' is never closed"},
    {"DataNestedList", "datawindow(units=0 ) table(column=(type=long name=a ) ) data((1))", 1, 62, "only values"},
    // Well formed, but refused as PowerBuilder's syntax reader refuses it.
    {"UnknownColumnType", "datawindow(units=0 ) table(column=(type=lnog name=invoice_no ) )", 1, 36,
     "the type 'lnog' of column 'invoice_no' is not a column type"},
    {"TypeWithASizeItTakesNot", "datawindow(units=0 ) table(column=(name=a type=long(4) ) )", 1, 43,
     "the type 'long(4)' of column 'a' is not a column type"},
    {"ColumnIdBeyondTheTable",
     "datawindow(units=0 ) table(column=(type=long name=a ) column=(type=long name=b ) )\r\n"
     "column(band=detail id=3 name=b )",
     2, 20, "the column object 'b' has id=3, which names no column of the table (it has 2 columns)"},
    {"ColumnIdZero", "datawindow(units=0 ) table(column=(type=long name=a ) )\r\ncolumn(band=detail id=0 name=a )", 2,
     20, "has id=0, which names no column of the table (it has 1 column)"},
    {"ColumnIdNotANumber",
     "datawindow(units=0 ) table(column=(type=long name=a ) )\r\ncolumn(band=detail id=a name=a )", 2, 20,
     "has id=a, which names no column"},
    {"ColumnObjectBeforeTheTable",
     "datawindow(units=0 ) column(band=detail id=2 )\r\ntable(column=(type=long name=a ) )", 1, 41,
     "the column object 'obj_1' has id=2"},
    {"DataValueNotALong", "datawindow(units=0 ) table(column=(type=long name=invoice_no ) )\r\ndata(4100, \"abc\",)", 2,
     12, "row 2, column 'invoice_no': 'abc' is not a valid long value"},
    {"DataValueNotADate",
     "datawindow(units=0 ) table(column=(type=date name=due ) column=(type=char(5) name=b ) )\r\n"
     "data(\"2024-02-30\",\"x\",)",
     2, 6, "row 1, column 'due': '2024-02-30' is not a valid date value"},
    {"NestedTooDeeply", "datawindow(units=0 x=" + std::string(100, '(') + std::string(100, ')') + ")", 1, 85,
     "too deeply"},
};

// Each case is named by its Name field, which must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Errors, DwParseErrorTest, testing::ValuesIn(kErrors),
                         [](const testing::TestParamInfo<CErrorCase>& info) { return info.param.Name; });

// Every prefix of a real source is either a complete source or refused with
// a message; none may crash or hang.
class DwTruncatedFixtureTest : public testing::TestWithParam<std::string> {};

TEST_P(DwTruncatedFixtureTest, EveryCutIsHandled) {
  std::string text, errorText;
  ASSERT_TRUE(pbrt::dwsyntax::LoadDwSourceFile(dwsyntax_test::FixturePath(GetParam()), text, errorText)) << errorText;
  size_t refused = 0;
  // The step is 1 + cut / 50: every byte up to 50, then about every 11th byte near 500 and every
  // 101st near 5000, so long fixtures stay quick. Only proper prefixes are parsed, starting with
  // the empty one.
  for (size_t cut = 0; cut < text.size(); cut += 1 + cut / 50) {
    CDwModel model;
    CDwSyntaxError error;
    // A string_view prefix avoids copying the text for each cut.
    if (!ParseDwSyntax(std::string_view(text).substr(0, cut), model, error)) {
      // A prefix that happens to end a complete source may parse, so only refusals are checked,
      // for a message and a line number of at least 1.
      ++refused;
      EXPECT_FALSE(error.Message.empty());
      EXPECT_GE(error.Line, 1u);
    }
  }
  EXPECT_GT(refused, 0u);
}

// So is a real source with a syntax character dropped in anywhere.
TEST_P(DwTruncatedFixtureTest, EveryBreakIsHandled) {
  std::string text, errorText;
  ASSERT_TRUE(pbrt::dwsyntax::LoadDwSourceFile(dwsyntax_test::FixturePath(GetParam()), text, errorText)) << errorText;
  size_t refused = 0;
  // The step 1 + size / 200 gives about 200 positions per fixture whatever its length, and each
  // position is tried with eight syntax characters.
  for (size_t at = 0; at < text.size(); at += 1 + text.size() / 200) {
    for (char c : {'"', '\'', '(', ')', '=', '~', ',', ';'}) {
      std::string broken = text;
      // The byte is replaced, not inserted, so the length stays the same. Many replacements still
      // parse, for example inside quoted text, so only refusals are checked.
      broken[at] = c;
      CDwModel model;
      CDwSyntaxError error;
      if (!ParseDwSyntax(broken, model, error)) {
        ++refused;
        EXPECT_FALSE(error.Message.empty());
      }
    }
  }
  EXPECT_GT(refused, 0u);
}

// Names cases as TestName does in the fixture tests, by the file's stem after the first '/'.
INSTANTIATE_TEST_SUITE_P(Fixtures, DwTruncatedFixtureTest, testing::ValuesIn(dwsyntax_test::FixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.substr(info.param.find('/') + 1);
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
