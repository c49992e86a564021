// The realistic fixtures and the working stores' syntaxes: they compile, hold
// what their source says, and survive the written syntax unchanged.
#include <gtest/gtest.h>

#include "dwsyntax/dw_parser.h"
#include "dwsyntax/dw_source_file.h"
#include "dwsyntax/dw_writer.h"
#include "pbrt/dwsyntax/dw_test_support.h"

namespace {

using namespace pbrt::dwsyntax;
using dwsyntax_test::Lookup;

// Reads a fixture by name through LoadDwSourceFile and then parses it. The checks are EXPECT
// rather than ASSERT because gtest's fatal assertions work only in functions returning void. On a
// failed load or parse the test goes on with whatever model the parser left, and the caller's own
// checks then fail as well. The fixture name leads the parse message so the failing file is plain.
CDwModel Load(const std::string& name) {
  std::string text, error;
  EXPECT_TRUE(LoadDwSourceFile(dwsyntax_test::FixturePath(name), text, error)) << error;
  CDwModel model;
  CDwSyntaxError syntaxError;
  EXPECT_TRUE(ParseDwSyntax(text, model, syntaxError)) << name << ": " << syntaxError.Text();
  return model;
}

// Parses text that the writer produced. On failure the whole syntax is printed after the message,
// so the reported line and position can be matched against it.
CDwModel Reparse(const std::string& syntax) {
  CDwModel model;
  CDwSyntaxError error;
  EXPECT_TRUE(ParseDwSyntax(syntax, model, error)) << error.Text() << "\n" << syntax;
  return model;
}

// The parameter is a fixture name in the form FixturePath takes, such as
// "wild/unnamed_objects.srd".
class DwSourceTest : public testing::TestWithParam<std::string> {};

TEST_P(DwSourceTest, RoundTripsThroughTheWrittenSyntax) {
  CDwModel model = Load(GetParam());
  // An empty parse would round-trip trivially, so a non-empty datawindow block and at least one
  // table column are required before any comparison means anything.
  ASSERT_FALSE(model.DataWindow.Empty());
  ASSERT_FALSE(model.Table.Columns.empty());

  // With header and data: everything comes back.
  std::string full = WriteDwSyntax(model, CDwWriteOptions{true, true});
  // Model equality catches anything the writer drops or the parser reads differently. The next
  // check compares bytes, so writing the reparsed model must give exactly the same text, not just
  // an equal model.
  CDwModel again = Reparse(full);
  EXPECT_TRUE(again == model);
  EXPECT_EQ(WriteDwSyntax(again, CDwWriteOptions{true, true}), full);

  // DataWindow.Syntax alone, then its data clause appended as a copy does.
  CDwModel copy = Reparse(WriteDwSyntax(model) + "\r\n" + WriteDwData(model));
  // The default write followed by WriteDwData is the form a copied syntax takes. These three
  // fields are copied from the original so that the comparison covers only what that text carries.
  // Everything else, data rows included, must come back from it.
  copy.ExportHeader = model.ExportHeader;
  copy.ExportComments = model.ExportComments;
  copy.HasData = model.HasData;
  EXPECT_TRUE(copy == model);
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  // Keeps what follows the first '/' and drops everything from the first '.', so
  // "wild/binary_section.srd" becomes "binary_section". With no '/', find gives npos, npos + 1
  // wraps to 0, and the whole name is kept. Because gtest needs unique names, stems must differ
  // across folders within one list.
  std::string name = info.param.substr(info.param.find('/') + 1);
  return name.substr(0, name.find('.'));
}

// The same test runs once for each name in each list. The Fixtures and WorkingStores prefixes keep
// equal stems in the two lists apart.
INSTANTIATE_TEST_SUITE_P(Fixtures, DwSourceTest, testing::ValuesIn(dwsyntax_test::FixtureNames()), TestName);
INSTANTIATE_TEST_SUITE_P(WorkingStores, DwSourceTest, testing::ValuesIn(dwsyntax_test::WorkingStoreNames()), TestName);

struct CStoreCase {
  const char* File;
  size_t Length;
  int Release;
  std::vector<std::string> Columns;
  const char* Sort;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CStoreCase& c, std::ostream* os) { *os << c.File; }

class DwWorkingStoreTest : public testing::TestWithParam<CStoreCase> {};

// The fixture holds the syntax byte for byte as the library passes it.
TEST_P(DwWorkingStoreTest, CompilesVerbatim) {
  const CStoreCase& c = GetParam();
  // ReadBytes is used rather than LoadDwSourceFile, so the size check and the parse see the file
  // exactly as stored. A changed line ending or blank alters the length and fails at the next
  // check.
  std::string bytes = dwsyntax_test::ReadBytes(dwsyntax_test::FixturePath(std::string("working_stores/") + c.File));
  ASSERT_EQ(bytes.size(), c.Length);
  // rfind with start 0 can only match at offset 0, so this is a starts-with test: the stored
  // syntax opens with a blank before release.
  EXPECT_EQ(bytes.rfind(" release ", 0), 0u);
  CDwModel model;
  CDwSyntaxError error;
  ASSERT_TRUE(ParseDwSyntax(bytes, model, error)) << error.Text();
  EXPECT_EQ(model.Release, c.Release);
  // Every store case is expected to have processing 1 and exactly three bands.
  EXPECT_EQ(model.DataWindow.Text("processing"), "1");
  EXPECT_EQ(model.Bands.size(), 3u);
  // ASSERT so the loop below never indexes past the parsed columns.
  ASSERT_EQ(model.Table.Columns.size(), c.Columns.size());
  for (size_t i = 0; i < c.Columns.size(); ++i) {
    EXPECT_EQ(model.Table.Columns[i].Name, c.Columns[i]);
    // The lower-cased name must find the same index, so FindColumn ignores letter case: in
    // grid_column_store, "MaxTextWidth" is found as "maxtextwidth" at index 2.
    EXPECT_EQ(model.FindColumn(ToLowerAscii(c.Columns[i])), static_cast<int>(i));
  }
  // Text returns its second argument when the attribute is absent. Sort strings that are present
  // are compared verbatim, including trailing blanks and the uneven spacing of "BandSeq A, Y A ,X
  // A".
  EXPECT_EQ(model.Table.Attributes.Text("sort", "<none>"), c.Sort);
}

// Sizes and releases are those of the stored files: release 9 for the first four, 6 for the rest.
const CStoreCase kStores[] = {
    {"font_store.srd",
     698,
     9,
     {"name", "size", "italic", "strikeout", "color", "bold", "underline", "xlfont"},
     "<none>"},
    {"num_format_store.srd", 279, 9, {"format", "xlnumformat"}, "<none>"},
    {"cell_format_store.srd",
     1304,
     9,
     {"xlformat", "xlfont", "xlnumformat", "bkcolor", "alignh", "alignv", "wrap", "borderleft", "borderright",
      "bordertop", "borderbottom", "borderleftcolor", "borderrightcolor", "bordertopcolor", "borderbottomcolor"},
     "<none>"},
    {"font_metrics_store.srd",
     577,
     9,
     {"name", "size", "bold", "spacecharwidth", "spacecharheight", "hFont"},
     "<none>"},
    {"grid_column_store.srd", 385, 6, {"x1", "x2", "MaxTextWidth"}, "x1 A, x2 A "},
    {"page_break_store.srd", 223, 6, {"RowNum"}, "RowNum A "},
    {"band_row_store.srd",
     1016,
     6,
     {"y1", "y2", "textrect_y1", "textrect_y2", "topspace", "bottomspace", "TopLine", "BottomLine", "OldRowNum",
      "NewRowNum"},
     "y1 A, y2 A "},
    {"report_order_store.srd", 469, 6, {"name", "BandSeq", "x", "Y"}, "BandSeq A, Y A ,X A"},
};

// Names each case by the file's stem, so "font_store.srd" gives "font_store".
INSTANTIATE_TEST_SUITE_P(Stores, DwWorkingStoreTest, testing::ValuesIn(kStores),
                         [](const testing::TestParamInfo<CStoreCase>& info) {
                           std::string name = info.param.File;
                           return name.substr(0, name.find('.'));
                         });

TEST(DwWorkingStoreTest, TypesAndInitialValues) {
  CDwModel cells = Load("working_stores/cell_format_store.srd");
  // "xlFont" is looked up in a different letter case from the "xlfont" listed in kStores, and its
  // type must read as unsigned long.
  EXPECT_EQ(cells.Table.Columns[cells.FindColumn("xlFont")].Type.Base, EDwBaseType::ULong);
  CDwModel bands = Load("working_stores/band_row_store.srd");
  // Looked up in lower case although kStores spells the column TopLine. It must be char of size 1
  // with initial 0.
  const CDwTableColumn& topLine = bands.Table.Columns[bands.FindColumn("topline")];
  EXPECT_EQ(topLine.Type.Base, EDwBaseType::Char);
  EXPECT_EQ(topLine.Type.Size, 1);
  EXPECT_EQ(topLine.Attributes.Text("initial"), "0");
  CDwModel order = Load("working_stores/report_order_store.srd");
  EXPECT_EQ(order.Table.Columns[0].Type.Spelling, "char(100)");
  EXPECT_EQ(order.Table.Columns[0].Attributes.Text("initial", "<none>"), "");
}

// One Lookup check: a fixture, a path in Lookup's form, and the exact text expected back.
struct CLookupCase {
  const char* File;
  const char* Path;
  const char* Expected;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CLookupCase& c, std::ostream* os) { *os << c.File << " " << c.Path; }

class DwFixtureLookupTest : public testing::TestWithParam<CLookupCase> {};

// Each case loads and parses its fixture afresh.
TEST_P(DwFixtureLookupTest, Answers) { EXPECT_EQ(Lookup(Load(GetParam().File), GetParam().Path), GetParam().Expected); }

// Expected texts hold decoded characters: a tab between a default value and its expression, and CR
// LF inside multi-line texts. Paths mix letter case and use the band: and col: prefixes for bands
// and table columns. The nosuch cases expect "<missing>" for an unknown object or attribute.
const CLookupCase kLookups[] = {
    {"employee_grid.srd", "datawindow.processing", "1"},
    {"employee_grid.srd", "datawindow.Print.Margin.Left", "110"},
    {"employee_grid.srd", "band:detail.color",
     "1073741824\tif(mod(getrow(), 2) = 0, rgb(240, 240, 240), rgb(255, 255, 255))"},
    {"employee_grid.srd", "EMP_ID_T.text", "Employee\r\nID"},
    {"employee_grid.srd", "salary.Color",
     "33554432\tif(salary > 50000, rgb(0, 128, 0), if(salary < 30000, 255, 33554432))"},
    {"employee_grid.srd", "compute_total.expression", "sum(salary for all)"},
    {"employee_grid.srd", "compute_total.border", "0"},
    {"employee_grid.srd", "col:status.initial", "A"},
    {"employee_grid.srd", "col:dept_id.values", "R & D\t100/Sales\t200/Finance\t300/Marketing\t400/Shipping\t500/"},
    {"employee_grid.srd", "nosuch.text", "<missing>"},
    {"employee_grid.srd", "emp_id.nosuch", "<missing>"},
    {"order_tabular.srd", "title_t.border", "0"},
    {"order_tabular.srd", "region.dddw.name", "d_region_list"},
    {"order_tabular.srd", "r_title.brush.hatch", "6"},
    {"order_tabular.srd", "l_header.pen.width", "9"},
    {"order_tabular.srd", "table.arguments", "<list>"},
    {"customer_freeform.srd", "id_t.text", "Customer\r\nnumber:"},
    {"customer_freeform.srd", "name_t.text", "Name:"},
    {"customer_freeform.srd", "t_note.text", "Tilde ~ and 'quote' kept"},
    {"customer_freeform.srd", "gb_address.border", "5"},
    {"dept_salary_group.srd", "dept_total.expression", "sum(salary for group 1)"},
    {"dept_salary_group.srd", "dept_total.band", "trailer.1"},
    {"dept_salary_group.srd", "status.band", "header.2"},
    {"product_nup.srd", "datawindow.rows_per_detail", "3"},
    {"product_nup.srd", "name_3.row_in_detail", "3"},
    {"sales_crosstab.srd", "q4_t.band", "header[2]"},
    {"sales_crosstab.srd", "band:header[2].color", "12632256"},
    {"sales_graph.srd", "gr_sales.category", "quarter"},
    {"sales_graph.srd", "gr_sales.range", "0"},
    {"sales_graph.srd", "gr_sales.depth", "100"},
    {"sales_graph.srd", "gr_sales.title", "Sales by Quarter\r\n(all regions)"},
    {"dept_tree.srd", "datawindow.tree.indent", "64"},
    {"dept_tree.srd", "band:tree.level.2.height", "76"},
    {"composite_orders_report.srd", "dw_sales.dataobject", "composite_child_sales"},
    {"composite_orders_report.srd", "dw_sales.nest_arguments", "<list>"},
    {"customer_label.srd", "datawindow.label.columns", "3"},
    {"wild/unnamed_objects.srd", "obj_1.text", "Open Invoices"},
    {"wild/unnamed_objects.srd", "obj_3.text", "Amount"},
    {"wild/unnamed_objects.srd", "obj_4.x2", "1609"},
    {"wild/unnamed_objects.srd", "obj_7.expression", "'Page ' + page() + ' of ' + pageCount()"},
    {"wild/commented_keywords.srd", "note_t.text", "Note // remark"},
    {"wild/commented_keywords.srd", "old_t.text", "<missing>"},
    {"wild/binary_section.srd", "ole_logo.clientname", "Paint"},
    {"wild/binary_section.srd", "ole_logo.target", "<all>"},
};

// No name generator is given, so gtest names these cases by index. PrintTo shows the file and path
// in failure output.
INSTANTIATE_TEST_SUITE_P(Lookups, DwFixtureLookupTest, testing::ValuesIn(kLookups));

TEST(DwFixtureTest, GroupFixtureHasTwoLevels) {
  CDwModel model = Load("dept_salary_group.srd");
  // ASSERT so that Groups[1] below is in range.
  ASSERT_EQ(model.Groups.size(), 2u);
  EXPECT_TRUE(model.Groups[0].NewPage());
  EXPECT_FALSE(model.Groups[1].NewPage());
  // ByColumns lists the by= columns in source order.
  EXPECT_EQ(model.Groups[1].ByColumns(), (std::vector<std::string>{"dept_id", "status"}));
  EXPECT_EQ(model.Data.RowCount(), 7u);
  // At takes the row first and then the column, both counted from 0. Decimals are built from their
  // digit string.
  EXPECT_TRUE(model.Data.At(4, 5) == CDwCell(CDwDecimal{"29800.125"}));
  EXPECT_TRUE(IsNull(model.Data.At(5, 5)));
}

TEST(DwFixtureTest, GridFixtureData) {
  CDwModel model = Load("employee_grid.srd");
  ASSERT_EQ(model.Data.RowCount(), 8u);
  int badge = model.FindColumn("BADGE_NO");
  // ASSERT keeps a failed lookup from calling At with a negative column.
  ASSERT_GE(badge, 0);
  // 4294967295 is the largest 32-bit unsigned value, and 2147483648 is one past the largest signed
  // one, so this column's values must be read as unsigned 32-bit.
  EXPECT_TRUE(model.Data.At(0, badge) == CDwCell(uint32_t{4294967295u}));
  EXPECT_TRUE(model.Data.At(2, badge) == CDwCell(uint32_t{2147483648u}));
  EXPECT_TRUE(IsNull(model.Data.At(4, badge)));
  EXPECT_TRUE(model.Data.At(0, model.FindColumn("start_date")) == CDwCell(CDwDate{1994, 2, 26}));
  // A name with an apostrophe reads back unchanged.
  EXPECT_TRUE(model.Data.At(7, model.FindColumn("emp_lname")) == CDwCell(std::string("O'Brien")));
}

TEST(DwFixtureTest, FreeformFixtureTypes) {
  CDwModel model = Load("customer_freeform.srd");
  ASSERT_EQ(model.Data.RowCount(), 2u);
  // discount must compare as the float 0.05f, last_contact as a date-time, and notes with its
  // embedded double quotes intact. Object types come back in lower case, such as "ellipse" and
  // "button".
  EXPECT_TRUE(model.Data.At(0, model.FindColumn("discount")) == CDwCell(0.05f));
  EXPECT_TRUE(model.Data.At(1, model.FindColumn("last_contact")) ==
              CDwCell(CDwDateTime{CDwDate{2024, 1, 19}, CDwTime{16, 40, 12, 0}}));
  EXPECT_TRUE(model.Data.At(1, model.FindColumn("notes")) == CDwCell(std::string("Quote: \"rush orders\" only")));
  EXPECT_EQ(model.Objects[model.FindObject("oval_status")].Type, "ellipse");
  EXPECT_EQ(model.Objects[model.FindObject("cb_edit")].Type, "button");
}

TEST(DwFixtureTest, TrailingBlocksAreKept) {
  CDwModel model = Load("employee_grid.srd");
  std::vector<std::string> keywords;
  // OtherBlocks keeps the blocks outside the known kinds, and this list pins both which blocks
  // they are and their source order.
  for (const CDwBlock& block : model.OtherBlocks) keywords.push_back(block.Keyword);
  EXPECT_EQ(keywords, (std::vector<std::string>{"htmltable", "htmlgen", "xhtmlgen", "cssgen", "xmlgen", "xsltgen",
                                                "jsgen", "export.xml", "import.xml", "export.pdf", "export.xhtml"}));
}

// Exports in the wild: each fixture shows one form that real sources have.
TEST(DwWildFixtureTest, UnnamedObjectsAreNamedInObjectOrder) {
  // Unnamed objects get obj_<n> in object order while named ones keep their names, so the
  // numbering runs past customer_t and the three columns without using them.
  CDwModel model = Load("wild/unnamed_objects.srd");
  std::vector<std::string> names, types;
  for (const CDwObject& object : model.Objects) {
    names.emplace_back(object.RuntimeName());
    types.push_back(object.Type);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"obj_1", "obj_2", "customer_t", "obj_3", "obj_4", "invoice_id", "customer",
                                             "amount", "obj_5", "obj_6", "obj_7"}));
  EXPECT_EQ(types, (std::vector<std::string>{"text", "text", "text", "text", "line", "column", "column", "column",
                                             "compute", "rectangle", "compute"}));
  // The written syntax adds no name=.
  EXPECT_EQ(WriteDwSyntax(model).find("obj_"), std::string::npos);
}

