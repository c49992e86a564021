// The lexical and grammatical forms of real exports, each as a small source.
#include <gtest/gtest.h>

#include "dwsyntax/dw_lead_bytes.h"
#include "dwsyntax/dw_parser.h"
#include "dwsyntax/dw_writer.h"
#include "pbrt/dwsyntax/dw_test_support.h"

namespace {

using dwsyntax_test::Lookup;
using dwsyntax_test::ParseOk;
using dwsyntax_test::WithDataWindow;
using pbrt::dwsyntax::CDwAttributeValue;
using pbrt::dwsyntax::CDwModel;
using pbrt::dwsyntax::CDwSyntaxError;
using pbrt::dwsyntax::ParseDwSyntax;

// One small source in a form real exports use, the Lookup path to check, and the decoded text
// expected.
struct CPitfall {
  const char* Name;
  std::string Body;  // after "release 9; datawindow(units=0 )"
  const char* Path;
  std::string Expected;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CPitfall& c, std::ostream* os) { *os << c.Name; }

class DwParserPitfallTest : public testing::TestWithParam<CPitfall> {};

// The cases cover attributes run together with no blank or split by commas, blanks around '=', and
// a '//' that opens a comment only outside quotes and bare words. Lookup reads the one value each
// case targets.
TEST_P(DwParserPitfallTest, ReadsTheValue) {
  CDwModel model = ParseOk(WithDataWindow(GetParam().Body));
  EXPECT_EQ(Lookup(model, GetParam().Path), GetParam().Expected);
}

// For escapes, ~" gives ", ~~ gives ~, and ~t, ~r and ~n give tab, CR and LF, so
// "a~"b~~c~td~re~nf" reads as a"b~c, tab, d, CR, e, LF, f. ~h41, ~066 and ~o103 are the hex,
// decimal and octal codes of A, B and C, while ~/ and ~x stay as written. Only one level is
// decoded: in TwoLevelsOfEscapes, ~"~~~" becomes "~".
const CPitfall kPitfalls[] = {
    {"NoBlankBetweenAttributes", "text(band=header text=\"a\"border=\"0\"color=\"255\" name=t )", "t.border", "0"},
    {"NoBlankAfterBareValue", "text(band=header name=t x=\"1\"y=\"2\")", "t.y", "2"},
    {"BlanksAroundEquals", "table(column=(type=long name=a ) sort = \"a A\" )", "table.sort", "a A"},
    {"BlanksAroundEqualsInBlock", "header(height = 72  color =\"536870912\" )", "band:header.height", "72"},
    {"SingleQuotes", "text(band=header text='it~'s' name=t )", "t.text", "it's"},
    {"DoubleQuoteInsideSingle", "text(band=header text='say \"hi\"' name=t )", "t.text", "say \"hi\""},
    {"TildeEscapes", "text(band=header text=\"a~\"b~~c~td~re~nf\" name=t )", "t.text", "a\"b~c\td\re\nf"},
    {"TwoLevelsOfEscapes", "table(retrieve=\"EXP2 =~\"~~~\"NY~~~\"~\"\" )", "table.retrieve", "EXP2 =\"~\"NY~\"\""},
    {"NumericEscapes", "text(band=header text=\"~h41~066~o103\" name=t )", "t.text", "ABC"},
    {"UnknownEscapeKept", "text(band=header text=\"a~/b~x\" name=t )", "t.text", "a~/b~x"},
    {"RawLineBreakInQuotes", "text(band=header text=\"Customer\r\nnumber:\" name=t )", "t.text", "Customer\r\nnumber:"},
    {"RawTabInCodeTable", "table(column=(type=char(1) name=s values=\"Active\tA/Inactive\tI/\" ) )", "col:s.values",
     "Active\tA/Inactive\tI/"},
    // A report's retrieval criteria: a tab between cells, a line per OR'd row.
    {"ReportCriteriaRawTabs", "report(band=detail dataobject=\"d_staff\" criteria=\"\t\t>= 60000\t\" name=r )",
     "r.criteria", "\t\t>= 60000\t"},
    {"ReportCriteriaOverTwoLines",
     "report(band=detail dataobject=\"d_accounts\" criteria=\"105\t\t\r\n>500\t\t\" name=r )", "r.criteria",
     "105\t\t\r\n>500\t\t"},
    {"ReportCriteriaEscapes", "report(band=detail dataobject=\"d_accounts\" criteria=\"105~t~t~r~n>500~t~t\" name=r )",
     "r.criteria", "105\t\t\r\n>500\t\t"},
    {"BareTypeWithParens", "table(column=(type=char(10) name=c ) )", "col:c.type", "char(10)"},
    {"BareDecimalType", "table(column=(type=decimal(2) name=c ) )", "col:c.type", "decimal(2)"},
    {"DefaultTabExpression", "column(band=detail name=c color=\"0~tif(salary > 50000, 255, 0)\" )", "c.color",
     "0\tif(salary > 50000, 255, 0)"},
    {"KeysIgnoreCase", "text(band=header Font.Face=\"Arial\" BackGround.Color=\"255\" name=t )", "t.font.face",
     "Arial"},
    {"ObjectNamesIgnoreCase", "text(band=header name=Emp_Name_T text=\"x\" )", "EMP_NAME_T.text", "x"},
    {"EmptyQuoted", "text(band=header text=\"\" name=t )", "t.text", ""},
    {"GroupHeaderBand", "header.1(height=76 )", "band:header.1.height", "76"},
    {"GroupTrailerBand", "trailer.2(height=12 )", "band:trailer.2.height", "12"},
    {"CrosstabHeaderBand", "header[2](height=80 )", "band:header[2].height", "80"},
    {"TreeLevelBand", "tree.level.1(height=84 )", "band:tree.level.1.height", "84"},
    {"BandNamesIgnoreCase", "Header(height=5 )", "band:header.height", "5"},
    {"UnknownObjectKept", "inkpicture(band=detail x=\"5\" name=ink_1 )", "ink_1.x", "5"},
    {"CommaSeparatedAttributes", "text(band=header,name=t,x=\"4\")", "t.x", "4"},
    {"CommentedOutBlock", "//text(band=header name=t text=\"old\" )\r\ntext(band=header name=t text=\"new\" )",
     "t.text", "new"},
    {"CommentedOutAttribute", "text(band=header name=t\r\n//x=\"1\"\r\n)", "t.x", "<missing>"},
    {"CommentAfterAttribute", "text(band=header name=t x=\"1\" // moved\r\n y=\"2\" )", "t.y", "2"},
    {"SlashesInQuotedText", "text(band=header name=t text=\"a // b\" )", "t.text", "a // b"},
    {"SlashesInBareWord", "text(band=header name=t tag=a//b )", "t.tag", "a//b"},
    {"IndexedAttributeName", "table(column=(type=long name=a ) crosstabdata(1)=\"sum(a for crosstab)\" )",
     "table.crosstabdata(1)", "sum(a for crosstab)"},
    {"IndexedAttributeNoBlanks", "table(column=(type=long name=a ) crosstabdata(1)=\"x\"crosstabdata(2) = \"y\" )",
     "table.crosstabdata(2)", "y"},
    {"IndexedAttributeListValue", "text(band=header name=t values(2)=(1, 2) )", "t.values(2)", "<list>"},
};

// Case names come from Name and must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Pitfalls, DwParserPitfallTest, testing::ValuesIn(kPitfalls),
                         [](const testing::TestParamInfo<CPitfall>& info) { return info.param.Name; });

