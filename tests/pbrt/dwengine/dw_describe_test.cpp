// Describe answers per property shape on the fixtures.
#include <gtest/gtest.h>

#include "dwengine/dw_entry_points.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

using dwengine_test::CStore;
using dwengine_test::Describe;

// One Describe case for DescribeTest: a fixture to load, a request to send to Describe, and the
// exact text expected back; the suites below differ only in which values they list.
struct CDescribeCase {
  // A file name passed to CStore::FromFixture; it may include a subfolder, as
  // "working_stores/font_store.srd" and "wild/unnamed_objects.srd" do.
  const char* Fixture;
  // Either one property path, one Evaluate call, or several of these separated by blanks, tabs or
  // line breaks, as the PropertyLists suite sends.
  const char* Request;
  // Compared whole, so tabs, quotes and line breaks count; in the cases below "!" answers unknown
  // objects, properties and failed evaluations, and "?" a known property that holds no value.
  const char* Answer;
};

// Lets gtest print a failing parameter as fixture and request rather than raw bytes; the answer is
// left out because EXPECT_EQ already prints both sides.
std::ostream& operator<<(std::ostream& out, const CDescribeCase& c) { return out << c.Fixture << " " << c.Request; }

// Each case builds its own CStore, so no state passes from one case to the next, even when the
// same fixture is used.
class DescribeTest : public testing::TestWithParam<CDescribeCase> {};

// Describe's answer must equal the expected text exactly, with no trimming or case folding.
TEST_P(DescribeTest, Answers) {
  // The handle stays valid only as long as store is alive, which is the whole body of the test.
  CStore store = CStore::FromFixture(GetParam().Fixture);
  EXPECT_EQ(Describe(store.Handle(), GetParam().Request), GetParam().Answer);
}

// Fixture names shared by the suites below; each one is loaded fresh in every case that names it.
const char kGrid[] = "employee_grid.srd";
const char kTabular[] = "order_tabular.srd";
const char kGroup[] = "dept_salary_group.srd";
const char kCrosstab[] = "sales_crosstab.srd";
const char kComposite[] = "composite_orders_report.srd";
const char kTree[] = "dept_tree.srd";
const char kNup[] = "product_nup.srd";

INSTANTIATE_TEST_SUITE_P(
    Globals, DescribeTest,
    testing::Values(
        CDescribeCase{kGrid, "DataWindow.Processing", "1"}, CDescribeCase{kGrid, "datawindow.processing", "1"},
        CDescribeCase{kGrid, "DataWindow.Units", "0"}, CDescribeCase{kGrid, "DataWindow.Color", "1073741824"},
        CDescribeCase{kGrid, "DataWindow.Nested", "no"}, CDescribeCase{kComposite, "DataWindow.Nested", "yes"},
        CDescribeCase{kComposite, "DataWindow.Processing", "5"},
        CDescribeCase{kGrid, "DataWindow.Print.Orientation", "1"},
        CDescribeCase{kGrid, "DataWindow.Print.Margin.Left", "110"},
        CDescribeCase{kGrid, "DataWindow.Print.Paper.Size", "9"},
        CDescribeCase{kGrid, "DataWindow.Zoom", "100"},  // not written: the default
        CDescribeCase{kGrid, "datawindow.Rows_Per_Detail", "1"}, CDescribeCase{kNup, "datawindow.Rows_Per_Detail", "3"},
        CDescribeCase{kGrid, "DataWindow.NoSuchThing", "!"},
        CDescribeCase{kGrid, "DataWindow.Bands", "header\tsummary\tfooter\tdetail"},
        CDescribeCase{kGroup, "Datawindow.Bands",
                      "header\tsummary\tfooter\theader.1\theader.2\tdetail\ttrailer.2\ttrailer.1"},
        CDescribeCase{kTree, "DataWindow.Bands", "header\ttree.level.1\ttree.level.2\tsummary\tfooter\tdetail"},
        CDescribeCase{kCrosstab, "DataWindow.Bands", "header[1]\theader[2]\tsummary\tfooter\tdetail"},
        CDescribeCase{kCrosstab, "DataWindow.Crosstab.Columns", "quarter"},
        CDescribeCase{kCrosstab, "datawindow.sparse", "region"}, CDescribeCase{kGrid, "datawindow.sparse", "?"},
        CDescribeCase{kGrid, "DataWindow.Crosstab.Columns", "!"},
        CDescribeCase{kGrid, "DataWindow.Crosstab.StaticMode", "no"},
        CDescribeCase{kTabular, "DataWindow.NoUserPrompt", "no"}));

