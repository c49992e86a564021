// Display formats as DataWindows carry them, against the number format each
// becomes. The regional formats are fixed (decimal comma, dd.mm.yyyy,
// hh:mm:ss, a euro amount) so that every expected text is known.
#include <gtest/gtest.h>

#include <string>

#include "layout/dw_layout.h"
#include "layout_fixture.h"

namespace {

using layouttest::CLayoutTest;

class DisplayFormatTest : public CLayoutTest {
 protected:
  void SetUp() override {
    CLayoutTest::SetUp();
    UseTestLocale();
  }
};

struct FormatCase {
  const char* Name;
  const char* Format;
  const char* ColumnType;
  const char* Expected;
};

const FormatCase kCases[] = {
    {"plain number", "#,##0.00", "decimal(2)", "#,##0.00"},
    {"two sections with colour", "#,##0.00;[RED](#,##0.00)", "number", "#,##0.00;[RED](#,##0.00)"},
    {"colour in every section", "[BLUE]#,##0;[RED]-#,##0;[GREEN]0", "long", "[BLUE]#,##0;[RED]-#,##0;[GREEN]0"},
    {"four sections keep three", "#,##0.00;[RED](#,##0.00);0.00;'n/a'", "decimal(2)", "#,##0.00;[RED](#,##0.00);0.00"},
    {"one trailing semicolon goes", "#,##0;", "long", "#,##0"},
    {"a lone semicolon stays", ";", "long", ";"},
    {"blanks around are trimmed", "  0.00  ", "number", "0.00"},
    {"general on a number", "[general]", "long", "General"},
    {"general on no type", "[General]", "", "General"},
    {"general on a date", "[General]", "date", "dd.mm.yyyy"},
    {"general twice on a date", "[general] [general]", "date", "dd.mm.yyyy dd.mm.yyyy"},
    {"general on a datetime", "[general]", "datetime", "dd.mm.yyyy hh:mm:ss"},
    {"general on a time", "[general]", "time", "hh:mm:ss"},
    {"general on decimal(2)", "[general]", "decimal(2)", "0,00"},
    {"general on decimal(0)", "[general]", "decimal(0)", "0"},
    {"general with a unit on decimal(2)", "[general] kg", "decimal(2)", "0,00"},
    {"general on a plain decimal", "[general]", "decimal", "0,00"},
    {"string mask", "@@@@@", "char", "General"},
    {"phone mask", "(@@@) @@@-@@@@", "char", "General"},
    {"currency", "[currency]", "decimal(2)", "#.##0,00 \"EUR\""},
    {"dollar amounts", "$#,##0.00;($#,##0.00)", "decimal(2)", "$#,##0.00;($#,##0.00)"},
    {"percent", "0.00%", "number", "0.00%"},
    {"short date and time", "[shortdate] [time]", "datetime", "dd.mm.yyyy hh:mm:ss"},
    {"placeholder in capitals", "[SHORTDATE]", "date", "dd.mm.yyyy"},
    {"long date", "[longdate]", "date", "dddd, d. mmmm yyyy"},
    {"date with more text", "[date] hh:mm", "datetime", "dd.mm.yyyy hh:mm"},
    {"date mask", "mm/dd/yyyy", "date", "mm/dd/yyyy"},
    {"datetime mask", "dd/mm/yyyy hh:mm", "datetime", "dd/mm/yyyy hh:mm"},
    {"time mask", "hh:mm:ss.ffffff", "time", "hh:mm:ss.ffffff"},
    {"literal text", "'Total: '#,##0", "long", "\"Total: \"#,##0"},
    {"literal unit", "###,###.00 'kg'", "number", "###,###.00 \"kg\""},
    {"escaped characters", "###\\-##\\-####", "long", "###\\-##\\-####"},
    {"empty", "", "long", ""},
};

TEST_F(DisplayFormatTest, ConvertsEachFormatAsTheTableSays) {
  CDwLayout layout(Context.get());
  for (const FormatCase& c : kCases) {
    std::string format = c.Format;
    std::string expression = "kept";
    layout.ConvertDisplayFormat(format, expression, c.ColumnType);
    EXPECT_EQ(format, c.Expected) << c.Name;
    EXPECT_EQ(expression, "kept") << c.Name;
  }
}

TEST_F(DisplayFormatTest, AnExpressionAfterATabIsSplitOff) {
  CDwLayout layout(Context.get());
  struct {
    const char* Format;
    const char* Format2;
    const char* Expression;
  } cases[] = {
      {"#,##0.00\tif(amount < 0, '[red]#,##0.00', '#,##0.00')", "#,##0.00",
       "if(amount < 0, \"[red]#,##0.00\", \"#,##0.00\")"},
      // As Describe gives it when the quotes around the value stay.
      {"\"0.00 \tif(x > 0, '0.0', '0')\"", "\"0.00 ", "if(x > 0, \"0.0\", \"0\")"},
      {"0.00\t'0.000 \"", "0.00", "\"0.000"},
  };
  for (const auto& c : cases) {
    std::string format = c.Format;
    std::string expression = "before";
    layout.ConvertDisplayFormat(format, expression, "number");
    EXPECT_EQ(format, c.Format2) << c.Format;
    EXPECT_EQ(expression, c.Expression) << c.Format;
  }
}

TEST_F(DisplayFormatTest, AnEmptyFormatLeavesTheExpressionAsPassed) {
  CDwLayout layout(Context.get());
  std::string format;
  std::string expression = "if(x, '0', '0.0')";
  layout.ConvertDisplayFormat(format, expression, "number");
  EXPECT_EQ(format, "");
  EXPECT_EQ(expression, "if(x, '0', '0.0')");
}

TEST_F(DisplayFormatTest, ALocaleFormatHoldingItsPlaceholderIsNotReplacedAgain) {
  Context->TimeFormat = "[time] hh:mm";
  CDwLayout layout(Context.get());
  std::string format = "[time]";
  std::string expression;
  layout.ConvertDisplayFormat(format, expression, "time");
  EXPECT_EQ(format, "[time] hh:mm");
}

TEST_F(DisplayFormatTest, FormatsOfARealReportConvert) {
  HWND dw = LoadFixture("region_sales_report.srd");
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
  struct {
    const char* Object;
    const char* ColumnType;
    const char* Format;
    const char* Expression;
  } cases[] = {
      {"quantity", "long", "#,##0", ""},
      {"amount", "decimal(2)", "#,##0.00;[RED](#,##0.00);0.00", ""},
      {"sold", "datetime", "dd/mm/yyyy hh:mm", "if(isnull(sold), \"\", \"dd/mm/yyyy hh:mm\")"},
      {"grand_total", "decimal(2)", "#.##0,00 \"EUR\"", ""},
      {"page_c", "char", "General", ""},
      {"region", "char", "General", ""},
  };
  for (const auto& c : cases) {
    std::string format;
    std::string expression;
    layout.GetObjectProperty(c.Object, "Format", format, expression);
    layout.ConvertDisplayFormat(format, expression, c.ColumnType);
    EXPECT_EQ(format, c.Format) << c.Object;
    EXPECT_EQ(expression, c.Expression) << c.Object;
  }
}

}  // namespace
