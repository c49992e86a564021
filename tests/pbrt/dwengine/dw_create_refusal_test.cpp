// What PowerBuilder refuses when it creates a DataWindow from well-formed
// syntax: a column type that is none, a column object whose id names no
// column, a data value not of its column's type, and an expression that does
// not compile or names what the DataWindow lacks. Each is refused with the
// line and position of the fault; the forms real sources use create.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwengine/dw_expression_check.h"
#include "dwengine/dw_library.h"
#include "dwsyntax/dw_lexer.h"
#include "dwsyntax/dw_parser.h"
#include "dwsyntax/dw_source_file.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

// An invoice list as the painter exports it: a group by customer, a colour
// expression on a band and on a column, a group total and a row count.
const char kInvoices[] =
    "release 9;\r\n"
    "datawindow(units=0 timer_interval=0 color=16777215 processing=0 print.documentname=\"Open invoices\" )\r\n"
    "header(height=76 color=\"536870912\" )\r\n"
    "summary(height=88 color=\"536870912\" )\r\n"
    "footer(height=0 color=\"536870912\" )\r\n"
    "detail(height=72 color=\"536870912~tif(mod(getrow(), 2) = 0, 15790320, 536870912)\" )\r\n"
    "table(column=(type=long updatewhereclause=yes key=yes name=invoice_no dbname=\"invoice.invoice_no\" )\r\n"
    " column=(type=char(40) updatewhereclause=yes name=customer dbname=\"customer.company_name\" )\r\n"
    " column=(type=decimal(2) updatewhereclause=yes name=amount dbname=\"invoice.amount\" )\r\n"
    " column=(type=date updatewhereclause=yes name=due_date dbname=\"invoice.due_date\" )\r\n"
    " retrieve=\"SELECT invoice_no, company_name, amount, due_date FROM invoice WHERE region = :as_region\" "
    "arguments=((\"as_region\", string)) )\r\n"
    "data( 4101,\"Brightwater Foods\",1840.00,\"2024-04-03\",\r\n"
    "4102,\"Harbour ~\"Fresh~\" Ltd\",612.50,null,)\r\n"
    "group(level=1 header.height=0 trailer.height=80 by=(\"customer\" ) header.color=\"536870912\" "
    "trailer.color=\"536870912\" )\r\n"
    "text(band=header alignment=\"0\" text=\"Invoice\"border=\"0\" color=\"33554432\" x=\"9\" y=\"8\" height=\"64\" "
    "width=\"220\" name=invoice_no_t font.face=\"Tahoma\" font.height=\"-9\" font.weight=\"700\" "
    "background.mode=\"1\" background.color=\"536870912\" )\r\n"
    "column(band=detail id=1 alignment=\"0\" tabsequence=10 border=\"0\" color=\"33554432\" x=\"9\" y=\"2\" "
    "height=\"64\" width=\"220\" format=\"0000\" name=invoice_no edit.limit=0 font.face=\"Arial\" "
    "font.height=\"-9\" background.mode=\"1\" background.color=\"536870912\" )\r\n"
    "column(band=detail id=3 alignment=\"1\" tabsequence=20 border=\"0\" color=\"0~tif(amount < 0, 255, 0)\" "
    "x=\"240\" y=\"2\" height=\"64\" width=\"300\" format=\"#,##0.00\" name=amount edit.limit=0 "
    "font.face=\"Arial\" font.height=\"-9\" background.mode=\"1\" background.color=\"536870912\" )\r\n"
    "compute(band=trailer.1 alignment=\"1\" expression=\"sum(amount for group 1)\"border=\"0\" "
    "color=\"33554432\" x=\"240\" y=\"8\" height=\"64\" width=\"300\" format=\"#,##0.00\" "
    "name=c_customer_amount font.face=\"Tahoma\" font.height=\"-9\" background.mode=\"1\" "
    "background.color=\"536870912\" )\r\n"
    "compute(band=summary alignment=\"0\" expression=\"~\"Invoices listed: ~\" + string(count(invoice_no for "
    "all))\"border=\"0\" color=\"8421504\" x=\"9\" y=\"8\" height=\"64\" width=\"600\" format=\"[general]\" "
    "name=c_rows font.face=\"Tahoma\" font.height=\"-9\" background.mode=\"1\" background.color=\"536870912\" )\r\n"
    "htmltable(border=\"1\" )\r\n";

