// Decimal columns in the engine: items, computed fields and aggregates stay
// exact, and every number read hands out the double nearest the exact value.
// Also the answers that need the engine's own formats and DataWindows: a
// number mask's null section, a string of an Evaluate, a tree's expansion.
#include <gtest/gtest.h>

#include <string>

#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_host.h"
#include "dwengine/dw_window.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

using dwengine_test::CStore;
using dwengine_test::Describe;

// Amounts whose double sum is 7823.650000000001; the data block is written
// as PowerBuilder writes one: blanks between values, the datetime unquoted,
// a comma before the closing parenthesis.
const char kInvoice[] =
    "release 9; datawindow(units=0) detail(height=60) summary(height=40) "
    "table(column=(type=char(8) name=item) column=(type=decimal(2) name=amount) column=(type=long name=qty) "
    "column=(type=datetime name=billed)) "
    "compute(band=detail name=line_total expression=\"amount * qty\") "
    "compute(band=detail name=running expression=\"cumulativesum(amount for all)\") "
    "compute(band=summary name=total expression=\"sum(amount for all)\") "
    "compute(band=summary name=average expression=\"avg(amount for all)\") "
    "compute(band=summary name=with_tax expression=\"round(sum(amount * qty for all) * 1.075, 2)\") "
    "data(\"a\" 2605.55 1 2005-02-02 00:00:00:000000\r\n\"b\" 2605.55 2 2005-02-03 10:30:00:000000\r\n"
    "\"c\" 7.00 1 null,)";

double ItemDouble(HWND h, long row, const char* column) {
  double value = -1;
  EXPECT_EQ(dwGetItemDouble(h, row, dwGetColumnNumber(h, column), &value, 0, 0), 1) << column << " row " << row;
  return value;
}

TEST(DwDecimalItemsTest, SumsAreExact) {
  CStore store = CStore::FromSyntax(kInvoice);
  HWND h = store.Handle();
  ASSERT_EQ(FNX_DataWindowGetRowCount(h), 3);
  EXPECT_EQ(ItemDouble(h, 1, "total"), 5218.10);
  EXPECT_EQ(ItemDouble(h, 3, "running"), 5218.10);
  EXPECT_EQ(ItemDouble(h, 2, "running"), 5211.10);
  EXPECT_EQ(ItemDouble(h, 2, "line_total"), 5211.10);
  EXPECT_EQ(ItemDouble(h, 1, "average"), 1739.366666666666666666666667);
  // 7823.65 * 1.075 = 8410.42375
  EXPECT_EQ(ItemDouble(h, 1, "with_tax"), 8410.42);
  EXPECT_EQ(Describe(h, "Evaluate('sum(amount * qty for all)', 1)"), "7823.65");
  EXPECT_EQ(Describe(h, "Evaluate('sum(amount * qty for all) = 7823.65', 1)"), "true");
  EXPECT_EQ(Describe(h, "Evaluate('amount + 0.01', 3)"), "7.01");
  char text[64] = {};
  ASSERT_EQ(dwGetItemString(h, 1, dwGetColumnNumber(h, "with_tax"), text, sizeof text, 0, 0), 1);
  EXPECT_STREQ(text, "8410.42");
}

TEST(DwDecimalItemsTest, DataBlockDateTimesReadWhole) {
  CStore store = CStore::FromSyntax(kInvoice);
  EXPECT_EQ(Describe(store.Handle(), "Evaluate('billed', 2)"), "2005-02-03 10:30:00");
  EXPECT_EQ(Describe(store.Handle(), "Evaluate('billed > 2005-02-02 12:00:00', 2)"), "true");
}

struct CAnswerCase {
  const char* Request;
  const char* Answer;
};

void PrintTo(const CAnswerCase& c, std::ostream* os) { *os << c.Request; }

class DwEngineAnswerTest : public testing::TestWithParam<CAnswerCase> {};

TEST_P(DwEngineAnswerTest, AnswersThroughDescribe) {
  CStore store = CStore::FromSyntax(kInvoice);
  EXPECT_EQ(Describe(store.Handle(), GetParam().Request), GetParam().Answer);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DwEngineAnswerTest,
    testing::Values(
        // A four-section number mask shows its fourth section for null.
        CAnswerCase{"Evaluate(\"string(billed, 'yyyy')\", 3)", ""},
        CAnswerCase{"Evaluate(\"string(if(qty > 1, qty, qty[5]), '#,##0;(#,##0);zero;none')\", 3)", "none"},
        CAnswerCase{"Evaluate(\"string(qty - 2, '#,##0;(#,##0);zero;none')\", 1)", "(1)"},
        CAnswerCase{"Evaluate(\"string(qty - 1, '#,##0;(#,##0);zero;none')\", 1)", "zero"},
        CAnswerCase{"Evaluate(\"string(qty[5], '#,##0')\", 1)", ""},
        // In a string of the expression ~" is a quote of that string.
        CAnswerCase{"Evaluate('\"say ~\"hi~\"\"', 1)", "say \"hi\""},
        CAnswerCase{"Evaluate('\"say ~\"hi~\"\" + item', 1)", "say \"hi\"a"},
        CAnswerCase{"Evaluate('~\"a~\" + item', 1)", "aa"},
        // Only a comment: no value.
        CAnswerCase{"Evaluate('/* later */', 1)", ""}, CAnswerCase{"Evaluate('IsExpanded(1, 1)', 1)", "false"}));

// A TreeView DataWindow opens expanded down to its default level.
TEST(DwDecimalItemsTest, TreeOpensExpandedToItsDefaultLevel) {
  CStore store = CStore::FromFixture("dept_tree.srd");
  EXPECT_EQ(Describe(store.Handle(), "Evaluate('IsExpanded(1, 1)', 1)"), "true");
  EXPECT_EQ(Describe(store.Handle(), "Evaluate('IsExpanded(1, 2)', 1)"), "false");
}

}  // namespace