// Band properties are addressed as DataWindow.<band>.<property>, with group bands as header.N or
// trailer.N, crosstab headers as header[N], and tree levels as tree.level.N. A property that
// carries an expression answers as its default, a tab and the expression, all inside double
// quotes. A footer that is not written answers a height of "0".
INSTANTIATE_TEST_SUITE_P(
    Bands, DescribeTest,
    testing::Values(CDescribeCase{kGrid, "DataWindow.header.Height", "80"},
                    CDescribeCase{kGrid, "DataWindow.Header.height", "80"},
                    CDescribeCase{kGrid, "DataWindow.detail.Color",
                                  "\"1073741824\tif(mod(getrow(), 2) = 0, rgb(240, 240, 240), rgb(255, 255, 255))\""},
                    CDescribeCase{kGrid, "DataWindow.detail.Height.AutoSize", "no"},
                    CDescribeCase{kGroup, "DataWindow.header.1.Height", "96"},
                    CDescribeCase{kGroup, "DataWindow.trailer.2.Height", "76"},
                    CDescribeCase{kGroup, "DataWindow.header.1.Color", "15790320"},
                    CDescribeCase{kCrosstab, "DataWindow.header[2].Height", "80"},
                    CDescribeCase{kTree, "DataWindow.tree.level.1.Height", "84"},
                    CDescribeCase{kGrid, "DataWindow.detail.NoSuchProperty", "!"},
                    CDescribeCase{"working_stores/font_store.srd", "DataWindow.footer.Height", "0"}));

