/*
 * Checks the DataStore item helpers against a host store rebuilt for each test from a three-row
 * syntax with text, number, datetime and long columns. Reads must turn nulls, empty text, bad
 * rows, bad columns and a null handle into empty text or zero. Column names match whatever their
 * case. The datetime read goes through ob_alloc_time and ob_free_memory, replaced here by local
 * functions under an entry-point snapshot. The last two tests show DsQuoteText escaping the texts
 * that dwFind expressions need.
 */
#include "context/datastore_items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/runtime_fixture.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

using testsupport::CEntryPointSnapshot;
using testsupport::CHostContext;
using testsupport::CHostStore;

// Row 1 has values, row 2 an empty text and nulls, row 3 a null text.
const char kItemsSyntax[] =
    "release 9;\r\n"
    "datawindow(units=0 processing=1)\r\n"
    "header(height=0)\r\ndetail(height=0)\r\nsummary(height=0)\r\n"
    "table(column=(type=char(20) updatewhereclause=no name=s dbname='s')\r\n"
    " column=(type=number updatewhereclause=no name=n dbname='n')\r\n"
    " column=(type=datetime updatewhereclause=no name=d dbname='d')\r\n"
    " column=(type=long updatewhereclause=no name=l dbname='l'))\r\n"
    "data(\"abc\",1.5,\"2024-02-29 13:14:15\",7,\"\",null,null,null,null,2,null,null,)";

class ItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::BindStandInRuntime());
    Store = std::make_unique<CHostStore>(kItemsSyntax);
    // Prints the host store's error text if the syntax fails to build.
    ASSERT_NE(Store->Handle(), nullptr) << Store->Error();
  }
  HWND Handle() const { return Store->Handle(); }
  std::unique_ptr<CHostStore> Store;
};