TEST(DwWildFixtureTest, ReleaseWithADecimalPart) {
  CDwModel model = Load("wild/release_decimal.srd");
  // Release is stored as a number, so 12.5 compares exactly, and the written text must start with
  // that same release.
  EXPECT_EQ(model.Release, 12.5);
  EXPECT_EQ(WriteDwSyntax(model).rfind("release 12.5;\r\n", 0), 0u);
  EXPECT_EQ(Load("wild/crosstab_indexed.srd").Release, 10.5);
}

TEST(DwWildFixtureTest, CommentedOutKeywordsAreSkipped) {
  // Commented-out columns, objects and blocks are dropped: one column, two objects and only
  // htmlgen remain. A '//' inside data values is kept as text, with or without blanks around it.
  CDwModel model = Load("wild/commented_keywords.srd");
  ASSERT_EQ(model.Table.Columns.size(), 1u);
  EXPECT_EQ(model.Objects.size(), 2u);
  ASSERT_EQ(model.OtherBlocks.size(), 1u);
  EXPECT_EQ(model.OtherBlocks[0].Keyword, "htmlgen");
  ASSERT_EQ(model.Data.RowCount(), 2u);
  EXPECT_TRUE(model.Data.At(0, 0) == CDwCell(std::string("a // b")));
  EXPECT_TRUE(model.Data.At(1, 0) == CDwCell(std::string("c//d")));
}