// Object properties are addressed as <object>.<property>. Lines answer x1, y1, x2 and y2 but "!"
// for x; other objects answer x but "!" for x1. "#N" addresses the column whose ID is N, and "#9"
// on the grid answers "!". A text object has no ID, and a bare object name with no property
// answers "!". Colors with expressions are quoted the same way band colors are.
INSTANTIATE_TEST_SUITE_P(
    Objects, DescribeTest,
    testing::Values(
        CDescribeCase{kGrid, "emp_id.Type", "column"}, CDescribeCase{kGrid, "EMP_ID_T.type", "text"},
        CDescribeCase{kGrid, "compute_total.Type", "compute"}, CDescribeCase{kTabular, "l_header.Type", "line"},
        CDescribeCase{kComposite, "dw_staff.Type", "report"}, CDescribeCase{kGrid, "emp_id.Band", "detail"},
        CDescribeCase{kGroup, "dept_total.Band", "trailer.1"}, CDescribeCase{kCrosstab, "q1_t.Band", "header[2]"},
        CDescribeCase{kGrid, "emp_fname.x", "265"}, CDescribeCase{kGrid, "emp_fname.Width", "411"},
        CDescribeCase{kTabular, "l_header.x1", "14"}, CDescribeCase{kTabular, "l_header.Y2", "220"},
        CDescribeCase{kTabular, "l_header.x", "!"}, CDescribeCase{kGrid, "emp_fname.x1", "!"},
        CDescribeCase{kGrid, "emp_id_t.Text", "Employee\r\nID"}, CDescribeCase{kGrid, "emp_id_t.Font.Face", "Arial"},
        CDescribeCase{kGrid, "emp_id_t.font.height", "-9"}, CDescribeCase{kGrid, "emp_id_t.Font.Weight", "700"},
        CDescribeCase{kGrid, "emp_id_t.Font.Italic", "0"},
        CDescribeCase{kGrid, "emp_id_t.BackGround.Color", "12632256"}, CDescribeCase{kGrid, "emp_id_t.Border", "6"},
        CDescribeCase{kGrid, "emp_id_t.Alignment", "2"}, CDescribeCase{kGrid, "emp_id_t.tag", "?"},
        CDescribeCase{kGrid, "salary.Color",
                      "\"33554432\tif(salary > 50000, rgb(0, 128, 0), if(salary < 30000, 255, 33554432))\""},
        CDescribeCase{kGrid, "badge_no.Visible", "\"1\tif(isnull(badge_no), 0, 1)\""},
        CDescribeCase{kGrid, "salary.Format", "$#,##0.00;[RED]($#,##0.00)"},
        CDescribeCase{kGrid, "salary.ColType", "decimal(2)"}, CDescribeCase{kGrid, "emp_fname.ColType", "char(20)"},
        CDescribeCase{kGrid, "badge_no.coltype", "ulong"}, CDescribeCase{kGrid, "start_date.ColType", "date"},
        CDescribeCase{kGrid, "salary.ID", "5"}, CDescribeCase{kGrid, "#5.Name", "salary"},
        CDescribeCase{kGrid, "#9.Name", "!"}, CDescribeCase{kGrid, "emp_id_t.ID", "!"},
        CDescribeCase{kGrid, "emp_id.Edit.Style", "edit"}, CDescribeCase{kGrid, "dept_id.Edit.Style", "ddlb"},
        CDescribeCase{kGrid, "salary.Edit.Style", "editmask"}, CDescribeCase{kTabular, "region.Edit.Style", "dddw"},
        CDescribeCase{kTabular, "shipped.Edit.Style", "checkbox"}, CDescribeCase{kTabular, "shipped.CheckBox.On", "Y"},
        CDescribeCase{kTabular, "region.dddw.DataColumn", "region"},
        CDescribeCase{kGrid, "salary.EditMask.Mask", "###,###.00"},
        CDescribeCase{kGrid, "status.Edit.CodeTable", "yes"}, CDescribeCase{kGrid, "emp_id.Edit.CodeTable", "no"},
        CDescribeCase{kGrid, "compute_total.Expression", "sum(salary for all)"},
        CDescribeCase{kComposite, "dw_staff.DataObject", "employee_grid"}, CDescribeCase{kGrid, "status.Initial", "A"},
        CDescribeCase{kGrid, "emp_id.dbName", "employee.emp_id"}, CDescribeCase{kNup, "id.row_in_detail", "1"},
        CDescribeCase{kGrid, "no_such_object.Type", "!"}, CDescribeCase{kGrid, "emp_id.NoSuchProperty", "!"},
        CDescribeCase{kGrid, "emp_id", "!"}));

// DataWindow.Objects lists every object name tab-separated in the order shown; a store with no
// objects answers an empty string, not "?" or "!".
INSTANTIATE_TEST_SUITE_P(Lists, DescribeTest,
                         testing::Values(
                             CDescribeCase{
                                 kCrosstab, "DataWindow.Objects",
                                 "title_t\tquarter_t\tregion_t\tq1_t\tq2_t\tq3_t\tq4_t\tgrand_sum_t\tregion\tq1\tq2\tq3"
                                 "\tq4\tgrand_sum\tsum_q1\tsum_q2\tsum_q3\tsum_q4\tl_head"},
                             CDescribeCase{"working_stores/font_store.srd", "DataWindow.Objects", ""}));

// The second argument of Evaluate is the row. A row past the end (99), an unknown column, or a
// failing function such as sqrt(-1) answers "!". The ulong badge_no prints as unsigned 4294967295,
// and string literals inside the single-quoted expression use double quotes.
INSTANTIATE_TEST_SUITE_P(
    Evaluate, DescribeTest,
    testing::Values(CDescribeCase{kGrid, "Evaluate('emp_id', 1)", "102"},
                    CDescribeCase{kGrid, "evaluate('emp_fname + \" \" + emp_lname', 2)", "Matthew Cobb"},
                    CDescribeCase{kGrid, "Evaluate('badge_no',1)", "4294967295"},
                    CDescribeCase{kGrid, "Evaluate('If(salary > 50000, 1, 0)', 2)", "1"},
                    CDescribeCase{kGrid, "Evaluate('upper(emp_lname) + string(len(emp_fname))', 2)", "COBB7"},
                    CDescribeCase{kGrid, "Evaluate('string(start_date, \"yyyy/mm/dd\")', 2)", "1994/07/02"},
                    CDescribeCase{kGrid, "Evaluate('string(salary, \"0\")', 2)", "62000"},
                    CDescribeCase{kGrid, "Evaluate('sqrt(-1)', 1)", "!"},
                    CDescribeCase{kGrid, "Evaluate('no_such_column', 1)", "!"},
                    CDescribeCase{kGrid, "Evaluate('emp_id', 99)", "!"}));