// Text in front of the export header line, either none or "HA", does not stop the header and
// comments from being read. Each value runs from after its marker to the line end, parentheses
// included.
TEST(DwParserTest, ExportHeaderLinesWithAndWithoutPrefix) {
  for (const char* prefix : {"", "HA"}) {
    CDwModel model = ParseOk(std::string(prefix) +
                             "$PBExportHeader$d_emp.srd\r\n$PBExportComments$Employees (all)\r\nrelease 8;\r\n"
                             "datawindow(units=0 )\r\n");
    EXPECT_EQ(model.ExportHeader, "d_emp.srd") << prefix;
    EXPECT_EQ(model.ExportComments, "Employees (all)") << prefix;
    EXPECT_EQ(model.Release, 8) << prefix;
  }
}

// Blanks before the semicolon are allowed, and with no release statement Release is 0.
TEST(DwParserTest, ReleaseWithAndWithoutBlankBeforeSemicolon) {
  EXPECT_EQ(ParseOk(" release 9 ;  datawindow(units=0 )").Release, 9);
  EXPECT_EQ(ParseOk(" release 6;  datawindow(units=0 )").Release, 6);
  EXPECT_EQ(ParseOk("datawindow(units=0 )").Release, 0);
}

// Newer versions export releases with a decimal part; the written syntax
// keeps the release as it was read.
TEST(DwParserTest, ReleaseWithADecimalPart) {
  // Each text is read and written back. The written syntax must start with the release exactly as
  // given, so 19 and 2019 come back without a decimal part and "12.5 ;" loses its blank.
  const struct {
    const char* Text;
    double Release;
    const char* Written;
  } kReleases[] = {
      {"release 10.5;", 10.5, "release 10.5;\r\n"}, {"release 12.5 ;", 12.5, "release 12.5;\r\n"},
      {"release 12.6;", 12.6, "release 12.6;\r\n"}, {"release 19;", 19, "release 19;\r\n"},
      {"release 2019;", 2019, "release 2019;\r\n"},
  };
  for (const auto& c : kReleases) {
    CDwModel model = ParseOk(std::string(c.Text) + "\r\ndatawindow(units=0 )");
    EXPECT_EQ(model.Release, c.Release) << c.Text;
    EXPECT_EQ(pbrt::dwsyntax::WriteDwSyntax(model).rfind(c.Written, 0), 0u) << c.Text;
  }
}

