// The control messages reach the engine through SendMessageA on the handle.
#include <gtest/gtest.h>

#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_host.h"
#include "dwengine/dw_window.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

using dwengine_test::CStore;
using dwengine_test::Describe;
using namespace pbrt::dwengine;

// Sends with wParam 0 and carries any argument in lParam, such as the row number for insert and
// delete.
LRESULT Send(HWND h, UINT message, LPARAM lParam = 0) { return SendMessageA(h, message, 0, lParam); }

// The request points at text.c_str(), and the caller's string stays alive across the send. The
// answer is the number of rows imported, or -1.
LRESULT Import(HWND h, const std::string& text) {
  DwImportTextRequest request = {text.c_str(), kDwImportTextFlags, {}};
  return Send(h, DwMsgImportText, reinterpret_cast<LPARAM>(&request));
}

// The store is backed by a real window with a registered class, so IsWindow and GetClassNameA
// accept its handle.
TEST(MessagesTest, HandleIsARealWindow) {
  CStore store = CStore::FromFixture("working_stores/page_break_store.srd");
  EXPECT_TRUE(IsWindow(store.Handle()));
  char name[64] = {};
  EXPECT_GT(GetClassNameA(store.Handle(), name, sizeof name), 0);
}

// lParam 0 appends, a row number inserts before that row, and one past the end appends. The 5
// written into row 2 ends up third after the insert before row 1, and every other row reads 0.
TEST(MessagesTest, InsertAppendsOrInsertsBeforeAndReturnsTheRow) {
  CStore store = CStore::FromFixture("working_stores/page_break_store.srd");
  HWND h = store.Handle();
  EXPECT_EQ(Send(h, DwMsgInsertRow, 0), 1);
  EXPECT_EQ(Send(h, DwMsgInsertRow, 0), 2);
  long value = 5;
  dwSetItemLong(h, 2, 1, &value);
  EXPECT_EQ(Send(h, DwMsgInsertRow, 1), 1);  // before row 1
  EXPECT_EQ(Send(h, DwMsgInsertRow, 4), 4);  // one past the end appends
  EXPECT_EQ(FNX_DataWindowGetRowCount(h), 4);
  EXPECT_EQ(Describe(h, "DataWindow.Data"), "0\r\n0\r\n5\r\n0\r\n");
}

// Deleting row 3 of three answers 1. Row 7 does not exist, so that delete answers -1 and leaves
// the remaining two rows as they are.
TEST(MessagesTest, DeleteRemovesThatRow) {
  CStore store = CStore::FromFixture("working_stores/page_break_store.srd");
  HWND h = store.Handle();
  ASSERT_EQ(Import(h, "1\r\n2\r\n3\r\n"), 3);
  EXPECT_EQ(Send(h, DwMsgDeleteRow, 3), 1);
  EXPECT_EQ(Send(h, DwMsgDeleteRow, 7), -1);
  EXPECT_EQ(Describe(h, "DataWindow.Data"), "1\r\n2\r\n");
}

// DwMsgSort takes no order of its own; it applies the sort written in each store's syntax, as the
// expected data shows.
TEST(MessagesTest, SortFollowsTheSyntaxSort) {
  CStore grid = CStore::FromFixture("working_stores/grid_column_store.srd");
  ASSERT_EQ(Import(grid.Handle(), "400\t520\t1\r\n0\t100\t2\r\n250\t400\t3\r\n0\t50\t4\r\n"), 4);
  EXPECT_EQ(Send(grid.Handle(), DwMsgSort), 1);
  EXPECT_EQ(Describe(grid.Handle(), "DataWindow.Data"), "0\t50\t4\r\n0\t100\t2\r\n250\t400\t3\r\n400\t520\t1\r\n");
  // "BandSeq A, Y A ,X A" names the column x as X.
  CStore order = CStore::FromFixture("working_stores/report_order_store.srd");
  ASSERT_EQ(Import(order.Handle(), "b\t2\t0\t10\r\nc\t1\t5\t10\r\na\t1\t0\t10\r\nd\t1\t0\t5\r\n"), 4);
  EXPECT_EQ(Send(order.Handle(), DwMsgSort), 1);
  EXPECT_EQ(Describe(order.Handle(), "DataWindow.Data"), "d\t1\t0\t5\r\na\t1\t0\t10\r\nc\t1\t5\t10\r\nb\t2\t0\t10\r\n");
}