// Exported objects without name= answer by their generated names.
const char kUnnamed[] = "wild/unnamed_objects.srd";

// Objects written without a name answer as obj_1, obj_2 and so on in the order they appear; named
// objects such as customer_t keep their names and take no number, so obj_3 follows customer_t.
// Only seven names are generated, so obj_8 answers "!". Generated names match regardless of case
// ("OBJ_2").
INSTANTIATE_TEST_SUITE_P(
    UnnamedObjects, DescribeTest,
    testing::Values(
        CDescribeCase{kUnnamed, "DataWindow.Objects",
                      "obj_1\tobj_2\tcustomer_t\tobj_3\tobj_4\tinvoice_id\tcustomer\tamount\tobj_5\tobj_6\tobj_7"},
        CDescribeCase{kUnnamed, "obj_1.Type", "text"}, CDescribeCase{kUnnamed, "obj_1.Name", "obj_1"},
        CDescribeCase{kUnnamed, "obj_1.Text", "Open Invoices"}, CDescribeCase{kUnnamed, "obj_1.X", "9"},
        CDescribeCase{kUnnamed, "OBJ_2.Band", "header"}, CDescribeCase{kUnnamed, "obj_4.Type", "line"},
        CDescribeCase{kUnnamed, "obj_4.Y2", "224"}, CDescribeCase{kUnnamed, "obj_4.X", "!"},
        CDescribeCase{kUnnamed, "obj_5.Expression", "sum(amount for all)"},
        CDescribeCase{kUnnamed, "obj_5.Band", "summary"}, CDescribeCase{kUnnamed, "obj_6.Type", "rectangle"},
        CDescribeCase{kUnnamed, "obj_8.Type", "!"}, CDescribeCase{kUnnamed, "customer_t.Name", "customer_t"}));

// Generated names take a Modify like written names do, but they never reach the written syntax.
TEST(ModifyUnnamedObjectTest, GeneratedNamesTakeModifyAndStay) {
  CStore store = CStore::FromFixture(kUnnamed);
  // This list is taken before the Modify so the test can check that a change does not renumber or
  // reorder the generated names.
  const std::string objects = Describe(store.Handle(), "DataWindow.Objects");
  // A single Modify sets three properties, using single quotes, an unquoted number and double
  // quotes; a result of 1 means the whole request was taken.
  ASSERT_EQ(dwModify(store.Handle(), "obj_1.Text='Closed Invoices' obj_4.Y2=230 customer_t.Text=\"Client\""), 1);
  EXPECT_EQ(Describe(store.Handle(), "obj_1.Text"), "Closed Invoices");
  EXPECT_EQ(Describe(store.Handle(), "obj_4.Y2"), "230");
  EXPECT_EQ(Describe(store.Handle(), "customer_t.Text"), "Client");
  // After the Modify the generated names come out the same as before.
  EXPECT_EQ(Describe(store.Handle(), "DataWindow.Objects"), objects);
  // The syntax keeps them unnamed.
  const std::string syntax = Describe(store.Handle(), "DataWindow.Syntax");
  // The new text does appear in the syntax, so the Modify reached the object that gets written.
  EXPECT_NE(syntax.find("text=\"Closed Invoices\""), std::string::npos);
  // No "obj_" appears anywhere in the syntax, so reloading it generates the same names again
  // rather than taking them as written names.
  EXPECT_EQ(syntax.find("obj_"), std::string::npos);
  // A Modify that names an object that does not exist returns -1.
  EXPECT_EQ(dwModify(store.Handle(), "obj_8.Text='x'"), -1);
}