// The invoice list with `from` replaced by `to` (each must occur once).
std::string Changed(const std::string& from, const std::string& to) {
  // Each case starts from the full invoice source, so it differs from the exported form only by
  // this one plain text substitution.
  std::string text = kInvoices;
  const size_t at = text.find(from);
  // EXPECT is used instead of ASSERT because gtest's fatal ASSERT macros can only be used in
  // functions that return void. A `from` that is missing or appears twice fails the test, but a
  // text is still returned.
  EXPECT_NE(at, std::string::npos) << from;
  // The second search starts at at + 1, so it also finds a second occurrence that overlaps the
  // first.
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from << " occurs twice";
  // When `from` is missing, the source comes back unchanged, and the case then also fails its own
  // checks.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// One refusal has four parts: the edit that breaks the invoice list, a text that locates the
// fault, and the message expected after the "line L, position P: " prefix.
struct CRefusalCase {
  const char* Name;
  const char* From;
  const char* To;
  const char* At;  // the text the fault is reported at, in the changed source
  const char* Message;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CRefusalCase& c, std::ostream* os) { *os << c.Name; }

// Each entry of kRefusals becomes one instance of this parameterised test.
class DwCreateRefusalTest : public testing::TestWithParam<CRefusalCase> {};

TEST_P(DwCreateRefusalTest, IsRefusedWhereItStands) {
  const CRefusalCase& c = GetParam();
  const std::string text = Changed(c.From, c.To);
  // find takes the first occurrence. At therefore carries enough context to be unique up to the
  // fault, for example "expression=\"~\"Invoices" rather than just "expression=\"".
  const size_t at = text.find(c.At);
  // The test stops here, because an npos offset would give a meaningless line and position below.
  ASSERT_NE(at, std::string::npos) << c.At;
  size_t line = 0, position = 0;
  // The expected line and position come from the dwsyntax helper. The test therefore checks that
  // CompileDw reports the offset of At, not a particular way of counting lines and positions.
  pbrt::dwsyntax::LineAndPosition(text, at, line, position);
  std::string error;
  // A refused creation must return null and also fill error. Both are checked, so the right
  // message with a non-null result still fails.
  EXPECT_EQ(pbrt::dwengine::CompileDw(text, error), nullptr);
  // The whole message must match, prefix included. For NoSuchDay it is "line L, position P: row 1,
  // column 'due_date': '2024-04-31' is not a valid date value", with L and P at the opening quote
  // of "2024-04-31".
  EXPECT_EQ(error, "line " + std::to_string(line) + ", position " + std::to_string(position) + ": " + c.Message);
}

// Every entry is one substitution into kInvoices. The report case keeps "htmltable(" at the end of
// its replacement, so the object is inserted before the last line and the rest of the source stays
// intact.
const CRefusalCase kRefusals[] = {
    {"UnknownColumnType", "type=long updatewhereclause=yes key=yes", "type=lnog updatewhereclause=yes key=yes",
     "type=lnog",
     "the type 'lnog' of column 'invoice_no' is not a column type (char(n), long, ulong, number, real, "
     "decimal(n), date, datetime, time, timestamp, int, longlong or blob)"},
    {"ColumnIdBeyondTheTable", "id=1 ", "id=33 ", "id=33",
     "the column object 'invoice_no' has id=33, which names no column of the table (it has 4 columns)"},
    {"TextInALongColumn", "4101,", "\"abc\",", "\"abc\"",
     "row 1, column 'invoice_no': 'abc' is not a valid long value"},
    {"WordInADecimalColumn", "612.50", "\"n/a\"", "\"n/a\"",
     "row 2, column 'amount': 'n/a' is not a valid decimal(2) value"},
    {"NoSuchDay", "\"2024-04-03\"", "\"2024-04-31\"", "\"2024-04-31\"",
     "row 1, column 'due_date': '2024-04-31' is not a valid date value"},
    {"UnclosedAggregate", "sum(amount for group 1)", "sum(amount for group 1", "expression=\"sum(",
     "the expression of 'c_customer_amount' does not compile: Expecting ')' instead of end of expression"},
    {"AggregateOfNoColumn", "sum(amount for group 1)", "sum(paidx for group 1)", "expression=\"sum(",
     "the expression of 'c_customer_amount' names 'paidx', which is no column, computed field, retrieval argument "
     "or band"},
    {"ColumnNumberBeyondTheTable", "count(invoice_no for", "count(#9 for", "expression=\"~\"Invoices",
     "the expression of 'c_rows' names column #9, but the table has 4 columns"},
    {"UnterminatedText", "~\"Invoices listed: ~\" +", "'Invoices listed: +", "expression=\"'Invoices",
     "the expression of 'c_rows' does not compile: Unterminated string at position 1"},
    {"ColourOfNoColumn", "if(amount < 0", "if(amout < 0", "color=\"0~tif(amout",
     "the expression of 'amount.color' names 'amout', which is no column, computed field, retrieval argument or "
     "band"},
    {"BandColourThatDoesNotCompile", "mod(getrow(), 2)", "mod(getrow(), 2", "color=\"536870912~tif(mod",
     "the expression of 'detail.color' does not compile: Expecting ')' instead of end of expression"},
    {"UnknownCharacter", "if(amount < 0,", "if(amount < 0 ?", "color=\"0~tif(amount < 0 ?",
     "the expression of 'amount.color' does not compile: Unexpected character '?' at position 15"},
    // Beside a report's criteria, which holds no expression, its properties'
    // expressions are still judged.
    {"ReportBorderThatDoesNotCompile", "htmltable(",
     "report(band=summary dataobject=\"d_overdue\" x=\"9\" y=\"96\" height=\"200\" width=\"900\" "
     "border=\"0~tif(amount >, 2, 0)\" criteria=\"\t\t>= 500\t\" name=dw_overdue )\r\nhtmltable(",
     "border=\"0~tif(amount >",
     "the expression of 'dw_overdue.border' does not compile: Expecting a value instead of ',' at position 12"},
};

// The name generator returns Name, giving test names such as
// Faults/DwCreateRefusalTest.IsRefusedWhereItStands/NoSuchDay. gtest requires these names to be
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, DwCreateRefusalTest, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<CRefusalCase>& info) { return info.param.Name; });