// A commented-out keyword is not kept anywhere: the syntax written back has
// no trace of it.
TEST(DwParserTest, CommentedOutKeywordsAreDropped) {
  // "//release 9;" does not count as a second release, which would be refused. The commented
  // column and block vanish, and a final "//" with no line break after it still parses.
  CDwModel model = ParseOk(
      "release 10;\r\n//release 9;\r\ndatawindow(units=0 )\r\n"
      "table(column=(type=char(30) name=note )\r\n//column=(type=long name=old_id )\r\n retrieve=\"x\" )\r\n"
      "//htmltable(border=\"1\" )\r\nhtmlgen(clientevents=\"1\" )\r\n//");
  EXPECT_EQ(model.Release, 10);
  EXPECT_EQ(model.Table.Columns.size(), 1u);
  EXPECT_EQ(model.Table.Attributes.Text("retrieve"), "x");
  ASSERT_EQ(model.OtherBlocks.size(), 1u);
  EXPECT_EQ(model.OtherBlocks[0].Keyword, "htmlgen");
  EXPECT_EQ(pbrt::dwsyntax::WriteDwSyntax(model).find("old_id"), std::string::npos);
}

// arguments is a list of two lists, each holding a quoted name and a bare type. nest_arguments
// keeps its double parentheses as a list within a list. The group's by= list gives ByColumns in
// order, and newpage=yes reads as true.
TEST(DwParserTest, NestedListsKeepTheirShape) {
  CDwModel model =
      ParseOk(WithDataWindow("table(column=(type=long name=a ) arguments=((\"x\", number),(\"y\", string)) )\r\n"
                             "report(band=detail dataobject=\"d_child\" nest_arguments=((\"x\")) name=r )\r\n"
                             "group(level=1 by=(\"a\" , \"b\" ) newpage=yes )"));
  const CDwAttributeValue* arguments = model.Table.Attributes.Find("arguments");
  ASSERT_NE(arguments, nullptr);
  ASSERT_TRUE(arguments->IsList());
  ASSERT_EQ(arguments->Items.size(), 2u);
  const CDwAttributeValue& first = arguments->Items[0].Value;
  ASSERT_TRUE(first.IsList());
  ASSERT_EQ(first.Items.size(), 2u);
  EXPECT_EQ(first.Items[0].Value.Text, "x");
  EXPECT_EQ(first.Items[0].Value.ValueKind, CDwAttributeValue::EKind::Quoted);
  EXPECT_EQ(first.Items[1].Value.Text, "number");
  EXPECT_EQ(first.Items[1].Value.ValueKind, CDwAttributeValue::EKind::Bare);

  const CDwAttributeValue* nest = model.Objects[model.FindObject("r")].Attributes.Find("nest_arguments");
  ASSERT_NE(nest, nullptr);
  ASSERT_EQ(nest->Items.size(), 1u);
  ASSERT_TRUE(nest->Items[0].Value.IsList());
  EXPECT_EQ(nest->Items[0].Value.Items[0].Value.Text, "x");

  ASSERT_EQ(model.Groups.size(), 1u);
  EXPECT_EQ(model.Groups[0].Level, 1);
  EXPECT_EQ(model.Groups[0].ByColumns(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(model.Groups[0].NewPage());
}

// Blocks are routed by keyword whatever their order. Bands go to Bands in source order; text,
// column and compute go to Objects; crosstab and sparse go to their own slots with a flag set. The
// other three go to OtherBlocks in order, and xsltgen() keeps an empty attribute list.
TEST(DwParserTest, BlocksAreSortedIntoTheirPlaces) {
  CDwModel model = ParseOk(WithDataWindow(
      "header(height=1 ) detail(height=2 )\r\n"
      "table(column=(type=long name=a ) )\r\n"
      "text(band=header name=t1 ) column(band=detail id=1 name=a ) compute(band=detail expression=\"a*2\" name=c )\r\n"
      "crosstab(band = foreground columns = \"q\" rows = \"r\" values = \"sum(v for crosstab)\")\r\n"
      "sparse(names=\"a\")\r\n"
      "htmltable(border=\"1\" ) export.xml(headgroups=\"1\" ) xsltgen()"));
  ASSERT_EQ(model.Bands.size(), 2u);
  EXPECT_EQ(model.Bands[1].Name, "detail");
  ASSERT_EQ(model.Objects.size(), 3u);
  EXPECT_EQ(model.Objects[0].Type, "text");
  EXPECT_EQ(model.Objects[2].Type, "compute");
  EXPECT_EQ(model.Objects[2].Band(), "detail");
  EXPECT_TRUE(model.HasCrosstab);
  EXPECT_EQ(model.Crosstab.Attributes.Text("columns"), "q");
  EXPECT_TRUE(model.HasSparse);
  EXPECT_EQ(model.Sparse.Attributes.Text("names"), "a");
  ASSERT_EQ(model.OtherBlocks.size(), 3u);
  EXPECT_EQ(model.OtherBlocks[1].Keyword, "export.xml");
  EXPECT_EQ(model.OtherBlocks[2].Keyword, "xsltgen");
  EXPECT_TRUE(model.OtherBlocks[2].Attributes.Empty());
}

// Object types are stored lower-cased, so later checks compare against lower-case keywords such as
// "roundrectangle".
TEST(DwParserTest, ObjectTypesAreLowerCased) {
  CDwModel model = ParseOk(WithDataWindow("Text(band=header name=t ) RoundRectangle(band=detail name=r )"));
  EXPECT_EQ(model.Objects[0].Type, "text");
  EXPECT_EQ(model.Objects[1].Type, "roundrectangle");
}

// Char(100) splits into Base Char and Size 100, with a lower-cased Spelling. Column names keep
// their case while FindColumn ignores it. initial='' is a present empty value, distinct from the
// missing default.
TEST(DwParserTest, TableColumnsGetTypeAndName) {
  CDwModel model = ParseOk(
      WithDataWindow("table(column=(type=Char(100)  updatewhereclause=no name=name dbname='name' initial='' ) "
                     "column=(type=long updatewhereclause=no name=MaxTextWidth dbname='MaxTextWidth' initial='0' ) "
                     "sort='x1 A, x2 A ' )"));
  ASSERT_EQ(model.Table.Columns.size(), 2u);
  EXPECT_EQ(model.Table.Columns[0].Type.Base, pbrt::dwsyntax::EDwBaseType::Char);
  EXPECT_EQ(model.Table.Columns[0].Type.Size, 100);
  EXPECT_EQ(model.Table.Columns[0].Type.Spelling, "char(100)");
  EXPECT_EQ(model.Table.Columns[1].Name, "MaxTextWidth");
  EXPECT_EQ(model.FindColumn("maxtextwidth"), 1);
  EXPECT_EQ(model.Table.Columns[1].Attributes.Text("initial"), "0");
  EXPECT_EQ(model.Table.Columns[0].Attributes.Text("initial", "<none>"), "");
  EXPECT_EQ(model.Table.Attributes.Text("sort"), "x1 A, x2 A ");
}

TEST(DwParserTest, CodeTableEntries) {
  // values is split at '/' into entries, and each entry at its tab into display and then data: "On
  // leave", tab, "L/" gives Display "On leave" and Data "L". The closing '/' adds no empty third
  // entry.
  CDwModel model = ParseOk(WithDataWindow("table(column=(type=char(1) name=s values=\"Active\tA/On leave\tL/\" ) )"));
  auto entries = model.Table.Columns[0].CodeTable();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].Display, "On leave");
  EXPECT_EQ(entries[1].Data, "L");
}

