// The dynamic attributes of nested reports, followed as the library follows
// them: the DataWindow's object, the report of one parent row, its syntax,
// its data clause and its data rows; reports inside reports; rows the host
// gives; the shorter routine names.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "vm_test_support.h"

namespace {

using pbrt::host::CPbrtSession;
using vmtest::Attribute;
using vmtest::AttributeText;
using vmtest::Ep;
using vmtest::ReportOfRow;
using vmtest::Runtime;

// Counts '\n' characters only, so a final row without a trailing newline is not counted. Comparing
// Lines with RowCount therefore requires every data row to end in one.
int Lines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// The report's syntax (object.datawindow.syntax), data clause (through an
// lvalue, object.datawindow.syntax.data) and data rows (object.datawindow.data).
struct CReportTexts {
  std::string Syntax, DataClause, Rows;
};

// Reads three texts from one report. The data clause is reached through an lvalue made for v: its
// "object" is read with the flag set to true, then "datawindow", "syntax" and "data". Syntax and
// rows come through the plain v.object.datawindow chain. Because && short-circuits, a missing link
// returns false and skips the remaining reads, which can leave some texts unset.
bool ReadReport(CPbrtSession& session, PbObjectInstance v, CReportTexts& texts) {
  PbValue lvalue = {};
  Ep().AssignLvalue(session.Context(), &lvalue, v, 0);
  PbObjectInstance a = Attribute(session, vmtest::AsInstance(lvalue.Value), "object", true);
  // The lvalue is freed here, before any text is read. The parent-row test expects the session's
  // "lvalues" count to be 0 after ReadReport.
  Ep().FreeOutNode(session.Context(), &lvalue);
  PbObjectInstance dw = Attribute(session, Attribute(session, v, "object"), "datawindow");
  return a != nullptr && dw != nullptr && AttributeText(session, dw, "syntax", texts.Syntax) &&
         AttributeText(session, Attribute(session, Attribute(session, a, "datawindow"), "syntax"), "data",
                       texts.DataClause) &&
         AttributeText(session, dw, "data", texts.Rows);
}

// Each test gets its own session, nested_depts.srd loaded as a DataWindow control, and that
// control's "object" attribute. A failing ASSERT in SetUp ends the test before its body runs.
class VmAttributesTest : public testing::Test {
 protected:
  void SetUp() override {
    Dw = Session.CreateDataWindowControlFromFile(vmtest::VmFixturePath("nested_depts.srd"));
    ASSERT_NE(Dw, nullptr);
    Object = Attribute(Session, Dw, "object");
    ASSERT_NE(Object, nullptr);
  }
  // Declared before Dw and Object, so it is constructed first and destroyed after them.
  CPbrtSession Session{Runtime()};
  PbObjectInstance Dw = nullptr;
  PbObjectInstance Object = nullptr;
};

// A parent row, counted from 1, and the number of staff rows its nested report must hold.
struct CParentRowCase {
  long Row;
  int Staff;
};

void PrintTo(const CParentRowCase& c, std::ostream* os) { *os << "parent row " << c.Row; }

class VmParentRowTest : public VmAttributesTest, public testing::WithParamInterface<CParentRowCase> {};

// The staff count is checked three ways: the report's RowCount, the lines of its data text, and
// the RowCount of a DataStore rebuilt from its syntax and data clause.
TEST_P(VmParentRowTest, ReportRowsFollowTheNestArguments) {
  const CParentRowCase& c = GetParam();
  PbObjectInstance v = ReportOfRow(Session, Object, "dw_staff", c.Row);
  ASSERT_NE(v, nullptr);
  HWND handle = Ep().GetHandle(Session.Context(), v);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(Ep().RowCount(handle), c.Staff);
  CReportTexts texts;
  ASSERT_TRUE(ReadReport(Session, v, texts));
  EXPECT_EQ(Lines(texts.Rows), c.Staff);
  // With no rows the data clause is exactly "data(null ) ". Otherwise only its "data(" start is
  // pinned.
  if (c.Staff == 0) {
    EXPECT_EQ(texts.DataClause, "data(null ) ");
  } else {
    EXPECT_EQ(texts.DataClause.rfind("data(", 0), 0u) << texts.DataClause;
  }
  EXPECT_EQ(Session.Count("lvalues"), 0);
  // Syntax and data clause make the report again, as a temporary DataStore.
  std::string full = c.Staff == 0 ? texts.Syntax : texts.Syntax + "\r\n" + texts.DataClause;
  // Compile writes its messages into this zeroed buffer; an empty buffer afterwards means the text
  // compiled.
  char errors[1024] = {};
  Ep().Compile(full.c_str(), errors, Session.Context(), 0);
  EXPECT_STREQ(errors, "");
  PbObjectInstance copy = Session.CreateDataStore(full);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Ep().RowCount(Session.Handle(copy)), c.Staff);
}