// A form that must create. It has only the edit, with no place or message.
struct CCreateCase {
  const char* Name;
  const char* From;
  const char* To;
};

// gtest finds this overload through argument-dependent lookup, so a failure prints the case's
// Name.
void PrintTo(const CCreateCase& c, std::ostream* os) { *os << c.Name; }

class DwCreatesTest : public testing::TestWithParam<CCreateCase> {};

// A non-null result means creation succeeded. On a refusal, the error text is added to the failure
// message.
TEST_P(DwCreatesTest, Creates) {
  const CCreateCase& c = GetParam();
  std::string error;
  EXPECT_NE(pbrt::dwengine::CompileDw(Changed(c.From, c.To), error), nullptr) << error;
}

// Forms of real sources, each in place of one part of the invoice list.
const CCreateCase kCreates[] = {
    {"AsExported", "htmltable(", "htmltable("},
    {"GlobalFunctionOfTheApplication", "if(amount < 0,", "if(f_overdue(due_date, today(), 'NL'),"},
    {"RetrievalArgument", "if(amount < 0,", "if(as_region = 'North',"},
    {"ComputedFieldByName", "if(amount < 0,", "if(amount > c_customer_amount / 2,"},
    {"ColumnByNumber", "count(invoice_no for", "count(#1 for"},
    {"RowOffset", "if(amount < 0,", "if(amount > amount[-1],"},
    {"Case", "if(amount < 0, 255, 0)", "case(customer when 'A' then 255 when 'B', 'C' then 0 else 33554432)"},
    {"CaseWithRanges", "if(amount < 0, 255, 0)", "case(amount when is < 0 then 255 when 0 to 100 then 0 else 1)"},
    {"Distinct", "count(invoice_no for all)", "count(customer for all distinct)"},
    {"DistinctBy", "count(invoice_no for all)", "count(customer for all distinct customer, due_date)"},
    {"ForPage", "sum(amount for group 1)", "sum(amount for page)"},
    {"NoRange", "sum(amount for group 1)", "sum(amount)"},
    {"Like", "if(amount < 0,", "if(customer like 'Bright%',"},
    {"NotLike", "if(amount < 0,", "if(customer not like 'Bright%',"},
    {"InAndBetween", "if(amount < 0,", "if(invoice_no in (4101, 4102) or amount between 1 and 9,"},
    {"DecimalMark", "if(amount < 0,", "if(amount * 1.5D > 100,"},
    {"TrueAndFalse", "if(amount < 0, 255, 0)", "if(if(isnull(due_date), true, false), 255, 0)"},
    {"BandName", "if(amount < 0,", "if(f_band_height(detail) > 0,"},
    {"Describe", "if(amount < 0,", "if(long(describe('detail.height')) > 0,"},
    {"Bitmap", "~\"Invoices listed: ~\" + string(count(invoice_no for all))", "bitmap(~\"pictures\\logo.bmp~\")"},
    {"EscapedQuotes", "if(amount < 0, 255, 0)", "if(customer = ~\"Harbour ~~~\"Fresh~~~\" Ltd~\", 255, 0)"},
    {"Comment", "if(amount < 0,", "if(/* a credit */ amount < 0, // red\r\n"},
    {"DefaultWithoutExpression", "color=\"0~tif(amount < 0, 255, 0)\"", "color=\"0~t\""},
    {"TabsInATag", "name=invoice_no_t ", "name=invoice_no_t tag=\"a~tb c\" "},
    // A report's retrieval criteria: a tab between cells, a line per OR'd row.
    {"ReportCriteriaOnOneLine", "htmltable(",
     "report(band=summary dataobject=\"d_overdue\" x=\"9\" y=\"96\" height=\"200\" width=\"900\" border=\"0\" "
     "height.autosize=yes criteria=\"\t\t>= 60000\t\" trail_footer = yes  name=dw_overdue )\r\nhtmltable("},
    {"ReportCriteriaOverTwoLines", "htmltable(",
     "report(band=summary dataobject=\"d_overdue\" x=\"9\" y=\"96\" height=\"200\" width=\"900\" border=\"0\" "
     "height.autosize=yes criteria=\"105\t\t\r\n>500\t\t\" trail_footer = yes  name=dw_overdue )\r\nhtmltable("},
    {"ReportCriteriaEscaped", "htmltable(",
     "report(band=summary dataobject=\"d_overdue\" x=\"9\" y=\"96\" height=\"200\" width=\"900\" border=\"0\" "
     "height.autosize=yes criteria=\"105~t~t~r~n>500~t~t\" trail_footer = yes  name=dw_overdue )\r\nhtmltable("},
    {"IntColumn", "type=long updatewhereclause=yes key=yes", "type=int updatewhereclause=yes key=yes"},
    {"LonglongColumn", "type=long updatewhereclause=yes key=yes", "type=LongLong updatewhereclause=yes key=yes"},
    {"CharWithoutLength", "type=char(40)", "type=char"},
    {"DecimalInCapitals", "type=decimal(2)", "type=Decimal(2)"},
    {"TimestampColumn", "type=date updatewhereclause", "type=timestamp updatewhereclause"},
    {"DateInADateTimeColumn", "type=date updatewhereclause=yes name=due_date",
     "type=datetime updatewhereclause=yes name=due_date"},
    {"EmptyTextInALongColumn", "4102,", "\"\","},
    {"NullInEveryType", "4101,\"Brightwater Foods\",1840.00,\"2024-04-03\"", "null,null,null,null"},
    {"QuotedNumber", "4101,", "\"4101\","},
};