TEST(DwWildFixtureTest, BinaryDataSectionIsNoSyntax) {
  std::string text, error;
  // The loader is checked before the parser. Its text has no Binary Data section and ends at the
  // htmltable line with its CR LF, so everything after that line is cut before parsing.
  ASSERT_TRUE(LoadDwSourceFile(dwsyntax_test::FixturePath("wild/binary_section.srd"), text, error)) << error;
  EXPECT_EQ(text.find("Binary Data"), std::string::npos);
  const std::string last = "htmltable(border=\"1\" )\r\n";
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
  CDwModel model = Load("wild/binary_section.srd");
  EXPECT_EQ(model.Objects[model.FindObject("ole_logo")].Type, "ole");
  EXPECT_EQ(model.Data.RowCount(), 2u);
}

TEST(DwWildFixtureTest, CrosstabAttributesWithAnIndex) {
  CDwModel model = Load("wild/crosstab_indexed.srd");
  ASSERT_TRUE(model.HasCrosstab);
  // Indexed names such as crosstabdata(1) are stored with the index as part of the name. The
  // writer puts them back with a blank on each side and the value quoted.
  EXPECT_EQ(model.Crosstab.Attributes.Text("crosstabdata(1)"), "sum(amount for crosstab)");
  EXPECT_EQ(model.Crosstab.Attributes.Text("crosstabdata(2)"), "count(amount for crosstab)");
  EXPECT_EQ(model.Crosstab.Attributes.Text("sourcenames"), "region, quarter, amount");
  EXPECT_NE(WriteDwSyntax(model).find(" crosstabdata(2)=\"count(amount for crosstab)\" "), std::string::npos);
}