TEST_F(ItemsTest, TextItemsNullAndEmptyBothGiveTheEmptyText) {
  const struct {
    long Row;
    const char* Expected;
  } cases[] = {{1, "abc"}, {2, ""}, {3, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(DsGetItemString(Handle(), c.Row, "s"), c.Expected) << c.Row;
    EXPECT_EQ(DsGetItemString(Handle(), c.Row, "S"), c.Expected) << "names match regardless of case";
    // Column 1 is s, so the positional read gives the same texts.
    EXPECT_EQ(DsGetItemStringAt(Handle(), c.Row, 1), c.Expected) << c.Row;
  }
}

TEST_F(ItemsTest, UnreadableItemsGiveTheEmptyText) {
  // Row 99 is past the three rows.
  EXPECT_EQ(DsGetItemStringAt(Handle(), 99, 1), "");
  EXPECT_EQ(DsGetItemStringAt(nullptr, 1, 1), "");
  EXPECT_EQ(DsGetItemString(Handle(), 1, "nosuchcolumn"), "");
}

TEST_F(ItemsTest, NumberItemsNullGivesZero) {
  const struct {
    long Row;
    const char* Column;
    double Expected;
  } cases[] = {{1, "n", 1.5}, {2, "n", 0.0}, {3, "n", 2.0}, {1, "l", 7.0}, {2, "l", 0.0}};
  for (const auto& c : cases) EXPECT_EQ(DsGetItemNumber(Handle(), c.Row, c.Column), c.Expected) << c.Row;
}

// The object runtime's date records, stood in for: filled with a pattern so
// that the fields written for a null item show.
PbDateTime* __stdcall FakeAllocTime(PbObThis) {
  // The 32-byte block comes from operator new, so FakeFreeMemory must release it with operator
  // delete.
  auto* record = static_cast<PbDateTime*>(::operator new(32));
  std::memset(record, 0x5A, 32);
  return record;
}
void __stdcall FakeFreeMemory(PbObThis, void* block) { ::operator delete(block); }

TEST_F(ItemsTest, DateTimeItemsNullGivesTheNullDateAndTime) {
  CHostContext host;
  // The snapshot is taken before the two pointers are replaced, so it puts the runtime's own
  // functions back when the test ends.
  CEntryPointSnapshot snapshot;
  ob_alloc_time = &FakeAllocTime;
  ob_free_memory = &FakeFreeMemory;

  PbDateTime* value = DsGetItemDateTime(host.Context(), Handle(), 1, "d");
  ASSERT_NE(value, nullptr);
  // The stored date 2024-02-29 comes back as year 124 and month 1, with the day and time as
  // written.
  EXPECT_EQ(value->Year, 124);
  EXPECT_EQ(value->Month, 1);
  EXPECT_EQ(value->Day, 29);
  EXPECT_EQ(value->Hour, 13);
  EXPECT_EQ(value->Minute, 14);
  EXPECT_EQ(value->Second, 15);
  ob_free_memory(host.Context().Session, value);

  PbDateTime* null = DsGetItemDateTime(host.Context(), Handle(), 2, "d");
  ASSERT_NE(null, nullptr);
  // Row 2's null datetime overwrites the fill pattern with the null year and hour markers.
  EXPECT_EQ(null->Year, PbDateTimeNullYear);
  EXPECT_EQ(null->Hour, PbDateTimeNullHour);
  ob_free_memory(host.Context().Session, null);
}

TEST_F(ItemsTest, InsertRowAppendsWithZeroAndInsertsBeforeAGivenRow) {
  EXPECT_EQ(DsRowCount(Handle()), 3);
  // Inserting at 0 appends and gives row 4 of 4. Inserting at 1 then puts a row first, so "abc"
  // moves to row 2 and "last" to row 5.
  EXPECT_EQ(DsInsertRow(Handle(), 0), 4);
  EXPECT_EQ(DsSetItemString(Handle(), 4, "s", "last"), 1);
  EXPECT_EQ(DsInsertRow(Handle(), 1), 1);
  EXPECT_EQ(DsRowCount(Handle()), 5);
  EXPECT_EQ(DsGetItemString(Handle(), 2, "s"), "abc");
  EXPECT_EQ(DsGetItemString(Handle(), 5, "s"), "last");
}

TEST_F(ItemsTest, SettersWriteAndHandBackTheRuntimesStatus) {
  // A long written into the number column reads back as -42.0, and the runtime's status 1 is
  // passed through.
  EXPECT_EQ(DsSetItemLong(Handle(), 2, "n", -42), 1);
  EXPECT_EQ(DsGetItemNumber(Handle(), 2, "n"), -42.0);
  EXPECT_EQ(DsSetItemString(Handle(), 3, "s", "set"), 1);
  EXPECT_EQ(DsGetItemString(Handle(), 3, "s"), "set");
  // An unknown column or a row past the end gives a negative status.
  EXPECT_LT(DsSetItemLong(Handle(), 1, "nosuchcolumn", 1), 0);
  EXPECT_LT(DsSetItemString(Handle(), 99, "s", "x"), 0);
}

TEST_F(ItemsTest, DescribeCopiesTheRuntimesTextAndGivesEmptyForNone) {
  EXPECT_EQ(DsDescribe(Handle(), "DataWindow.Processing"), "1");
  EXPECT_EQ(DsDescribe(Handle(), "s.dbname"), "s");
  EXPECT_EQ(DsDescribe(nullptr, "DataWindow.Processing"), "");
}

TEST(DsQuoteTextTest, EscapesQuoteAndTildeOnly) {
  const struct {
    const char* Text;
    const char* Expected;
  } cases[] = {{"Arial", "Arial"}, {"it's", "it~'s"}, {"a~b", "a~~b"}, {"\"#,##0\"", "\"#,##0\""}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(DsQuoteText(c.Text), c.Expected) << c.Text;
}

TEST_F(ItemsTest, QuotedTextsFindTheRowsThatHoldThem) {
  const std::vector<std::string> texts = {"it's", "~tilde~", "'", "a~'b"};
  for (const std::string& text : texts) {
    const long row = DsInsertRow(Handle(), 0);
    ASSERT_EQ(DsSetItemString(Handle(), row, "s", text), 1);
    // The text goes inside single quotes, so any quote or tilde in it must be escaped for dwFind
    // to match the row just written.
    const std::string expression = "s='" + DsQuoteText(text) + "'";
    EXPECT_EQ(dwFind(Handle(), expression.c_str(), 1, DsRowCount(Handle())), row) << text;
  }
}

}  // namespace