// A Modify works on the syntax; the rows stay as they were, whether it is
// taken or refused.
TEST(ModifyUnnamedObjectTest, RowsStayThroughAModify) {
  // The row count and one item are read as Evaluate text before any Modify and used as a baseline
  // after each one.
  CStore store = CStore::FromFixture(kUnnamed);
  const std::string rows = Describe(store.Handle(), "Evaluate('RowCount()', 1)");
  const std::string customer = Describe(store.Handle(), "Evaluate('customer', 2)");
  // An empty baseline would let the item check pass without proving anything, so row 2 must hold a
  // customer.
  ASSERT_NE(customer, "");
  // The three requests are a DataWindow property, an object property that is taken, and a request
  // whose second part names the missing obj_8. The Modify result is ignored because only the rows
  // are checked here.
  for (const char* request : {"DataWindow.NoUserPrompt=yes", "obj_1.Text='Closed'", "obj_1.Text='x' obj_8.Text='x'"}) {
    dwModify(store.Handle(), request);
    EXPECT_EQ(Describe(store.Handle(), "Evaluate('RowCount()', 1)"), rows) << request;
    EXPECT_EQ(Describe(store.Handle(), "Evaluate('customer', 2)"), customer) << request;
  }
  // The text is "Closed", not "x": the refused third request changed nothing, including its valid
  // first part.
  EXPECT_EQ(Describe(store.Handle(), "obj_1.Text"), "Closed");
}

// Several properties in one request: one answer per line; an invalid one
// answers "!" and ends the answers.
INSTANTIATE_TEST_SUITE_P(
    PropertyLists, DescribeTest,
    testing::Values(CDescribeCase{kUnnamed, "DataWindow.Processing obj_1.Text", "0\nOpen Invoices"},
                    CDescribeCase{kUnnamed, "  obj_1.Type\tobj_4.Type \r\n customer_t.Text ", "text\nline\nCustomer"},
                    CDescribeCase{kUnnamed, "Evaluate('invoice_id + 1', 1) obj_4.Type", "102\nline"},
                    CDescribeCase{kUnnamed, "Evaluate(\"customer + ' ' + 'x'\", 2) obj_3.Text",
                                  "Bright Ideas x\nAmount"},
                    CDescribeCase{kUnnamed, "obj_1.Type nothere.X obj_4.Type", "text\n!"},
                    CDescribeCase{kUnnamed, "obj_1.Tag obj_1.NoSuchProperty", "?\n!"},
                    CDescribeCase{kUnnamed, "nothere.X obj_1.Type", "!"},
                    CDescribeCase{kGrid, "DataWindow.Processing DataWindow.Units DataWindow.Zoom", "1\n0\n100"}));

// A report's retrieval criteria holds tabs and line breaks of its own: it is
// answered as written, not quoted as a default and an expression.
INSTANTIATE_TEST_SUITE_P(
    ReportCriteria, DescribeTest,
    testing::Values(CDescribeCase{"site_payroll_review.srd", "dw_earners.Criteria", "\t\t>= 60000\t"},
                    CDescribeCase{"ledger_accounts_review.srd", "dw_accounts.criteria", "105\t\t\r\n>500\t\t"},
                    CDescribeCase{kComposite, "dw_staff.Criteria", ""}));

// Written back with escapes, the criteria compiles to the same text again.
TEST(ReportCriteriaTest, EscapedCriteriaWritesBackAsItWasRead) {
  // Written the way an export writes it, with ~t and ~r~n escapes. The criteria holds its own
  // tabs, while the border holds a default of 0, a tab and an expression.
  const std::string syntax =
      "release 9;\r\ndatawindow(units=0 processing=0 )\r\ndetail(height=300 )\r\n"
      "table(column=(type=long name=ledger_id ) )\r\n"
      "report(band=detail dataobject=\"review_ledger_accounts\" x=\"9\" y=\"8\" height=\"240\" width=\"1600\" "
      "border=\"0~tif(ledger_id > 1, 2, 0)\" criteria=\"105~t~t~r~n>500~t~t\" name=dw_accounts )\r\n";
  CStore store = CStore::FromSyntax(syntax);
  // The criteria is read back with real tabs and CR LF, unquoted. The border on the next line, by
  // contrast, is quoted as a default and an expression.
  EXPECT_EQ(Describe(store.Handle(), "dw_accounts.Criteria"), "105\t\t\r\n>500\t\t");
  EXPECT_EQ(Describe(store.Handle(), "dw_accounts.Border"), "\"0\tif(ledger_id > 1, 2, 0)\"");
  const std::string written = Describe(store.Handle(), "DataWindow.Syntax");
  // Writing the syntax turns the tabs and the line break back into ~t and ~r~n.
  EXPECT_NE(written.find("criteria=\"105~t~t~r~n>500~t~t\""), std::string::npos) << written;
  // Reloading the written syntax gives the same criteria, and writing it again gives identical
  // text, so a read and a write is stable after one round.
  CStore again = CStore::FromSyntax(written);
  EXPECT_EQ(Describe(again.Handle(), "dw_accounts.Criteria"), "105\t\t\r\n>500\t\t");
  EXPECT_EQ(Describe(again.Handle(), "DataWindow.Syntax"), written);
}