// The first form, AsExported, replaces "htmltable(" with itself, so the untouched invoice list is
// checked too.
INSTANTIATE_TEST_SUITE_P(Forms, DwCreatesTest, testing::ValuesIn(kCreates),
                         [](const testing::TestParamInfo<CCreateCase>& info) { return info.param.Name; });

// The data block's datetime as PowerBuilder writes it, unquoted.
TEST(DwCreateTest, UnquotedDateTimeValue) {
  // due_date becomes datetime first, because the bare value put in below carries a time of day.
  std::string text =
      Changed("type=date updatewhereclause=yes name=due_date", "type=datetime updatewhereclause=yes name=due_date");
  // 12 is the length of "\"2024-04-03\"" with both quotes (10 + 2). The quoted date is replaced
  // whole by the unquoted datetime.
  text.replace(text.find("\"2024-04-03\""), 12, "2024-04-03 09:30:00:000000");
  std::string error;
  EXPECT_NE(pbrt::dwengine::CompileDw(text, error), nullptr) << error;
}

// The .srd files under a folder and its subfolders (names relative to it).
void ListSources(const std::string& folder, const std::string& prefix, std::vector<std::string>& names) {
  // The ANSI Win32 find functions are used here, so this listing builds only on Windows.
  WIN32_FIND_DATAA found;
  // The pattern is folder/prefix*, where prefix is the relative path so far, ending in '/'. Each
  // recursion lists one subfolder, so names come out relative to folder, for example "sub/x.srd".
  HANDLE search = FindFirstFileA((folder + "/" + prefix + "*").c_str(), &found);
  // A folder that cannot be searched adds nothing. For the top folders, the caller's empty check
  // then fails.
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    // "." and ".." are skipped, since recursing into them would never end.
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ListSources(folder, prefix + name + "/", names);
    } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".srd") == 0) {
      names.push_back(prefix + name);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// Sources exported as ANSI text of a double-byte code page, read in it (the
// end-to-end tests convert them under it): elsewhere a trail byte that is a
// quote or a tilde ends or escapes a text where none ends.
unsigned SourceCodePage(const std::string& path) {
  // The last 19 characters are compared, the length of "tw_region_sales.srd". Any path ending in
  // that name, in any folder, gets 950; every other path gets 0.
  return path.size() >= 19 && path.compare(path.size() - 19, 19, "tw_region_sales.srd") == 0 ? 950 : 0;
}

// Every example and fixture, and the library's own working stores, creates
// as it is read: the checks at creation refuse none of them.
TEST(DwCreateTest, EverySourceOfTheProject) {
  // All paths are gathered before any file is parsed, so a top folder with no sources fails before
  // the parsing starts.
  std::vector<std::string> paths;
  for (const std::string& folder : {std::string(VELMORA_FIXTURES_DIR), std::string(VELMORA_EXAMPLES_DIR)}) {
    std::vector<std::string> names;
    ListSources(folder, "", names);
    ASSERT_FALSE(names.empty()) << folder;
    for (const std::string& name : names) paths.push_back(folder + "/" + name);
  }
  for (const std::string& path : paths) {
    std::string text, error;
    // A file that cannot be loaded stops the test, since there is no text to parse.
    ASSERT_TRUE(pbrt::dwsyntax::LoadDwSourceFile(path, text, error)) << path << ": " << error;
    pbrt::dwsyntax::CDwModel model;
    pbrt::dwsyntax::CDwSyntaxError syntaxError;
    // The engine's expression check is passed into the syntax parser, so expressions are judged as
    // the file is parsed. EXPECT reports every refused source, not only the first.
    EXPECT_TRUE(pbrt::dwsyntax::ParseDwSyntax(text, model, syntaxError, SourceCodePage(path),
                                              &pbrt::dwengine::CheckDwSourceExpression))
        << path << ": " << syntaxError.Text();
  }
}

}  // namespace