// The sort names b, which is not a column, so the message answers -1 and the imported order 2, 1
// stays.
TEST(MessagesTest, SortWithAMissingColumnChangesNothing) {
  CStore store = CStore::FromSyntax("release 6; datawindow(units=0) table(column=(type=long name=a) sort='b A')");
  ASSERT_EQ(Import(store.Handle(), "2\r\n1\r\n"), 2);
  EXPECT_EQ(Send(store.Handle(), DwMsgSort), -1);
  EXPECT_EQ(Describe(store.Handle(), "DataWindow.Data"), "2\r\n1\r\n");
}

struct SortCase {
  const char* Sort;
  const char* Data;  // after sorting; empty when the sort is refused
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const SortCase& c, std::ostream* os) { *os << "sort " << c.Sort; }

class SortSpecTest : public testing::TestWithParam<SortCase> {};

// Rows (a, b): 1 x, 2 y, 1 z, 2 x.
TEST_P(SortSpecTest, OrdersTheRowsOrRefuses) {
  std::string syntax = std::string(
                           "release 6; datawindow(units=0) table(column=(type=long name=a) "
                           "column=(type=char(4) name=b) sort=\"") +
                       GetParam().Sort + "\")";
  CStore store = CStore::FromSyntax(syntax);
  const std::string rows = "1\tx\r\n2\ty\r\n1\tz\r\n2\tx\r\n";
  ASSERT_EQ(Import(store.Handle(), rows), 4);
  // An empty expected Data marks a refused sort, for which the rows must keep their imported
  // order.
  bool refused = *GetParam().Data == '\0';
  EXPECT_EQ(Send(store.Handle(), DwMsgSort), refused ? -1 : 1);
  EXPECT_EQ(Describe(store.Handle(), "DataWindow.Data"), refused ? rows : GetParam().Data);
}

// "#2 A #1 D" sorts by the second column, then by the first descending. "b,a" has no directions,
// so it sorts ascending on both, putting x with a of 1 before x with a of 2.
INSTANTIATE_TEST_SUITE_P(
    Forms, SortSpecTest,
    testing::Values(SortCase{"a A, b D", "1\tz\r\n1\tx\r\n2\ty\r\n2\tx\r\n"},
                    SortCase{"a A b D", "1\tz\r\n1\tx\r\n2\ty\r\n2\tx\r\n"},  // as exports write it
                    SortCase{"a d b", "2\tx\r\n2\ty\r\n1\tx\r\n1\tz\r\n"},    // no direction: ascending
                    SortCase{"#2 A #1 D", "2\tx\r\n1\tx\r\n2\ty\r\n1\tz\r\n"},
                    SortCase{"b,a", "1\tx\r\n2\tx\r\n2\ty\r\n1\tz\r\n"}, SortCase{"a A c A", ""},  // c is no column
                    SortCase{"a A D", ""}));  // D after a direction names a column that is not there

// Reset empties the store. Importing its former data twice appends 8 rows each time, reaching 16.
// Text that fails to parse and a null request both answer -1 without adding rows.
TEST(MessagesTest, ResetAndImportAppend) {
  CStore store = CStore::FromFixture("employee_grid.srd");
  HWND h = store.Handle();
  std::string data = Describe(h, "DataWindow.Data");
  EXPECT_EQ(Send(h, DwMsgReset), 1);
  EXPECT_EQ(FNX_DataWindowGetRowCount(h), 0);
  EXPECT_EQ(Import(h, data), 8);
  EXPECT_EQ(Import(h, data), 8);
  EXPECT_EQ(FNX_DataWindowGetRowCount(h), 16);
  EXPECT_EQ(Import(h, "not a number\r\n"), -1);
  EXPECT_EQ(Send(h, DwMsgImportText, 0), -1);
  EXPECT_EQ(FNX_DataWindowGetRowCount(h), 16);
}