// The three bytes EF BB BF, the UTF-8 byte order mark, are skipped before release.
TEST(DwParserTest, Utf8ByteOrderMarkInFrontIsIgnored) {
  EXPECT_EQ(ParseOk("\xEF\xBB\xBFrelease 9;\r\ndatawindow(units=1 )").DataWindow.Text("units"), "1");
}

// In code page 936 a character's second byte can be '~'.
TEST(DwDoubleByteTest, TrailTildeIsNoEscape) {
  // 0x81 is a lead byte in code page 936, so the 0x7E after it, a '~', is the second byte of one
  // character and not an escape. After the pair B0 A1, "~t" is an ordinary escape and becomes a
  // tab.
  const std::string source = "datawindow(units=0 ) text(band=header name=t text=\"\x81\x7E\" tag=\"\xB0\xA1~t\" )";
  CDwModel model;
  CDwSyntaxError error;
  ASSERT_TRUE(ParseDwSyntax(source, model, error, 936)) << error.Text();
  EXPECT_EQ(Lookup(model, "t.text"), "\x81\x7E");
  EXPECT_EQ(Lookup(model, "t.tag"), "\xB0\xA1\t");
  // In code page 1252 the same bytes hold the escape ~" and the quotes no longer pair.
  CDwModel western;
  // Code page 1252 has no lead bytes, so ~" escapes the closing quote and the quoted strings no
  // longer pair up.
  EXPECT_FALSE(ParseDwSyntax(source, western, error, 1252));

  pbrt::dwsyntax::CDwWriteOptions options;
  options.CodePage = 936;
  // Written for 936, the pair stays as raw bytes and the tab goes back to ~t, and the result
  // parses to an equal model.
  std::string written = pbrt::dwsyntax::WriteDwSyntax(model, options);
  EXPECT_NE(written.find("text=\"\x81\x7E\" tag=\"\xB0\xA1~t\""), std::string::npos) << written;
  CDwModel again;
  ASSERT_TRUE(ParseDwSyntax(written, again, error, 936)) << error.Text();
  EXPECT_TRUE(again == model);
  options.CodePage = 1252;
  // Written for 1252, the same lone '~' after 0x81 must be escaped as ~~.
  EXPECT_NE(pbrt::dwsyntax::WriteDwSyntax(model, options).find("text=\"\x81~~\""), std::string::npos);
}