TEST(DwWildFixtureTest, DataAsPowerBuilderWritesIt) {
  CDwModel model = Load("wild/data_forms.srd");
  ASSERT_EQ(model.Data.RowCount(), 3u);
  const int start = model.FindColumn("start_time"), logged = model.FindColumn("logged");
  const int hours = model.FindColumn("hours"), breaks = model.FindColumn("breaks");
  // The fourth CDwTime field holds the fraction of a second, compared field by field: 500000 in
  // row 1 of start_time and 250000 in the logged value of row 0.
  EXPECT_TRUE(model.Data.At(0, start) == CDwCell(CDwTime{8, 30, 0, 0}));
  EXPECT_TRUE(model.Data.At(1, start) == CDwCell(CDwTime{14, 0, 0, 500000}));
  EXPECT_TRUE(model.Data.At(0, logged) == CDwCell(CDwDateTime{CDwDate{2004, 3, 15}, CDwTime{8, 29, 58, 250000}}));
  EXPECT_TRUE(model.Data.At(2, logged) == CDwCell(CDwDateTime{CDwDate{2004, 3, 16}, CDwTime{6, 0, 0, 0}}));
  EXPECT_TRUE(model.Data.At(0, hours) == CDwCell(CDwDecimal{"7.50"}));
  // Nulls sit in single cells next to values in the same column, hours in row 1 and breaks in row
  // 2, so nulls are kept per cell.
  EXPECT_TRUE(IsNull(model.Data.At(1, hours)));
  EXPECT_TRUE(model.Data.At(2, hours) == CDwCell(CDwDecimal{"8.25"}));
  EXPECT_TRUE(model.Data.At(1, breaks) == CDwCell(int32_t{1}));
  EXPECT_TRUE(IsNull(model.Data.At(2, breaks)));
}

TEST(DwFixtureTest, CompositeChildrenAreFixturesToo) {
  // Each report object's dataobject names another fixture by stem, so the child is loaded as
  // <dataobject>.srd and must hold at least one object. A missing child file fails through Load's
  // checks.
  CDwModel composite = Load("composite_orders_report.srd");
  EXPECT_EQ(composite.DataWindow.Text("processing"), "5");
  for (const CDwObject& object : composite.Objects) {
    if (object.Type != "report") continue;
    CDwModel child = Load(std::string(object.Attributes.Text("dataobject")) + ".srd");
    EXPECT_FALSE(child.Objects.empty());
  }
}

}  // namespace