// Parent rows 1, 2 and 3 hold 2, 1 and 0 staff; row 3 covers the empty report.
INSTANTIATE_TEST_SUITE_P(Rows, VmParentRowTest,
                         testing::Values(CParentRowCase{1, 2}, CParentRowCase{2, 1}, CParentRowCase{3, 0}));

// The same row and report name return the same instance even when the name's letter case differs.
// Another row returns another instance. Asking for "object" with the flag set returns the same
// link as without it.
TEST_F(VmAttributesTest, SameReportForTheSameRowAndReportName) {
  PbObjectInstance v = ReportOfRow(Session, Object, "dw_staff", 1);
  EXPECT_EQ(ReportOfRow(Session, Object, "DW_STAFF", 1), v);
  EXPECT_NE(ReportOfRow(Session, Object, "dw_staff", 2), v);
  EXPECT_EQ(Attribute(Session, Dw, "object", true), Object) << "the flag does not change an object link";
}

// Rows 0 and 4 fall outside the three parent rows. A column name yields no report, and the
// DataWindow itself answers only "object".
TEST_F(VmAttributesTest, NoReportForAnUnknownNameOrRow) {
  EXPECT_EQ(ReportOfRow(Session, Object, "dw_none", 1), nullptr);
  EXPECT_EQ(ReportOfRow(Session, Object, "dept_name", 1), nullptr) << "a column is no report";
  EXPECT_EQ(ReportOfRow(Session, Object, "dw_staff", 0), nullptr);
  EXPECT_EQ(ReportOfRow(Session, Object, "dw_staff", 4), nullptr);
  EXPECT_EQ(Attribute(Session, Dw, "datawindow"), nullptr) << "only `object` on the DataWindow itself";
  EXPECT_EQ(Attribute(Session, Object, "no_such_object"), nullptr);
}

// One level deeper: each staff row of the first department has its own dw_skills report, with 2
// and 1 rows.
TEST_F(VmAttributesTest, ReportsInsideReports) {
  PbObjectInstance sales = ReportOfRow(Session, Object, "dw_staff", 1);  // Ann and Bob
  ASSERT_NE(sales, nullptr);
  PbObjectInstance staffObject = Attribute(Session, sales, "object");
  const int skills[] = {2, 1};  // by the retrieve's `skill.emp_id = :al_emp`
  for (long row = 1; row <= 2; ++row) {
    PbObjectInstance v = ReportOfRow(Session, staffObject, "dw_skills", row);
    ASSERT_NE(v, nullptr) << row;
    EXPECT_EQ(Ep().RowCount(Ep().GetHandle(Session.Context(), v)), skills[row - 1]) << row;
  }
}

// The host supplies two tab-separated, CRLF-ended rows for parent row 3, which selects no staff on
// its own. Its report then has 2 rows, while row 2 keeps its single selected row.
TEST_F(VmAttributesTest, HostGivenRowsReplaceTheSelection) {
  ASSERT_TRUE(Session.SetReportRows(Dw, "dw_staff", 3, "90\t3\tZoe\r\n91\t3\tYan\r\n"));
  PbObjectInstance v = ReportOfRow(Session, Object, "dw_staff", 3);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Ep().RowCount(Ep().GetHandle(Session.Context(), v)), 2);
  EXPECT_EQ(Ep().RowCount(Ep().GetHandle(Session.Context(), ReportOfRow(Session, Object, "dw_staff", 2))), 1);
}