// dwSendMessage for DwMsgGetObjectRecord on the graph gr_1 answers 0.
TEST(MessagesTest, ObjectRecordIsNone) {
  CStore store = CStore::FromFixture("sales_graph.srd");
  EXPECT_EQ(dwSendMessage(store.Handle(), DwMsgGetObjectRecord, 0, reinterpret_cast<LPARAM>("gr_1")), 0);
}

// After destroy, the handle is no longer a window and the row count answers 0, as for an unknown
// handle. A second destroy answers false.
TEST(MessagesTest, DestroyedHandleIsNoLongerAnswered) {
  HWND h = CreateDwDataStore(dwengine_test::FixtureText("working_stores/page_break_store.srd"));
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(DestroyDwDataStore(h));
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(FNX_DataWindowGetRowCount(h), 0);
  EXPECT_FALSE(DestroyDwDataStore(h));
}

// Both flag assignments answer 1, and Describe reads the flags back in lower case. Processing then
// reads 4, and the syntax carries no staticmode.
TEST(ModifyTest, LibraryStringsSetTheirFlags) {
  CStore store = CStore::FromFixture("sales_crosstab.srd");
  HWND h = store.Handle();
  EXPECT_EQ(dwModify(h, "DataWindow.NoUserPrompt=\"yes\""), 1);
  EXPECT_EQ(dwModify(h, "DataWindow.Crosstab.StaticMode=Yes"), 1);
  EXPECT_EQ(Describe(h, "DataWindow.NoUserPrompt"), "yes");
  EXPECT_EQ(Describe(h, "DataWindow.Crosstab.StaticMode"), "yes");
  EXPECT_EQ(Describe(h, "DataWindow.Processing"), "4");
  EXPECT_EQ(Describe(h, "DataWindow.Syntax").find("staticmode"), std::string::npos);
}

// trailer.2 addresses the second group's trailer band. Changing its height leaves header.2 at 72,
// and the syntax then carries trailer.height=50.
TEST(ModifyTest, GroupBandPropertiesLiveInTheirGroup) {
  CStore store = CStore::FromFixture("dept_salary_group.srd");
  HWND h = store.Handle();
  EXPECT_EQ(dwModify(h, "DataWindow.trailer.2.Height=50"), 1);
  EXPECT_EQ(Describe(h, "DataWindow.trailer.2.Height"), "50");
  EXPECT_EQ(Describe(h, "DataWindow.header.2.Height"), "72");
  EXPECT_NE(Describe(h, "DataWindow.Syntax").find("trailer.height=50"), std::string::npos);
}

// One Modify string can assign several properties. Inside a quoted value, ~' stands for a quote,
// and object names ignore case. If any target is unknown, nothing is applied, so emp_id_t.x stays
// 9. A property given without a value is refused.
TEST(ModifyTest, AssignsPropertiesAllOrNothing) {
  CStore store = CStore::FromFixture("employee_grid.srd");
  HWND h = store.Handle();
  EXPECT_EQ(dwModify(h, "emp_id_t.Text='Badge ~'no~'' EMP_ID_T.font.weight=400 DataWindow.Print.Orientation=2"), 1);
  EXPECT_EQ(Describe(h, "emp_id_t.Text"), "Badge 'no'");
  EXPECT_EQ(Describe(h, "emp_id_t.Font.Weight"), "400");
  EXPECT_EQ(Describe(h, "DataWindow.Print.Orientation"), "2");
  EXPECT_EQ(dwModify(h, "DataWindow.detail.Height=99"), 1);
  EXPECT_EQ(Describe(h, "DataWindow.Detail.Height"), "99");
  EXPECT_EQ(dwModify(h, "emp_id_t.x=1 nosuch.x=2"), -1);
  EXPECT_EQ(Describe(h, "emp_id_t.x"), "9");
  EXPECT_EQ(dwModify(h, "emp_id_t.x"), -1);
  EXPECT_EQ(dwModify(nullptr, "DataWindow.NoUserPrompt=\"yes\""), -1);
}

}  // namespace
