// Cell values: what the record of an object's first cell holds for a data
// row, for texts, items of every column type, check boxes, display masks,
// code tables and drop-downs, and the repeats of sparse columns.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "context/converter_context.h"
#include "export/progress_state.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/check_box_tick.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"

namespace {

using layouttest::CLayoutTest;

const char kFont[] =
    " font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" font.family=\"2\" font.pitch=\"2\" "
    "font.charset=\"0\" background.mode=\"1\" background.color=\"536870912\" ";

// A free-form detail in the painter's shape with one object per line of
// `objects`, over a table of these columns and data rows.
std::string Source(const std::string& table, const std::string& data, const std::string& objects,
                   const std::string& extra = std::string()) {
  return "$PBExportHeader$cells.srd\r\nrelease 9;\r\n"
         "datawindow(units=0 timer_interval=0 color=1073741824 processing=0 print.documentname=\"\" )\r\n"
         "header(height=0 color=\"536870912\" )\r\nsummary(height=0 color=\"536870912\" )\r\n"
         "footer(height=0 color=\"536870912\" )\r\ndetail(height=400 color=\"536870912\" )\r\n"
         "table(" +
         table + " )\r\ndata(" + data + ")\r\n" + extra + objects;
}

class CellValuesTest : public CLayoutTest {
 protected:
  void TearDown() override {
    Layout.reset();
    if (Book != nullptr) Book->Destroy();
    CLayoutTest::TearDown();
  }