TEST(DwDoubleByteTest, LeadBytesOfTheCodePage) {
  // Code page 936 marks 0x81 through 0xFE as lead bytes, but not 0x80 or ASCII. Code page 1252 has
  // none, so Any is false.
  pbrt::dwsyntax::CDwLeadBytes chinese(936), western(1252);
  EXPECT_TRUE(chinese.Any());
  EXPECT_TRUE(chinese.IsLead('\x81'));
  EXPECT_TRUE(chinese.IsLead('\xFE'));
  EXPECT_FALSE(chinese.IsLead('A'));
  EXPECT_FALSE(chinese.IsLead('\x80'));
  EXPECT_FALSE(western.Any());
}

TEST(DwAttributesTest, SetReplacesOrAppendsAndRemoveDropsEveryCopy) {
  CDwModel model = ParseOk(WithDataWindow("text(band=header name=t Font.Face=\"Arial\" x=1 x=2 )"));
  pbrt::dwsyntax::CDwAttributes& attributes = model.Objects[0].Attributes;
  // Set finds Font.Face ignoring case and replaces its value in place, keeping the source spelling
  // at index 2 after band and name. A name not yet present, Font.Height, is appended at the end.
  attributes.Set("font.face", CDwAttributeValue::MakeQuoted("Tahoma"));
  attributes.Set("Font.Height", CDwAttributeValue::MakeQuoted("-10"));
  EXPECT_EQ(attributes.Items()[2].Name, "Font.Face");  // keeps its place and spelling
  EXPECT_EQ(attributes.Text("FONT.FACE"), "Tahoma");
  EXPECT_EQ(attributes.Items().back().Name, "Font.Height");
  // With x given twice, Text returns the first value, "1".
  EXPECT_EQ(attributes.Text("x"), "1");
  // Remove ignores case, drops both x entries and returns true. A second Remove finds nothing and
  // returns false.
  EXPECT_TRUE(attributes.Remove("X"));
  EXPECT_FALSE(attributes.Has("x"));
  EXPECT_FALSE(attributes.Remove("x"));
}

}  // namespace