TEST(DescribeHandleTest, UnknownHandleAnswersNull) {
  // With no store behind the handle, Describe answers "<null>" rather than "!".
  EXPECT_EQ(Describe(nullptr, "DataWindow.Processing"), "<null>");
  dwStgFree(nullptr, nullptr);  // harmless
}

// Edit styles and their code tables.
INSTANTIATE_TEST_SUITE_P(
    CodeTables, DescribeTest,
    testing::Values(
        // Values as written, tabs and all, never quoted
        CDescribeCase{"code_tables.srd", "priority.Values", "High\t1/Normal\t2/Low\t3/"},
        CDescribeCase{"code_tables.srd", "GRADE.values", "Grade A\tA/Grade B\tB/Grade C\tC/"},
        CDescribeCase{"code_tables.srd", "#9.Values", "(none)\tNULL!/Yes\tY/No\tN/"},
        CDescribeCase{"employee_grid.srd", "status.Values", "Active\tA/On leave\tL/Terminated\tT/"},
        CDescribeCase{"order_tabular.srd", "shipped.Values", "\tY/\tN"},
        CDescribeCase{"code_tables.srd", "active.Values", "?"}, CDescribeCase{"code_tables.srd", "id_t.Values", "!"},
        // the edit style of every kind
        CDescribeCase{"code_tables.srd", "priority.Edit.Style", "radiobuttons"},
        CDescribeCase{"code_tables.srd", "active.Edit.Style", "checkbox"},
        CDescribeCase{"code_tables.srd", "grade.Edit.Style", "editmask"},
        CDescribeCase{"code_tables.srd", "color.Edit.Style", "edit"},
        CDescribeCase{"code_tables.srd", "rate.Edit.Style", "ddlb"},
        CDescribeCase{"code_tables.srd", "dept_id.Edit.Style", "dddw"},
        CDescribeCase{"code_tables.srd", "id_t.Edit.Style", "!"},
        // the style's own properties
        CDescribeCase{"code_tables.srd", "grade.EditMask.CodeTable", "yes"},
        CDescribeCase{"code_tables.srd", "id.EditMask.CodeTable", "no"},
        CDescribeCase{"code_tables.srd", "size.Edit.CodeTable", "yes"},
        CDescribeCase{"code_tables.srd", "color.Edit.CodeTable", "no"},
        CDescribeCase{"code_tables.srd", "priority.RadioButtons.Columns", "3"},
        CDescribeCase{"code_tables.srd", "active.CheckBox.On", "1"},
        CDescribeCase{"code_tables.srd", "active.CheckBox.Off", "0"},
        CDescribeCase{"code_tables.srd", "active.CheckBox.Text", "Active"},
        CDescribeCase{"code_tables.srd", "active.CheckBox.Other", "?"},
        CDescribeCase{"code_tables.srd", "dept_id.DDDW.Name", "d_dept_list"},
        CDescribeCase{"code_tables.srd", "dept_id.DDDW.DataColumn", "dept_id"},
        CDescribeCase{"code_tables.srd", "dept_id.DDDW.DisplayColumn", "dept_name"},
        CDescribeCase{"code_tables.srd", "rate.DDDW.DataColumn", "?"}));

}  // namespace