  CDwLayout* Prepare(const std::string& source) {
    Layout = std::make_unique<CDwLayout>(Context.get());
    EXPECT_EQ(Layout->Prepare(nullptr, FromSource(source), &Progress), 1);
    if (Book == nullptr) Book = xlCreateXMLBook();
    for (CBand* band : Layout->Bands) band->Book = Book;
    return Layout.get();
  }
  CBandObject* Object(const std::string& name) {
    for (CBand* band : Layout->Bands) {
      for (CBandObject* object : band->Objects) {
        if (object->Name == name) return object;
      }
    }
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  CBand* Detail() { return Layout->GetBand("detail"); }

  struct Result {
    CCellRecord Cell{0, 0};
    bool Written = false;
    bool Repeated = false;
  };
  // The record that filling object's cell for a data row leaves.
  Result Fill(const std::string& name, std::int32_t dataRow) {
    Result result;
    CBandObject* object = Object(name);
    if (object == nullptr) return result;
    CBand* band = object->Band;
    band->ClearCells();
    Layout->EvaluateExpressionsForRow(dataRow);
    band->FillCellValue(object, 3, 2, dataRow, result.Written, result.Repeated);
    result.Cell = *band->GetCell(3, 2);
    return result;
  }

  CProgressState Progress;
  std::unique_ptr<CDwLayout> Layout;
  libxl::IBookT<char>* Book = nullptr;
};

std::string Text(const std::string& name, const std::string& text, int x, const char* alignment = "0") {
  return std::string("text(band=detail alignment=\"") + alignment + "\" text=\"" + text +
         "\" border=\"0\" color=\"0\" x=\"" + std::to_string(x) +
         "\" y=\"4\" height=\"64\" width=\"600\" name=" + name + " visible=\"1\"" + kFont + ")\r\n";
}

std::string Column(int id, const std::string& name, const std::string& more = std::string(), int y = 80) {
  return "column(band=detail id=" + std::to_string(id) +
         " alignment=\"0\" tabsequence=10 border=\"0\" color=\"0\" x=\"10\" y=\"" + std::to_string(y) +
         "\" height=\"64\" width=\"600\" name=" + name + " visible=\"1\" " + more + kFont + ")\r\n";
}

TEST_F(CellValuesTest, LeftAlignedTextsAreIndentedFromTheirColumnsEdge) {
  Prepare(Source("column=(type=long updatewhereclause=yes name=id dbname=\"id\" )", "1,",
                 Text("t_far", "Far", 260) + Text("t_near", "Near", 130) + Text("t_centre", "Centre", 260, "2")));
  Layout->Grid->AddExactBoundary(100);
  Layout->Grid->AddExactBoundary(1000);
  Layout->Grid->CloseColumns();
  struct {
    const char* Name;
    bool MultiLine;
    const char* Expected;
  } cases[] = {
      {"t_far", false, "    Far"},  // (260 - 100) / 40 spaces
      {"t_near", false, "Near"},    // 30 is not more than 40
      {"t_centre", false, "Centre"},
      {"t_far", true, "Far"},
  };
  for (const auto& c : cases) {
    CBandObject* object = Object(c.Name);
    object->FirstColumn = 1;
    object->CharWidth = 40;
    object->MultiLine = c.MultiLine;
    const Result result = Fill(c.Name, 1);
    EXPECT_TRUE(result.Written) << c.Name;
    EXPECT_EQ(result.Cell.Kind, 1) << c.Name;
    EXPECT_EQ(result.Cell.Text, c.Expected) << c.Name;
  }
}

TEST_F(CellValuesTest, LoneCarriageReturnsBecomeLineBreaksAndEmptyTextsWriteNothing) {
  Prepare(Source("column=(type=long updatewhereclause=yes name=id dbname=\"id\" )", "1,",
                 Text("t_cr", "One~rTwo", 10) + Text("t_crlf", "One~r~nTwo", 10) + Text("t_empty", "", 10)));
  const Result cr = Fill("t_cr", 1);
  EXPECT_EQ(cr.Cell.Text, "One\r\nTwo");
  EXPECT_TRUE(Object("t_cr")->MultiLine);
  EXPECT_EQ(Fill("t_crlf", 1).Cell.Text, "One\r\nTwo");
  const Result empty = Fill("t_empty", 1);
  EXPECT_FALSE(empty.Written);
  EXPECT_EQ(empty.Cell.Kind, 1);
  EXPECT_EQ(empty.Cell.Text, "");
}

TEST_F(CellValuesTest, CharMasksGeneralAndAtAreWrittenUnformatted) {
  Prepare(Source("column=(type=char(10) updatewhereclause=yes name=code dbname=\"code\" )", "\"abc123\",",
                 Column(1, "c_at", "format=\"@\"") + Column(1, "c_general", "format=\"[GENERAL]\"", 160) +
                     Column(1, "c_masked", "format=\"@@@-@@@\"", 240)));
  EXPECT_EQ(Fill("c_at", 1).Cell.Text, "abc123");
  EXPECT_EQ(Fill("c_general", 1).Cell.Text, "abc123");
  EXPECT_EQ(Fill("c_masked", 1).Cell.Text, "abc-123");
}

// What a record's text reads as on the sheet: its code page's text, with
// "√" where the record notes a tick the code page cannot hold.
std::wstring Shown(const CCellRecord& cell) {
  if (cell.TickAt >= 0) {
    EXPECT_EQ(cell.Text.at(static_cast<std::size_t>(cell.TickAt)), kCheckBoxTickStandIn) << cell.Text;
    return TextWithTick(cell.Text, static_cast<std::size_t>(cell.TickAt));
  }
  std::wstring wide(cell.Text.size(), L'\0');
  const int units = MultiByteToWideChar(CP_ACP, 0, cell.Text.data(), static_cast<int>(cell.Text.size()), &wide[0],
                                        static_cast<int>(wide.size()));
  wide.resize(units > 0 ? static_cast<std::size_t>(units) : 0);
  return wide;
}

// The single-byte code pages have no "√"; 932, 936, 949 and 950 have.
bool CodePageHasTick() {
  CPINFO info = {};
  return GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1;
}

// ctest runs these under code pages 932 and 936 too (layout_tests.cp932,
// layout_tests.cp936): the boxes read alike under each.
TEST_F(CellValuesTest, CheckBoxesShowTheirTicks) {
  const std::string table =
      "column=(type=char(1) updatewhereclause=yes name=paid dbname=\"paid\" ) "
      "column=(type=long updatewhereclause=yes name=done dbname=\"done\" )";
  const std::string boxes =
      Column(1, "c_left", "checkbox.text=\"Paid\" checkbox.on=\"Y\" checkbox.off=\"N\" checkbox.lefttext=yes") +
      Column(1, "c_right", "checkbox.text=\"Paid\" checkbox.on=\"Y\" checkbox.off=\"N\"", 160) +
      Column(1, "c_bare", "checkbox.text=\"\" checkbox.on=\"Y\" checkbox.off=\"N\"", 240) +
      Column(1, "c_masked", "checkbox.text=\"\" checkbox.on=\"Y\" checkbox.off=\"N\" format=\"Ok:@@@@\"", 240) +
      Column(2, "n_left", "checkbox.text=\"Done\" checkbox.on=\"1\" checkbox.off=\"0\" checkbox.lefttext=yes", 320) +
      Column(2, "n_right", "checkbox.text=\"Done\" checkbox.on=\"1\" checkbox.off=\"0\"", 320) +
      Column(2, "n_bare", "checkbox.text=\"\" checkbox.on=\"1\" checkbox.off=\"0\"", 320);
  Prepare(Source(table, "\"Y\",1,\r\n\"N\",0,", boxes));
  struct {
    const char* Name;
    int Row;
    const wchar_t* Expected;
    bool Written;
  } cases[] = {
      {"c_left", 1, L"Paid  \u221A", true},  {"c_left", 2, L"Paid", true},     {"c_right", 1, L"\u221A Paid", true},
      {"c_right", 2, L"Paid", true},         {"c_bare", 1, L" \u221A ", true}, {"c_bare", 2, L"", true},
      {"c_masked", 1, L"Ok: \u221A ", true},  // the mask moves the tick
      {"n_left", 1, L"Done \u221A", true},   {"n_left", 2, L"Done", true},     {"n_right", 1, L"\u221A Done", true},
      {"n_right", 2, L"Done", true},         {"n_bare", 1, L" \u221A ", true}, {"n_bare", 2, L"", false},
  };
  for (const auto& c : cases) {
    const Result result = Fill(c.Name, c.Row);
    EXPECT_EQ(result.Written, c.Written) << c.Name << " " << c.Row;
    EXPECT_EQ(result.Cell.Kind, 1) << c.Name << " " << c.Row;
    EXPECT_EQ(Shown(result.Cell), c.Expected) << c.Name << " " << c.Row;
    // The code page's own tick where it has one; else the text's stand-in.
    const bool ticked = std::wstring(c.Expected).find(L'\u221A') != std::wstring::npos;
    EXPECT_EQ(result.Cell.TickAt >= 0, ticked && !CodePageHasTick()) << c.Name << " " << c.Row;
  }
}

TEST_F(CellValuesTest, ATextWrittenOverATickedBoxInASharedCellHasNoTick) {
  Prepare(Source(
      "column=(type=char(1) updatewhereclause=yes name=paid dbname=\"paid\" )", "\"Y\",",
      Column(1, "c_box", "checkbox.text=\"\" checkbox.on=\"Y\" checkbox.off=\"N\"") + Text("t_over", "Over", 10)));
  CBand* band = Detail();
  band->ClearCells();
  bool written = false, repeated = false;
  band->FillCellValue(Object("c_box"), 3, 2, 1, written, repeated);
  band->FillCellValue(Object("t_over"), 3, 2, 1, written, repeated);
  const CCellRecord& cell = *band->GetCell(3, 2);
  EXPECT_EQ(cell.Text, "Over");
  EXPECT_EQ(cell.TickAt, -1);
}

TEST_F(CellValuesTest, DatesAndTimesBecomeDateSerialsAndNullsLeaveTheCell) {
  const std::string table =
      "column=(type=date updatewhereclause=yes name=d dbname=\"d\" ) "
      "column=(type=time updatewhereclause=yes name=t dbname=\"t\" ) "
      "column=(type=datetime updatewhereclause=yes name=dt dbname=\"dt\" )";
  Prepare(Source(table, "\"2024-03-15\",\"13:05:09\",\"1999-03-04 09:15:00\",\r\nnull,null,null,",
                 Column(1, "d") + Column(2, "t", "", 160) + Column(3, "dt", "", 240)));
  struct {
    const char* Name;
    double Expected;
  } cases[] = {
      {"d", Book->MakeDateSerial(2024, 3, 15, 0, 0, 0, 0)},
      {"t", Book->MakeDateSerial(0, 0, 0, 13, 5, 9, 0)},
      {"dt", Book->MakeDateSerial(1999, 3, 4, 9, 15, 0, 0)},
  };
  for (const auto& c : cases) {
    const Result shown = Fill(c.Name, 1);
    EXPECT_TRUE(shown.Written) << c.Name;
    EXPECT_EQ(shown.Cell.Kind, 2) << c.Name;
    EXPECT_DOUBLE_EQ(shown.Cell.Number, c.Expected) << c.Name;
    const Result null = Fill(c.Name, 2);
    EXPECT_FALSE(null.Written) << c.Name;
    EXPECT_EQ(null.Cell.Kind, 0) << c.Name;
    EXPECT_EQ(null.Cell.Number, 0.0) << c.Name;
  }
  EXPECT_GT(cases[0].Expected, 45000.0);  // 2024 in days since 1900
}

TEST_F(CellValuesTest, NumbersAreNumbersAndANullNumberIsFormatOnlyButWritten) {
  Prepare(Source("column=(type=decimal(2) updatewhereclause=yes name=amount dbname=\"amount\" )", "-45.25,\r\nnull,",
                 Column(1, "amount")));
  const Result shown = Fill("amount", 1);
  EXPECT_EQ(shown.Cell.Kind, 2);
  EXPECT_DOUBLE_EQ(shown.Cell.Number, -45.25);
  const Result null = Fill("amount", 2);
  EXPECT_TRUE(null.Written);
  EXPECT_EQ(null.Cell.Kind, 0);
}

TEST_F(CellValuesTest, PasswordColumnsWriteNothing) {
  Prepare(Source("column=(type=char(10) updatewhereclause=yes name=secret dbname=\"secret\" )", "\"hush\",",
                 Column(1, "secret", "edit.password=yes")));
  ASSERT_TRUE(Object("secret")->Password);
  const Result result = Fill("secret", 1);
  EXPECT_FALSE(result.Written);
  EXPECT_EQ(result.Cell.Kind, 0);
  EXPECT_EQ(result.Cell.Text, "");
}

TEST_F(CellValuesTest, SparseRepeatsAreSuppressedUntilAGroupChanges) {
  Prepare(Source("column=(type=char(10) updatewhereclause=yes name=region dbname=\"region\" )",
                 "\"East\",\r\n\"East\",\r\n\"West\",", Column(1, "region"), "sparse(names=\"region\")\r\n"));
  ASSERT_TRUE(Object("region")->Sparse);
  const Result first = Fill("region", 1);
  EXPECT_TRUE(first.Written);
  EXPECT_EQ(first.Cell.Text, "East");
  const Result second = Fill("region", 2);
  EXPECT_TRUE(second.Repeated);
  EXPECT_FALSE(second.Written);
  EXPECT_EQ(second.Cell.Kind, 0);
  EXPECT_EQ(Object("region")->SparseShownRow, 1);
  const Result third = Fill("region", 3);
  EXPECT_EQ(third.Cell.Text, "West");
  EXPECT_EQ(Object("region")->SparseShownRow, 3);

  // Right after a group change the repeat is shown.
  Prepare(Source("column=(type=char(10) updatewhereclause=yes name=region dbname=\"region\" )",
                 "\"East\",\r\n\"East\",", Column(1, "region"), "sparse(names=\"region\")\r\n"));
  Fill("region", 1);
  Layout->GroupBandWritten = true;
  const Result afterGroup = Fill("region", 2);
  EXPECT_TRUE(afterGroup.Written);
  EXPECT_EQ(afterGroup.Cell.Text, "East");
}

TEST_F(CellValuesTest, DropDownsShowTheirDisplayColumn) {
  const std::string dddw = "dddw.name=d_dept_list dddw.datacolumn=dept_id dddw.percentwidth=0 dddw.lines=0 ";
  Prepare(Source("column=(type=number updatewhereclause=yes name=dept_id dbname=\"dept_id\" )", "300,\r\n999,",
                 Column(1, "dept_id", dddw + "dddw.displaycolumn=dept_name") +
                     Column(1, "dept_shown", dddw + "dddw.displaycolumn=dept_name", 160) +
                     Column(1, "dept_raw", dddw + "dddw.displaycolumn=dept_id", 240)));
  struct {
    const char* Name;
    int Row;
    const char* Expected;
  } cases[] = {
      {"dept_id", 1, "Finance"},     // the DataWindow's own lookup
      {"dept_shown", 1, "Finance"},  // found in the drop-down's rows
      {"dept_shown", 2, "999"},      // no such row: the raw value
      {"dept_raw", 1, "300"},        // the data column is the display column
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Object(c.Name)->DisplayValue) << c.Name;
    const Result result = Fill(c.Name, c.Row);
    EXPECT_EQ(result.Cell.Kind, 1) << c.Name << " " << c.Row;
    EXPECT_EQ(result.Cell.Text, c.Expected) << c.Name << " " << c.Row;
  }
}

}  // namespace