// Whether the "__" pair of routine names and the shorter pair are hidden, and whether the syntax
// can still be read.
struct CHiddenCase {
  bool HideLong, HideShort;
  bool Works;
};

void PrintTo(const CHiddenCase& c, std::ostream* os) {
  *os << (c.HideLong ? "without __ names" : "with __ names") << (c.HideShort ? ", without short names" : "");
}

class VmShorterNamesTest : public VmAttributesTest, public testing::WithParamInterface<CHiddenCase> {};

// Both pairs get an explicit HideRoutine call in every case, so no case depends on the previous
// one. The read works while either pair is visible and fails only when both are hidden.
TEST_P(VmShorterNamesTest, LibraryFallsBackToTheShorterNames) {
  const CHiddenCase& c = GetParam();
  for (const char* name : {"__get_attribute", "__get_attribute_item"}) Session.HideRoutine(name, c.HideLong);
  for (const char* name : {"get_attribute", "get_attribute_item"}) Session.HideRoutine(name, c.HideShort);
  PbObjectInstance v = ReportOfRow(Session, Object, "dw_staff", 1);
  std::string syntax;
  bool read = v != nullptr && AttributeText(Session, Attribute(Session, Attribute(Session, v, "object"), "datawindow"),
                                            "syntax", syntax);
  EXPECT_EQ(read, c.Works);
  if (read) {
    EXPECT_NE(syntax.find("table("), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Hidden, VmShorterNamesTest,
                         testing::Values(CHiddenCase{false, false, true}, CHiddenCase{true, false, true},
                                         CHiddenCase{false, true, true}, CHiddenCase{true, true, false}));

// A last link read as text gives its answer directly: "processing" gives "0" and dept_name's "x"
// gives "10". Reading "datawindow" as text from the object must fail or give an empty text.
TEST_F(VmAttributesTest, FinalLinkTextsAreDescribeAnswers) {
  PbObjectInstance dw = Attribute(Session, Object, "datawindow");
  std::string text;
  ASSERT_TRUE(AttributeText(Session, dw, "processing", text));
  EXPECT_EQ(text, "0");
  ASSERT_TRUE(AttributeText(Session, Attribute(Session, Object, "dept_name"), "x", text));
  EXPECT_EQ(text, "10");
  EXPECT_FALSE(AttributeText(Session, Object, "datawindow", text) && !text.empty())
      << "the first link is an object, not a text";
}

// For the first parent row of each child report, the report's rows must be nonzero, match the
// lines of its data text, and survive a rebuild from syntax plus data clause.
TEST(VmCompositeTest, ChainPerChildOfTheCompositeFixture) {
  CPbrtSession session(Runtime());
  PbObjectInstance dw = session.CreateDataStoreFromFile(vmtest::FixturePath("composite_orders_report.srd"));
  ASSERT_NE(dw, nullptr);
  PbObjectInstance object = Attribute(session, dw, "object");
  struct {
    const char* Report;
    long Rows;
  } const reports[] = {{"dw_customers", 4}, {"dw_sales", 4}, {"dw_staff", -1}};
  for (const auto& report : reports) {
    PbObjectInstance v = ReportOfRow(session, object, report.Report, 1);
    ASSERT_NE(v, nullptr) << report.Report;
    CReportTexts texts;
    ASSERT_TRUE(ReadReport(session, v, texts)) << report.Report;
    long rows = Ep().RowCount(Ep().GetHandle(session.Context(), v));
    if (report.Rows >= 0) {
      EXPECT_EQ(rows, report.Rows) << report.Report;
    }
    EXPECT_GT(rows, 0) << report.Report;
    EXPECT_EQ(Lines(texts.Rows), rows) << report.Report;
    PbObjectInstance copy = session.CreateDataStore(texts.Syntax + "\r\n" + texts.DataClause);
    ASSERT_NE(copy, nullptr) << report.Report;
    EXPECT_EQ(Ep().RowCount(session.Handle(copy)), rows) << report.Report;
  }
}

}  // namespace
