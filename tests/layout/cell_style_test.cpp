// Cell styles: the look an object gives the record of its first cell for a
// data row: font from constants and expressions, band and object
// backgrounds, alignment, number format and borders.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "context/converter_context.h"
#include "context/pb_color.h"
#include "export/progress_state.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"

namespace {

using layouttest::CLayoutTest;

class CellStyleTest : public CLayoutTest {
 protected:
  // A free-form DataWindow of DataWindow colour `color` whose detail has
  // colour `detailColor` and holds `objects`, over four rows of id 1 to 4.
  CDwLayout* Prepare(const std::string& objects, bool writeBkColor = true, const std::string& color = "16777215",
                     const std::string& detailColor = "536870912", const std::string& units = "0") {
    const std::string source =
        "$PBExportHeader$styles.srd\r\nrelease 9;\r\n"
        "datawindow(units=" +
        units + " timer_interval=0 color=" + color +
        " processing=0 )\r\n"
        "header(height=0 color=\"536870912\" )\r\nsummary(height=0 color=\"536870912\" )\r\n"
        "footer(height=0 color=\"536870912\" )\r\ndetail(height=200 color=\"" +
        detailColor +
        "\" )\r\n"
        "table(column=(type=long updatewhereclause=yes name=id dbname=\"id\" )\r\n "
        "column=(type=decimal(2) updatewhereclause=yes name=amount dbname=\"amount\" )\r\n )\r\n"
        "data(1,10.5,\r\n2,null,\r\n3,30,\r\n4,40,)\r\n" +
        objects;
    Progress.WriteBkColor = writeBkColor;
    Layout = std::make_unique<CDwLayout>(Context.get());
    EXPECT_EQ(Layout->Prepare(nullptr, FromSource(source), &Progress), 1);
    return Layout.get();
  }
  CBandObject* Object(const std::string& name) {
    for (CBandObject* object : Layout->GetBand("detail")->Objects) {
      if (object->Name == name) return object;
    }
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  // The record that filling and styling object's cell for a data row leaves.
  CCellRecord Style(const std::string& name, std::int32_t dataRow) {
    CBandObject* object = Object(name);
    if (object == nullptr) return CCellRecord(0, 0);
    CBand* band = Layout->GetBand("detail");
    band->ClearCells();
    Layout->EvaluateExpressionsForRow(dataRow);
    bool written = false, repeated = false;
    band->FillCellValue(object, 0, 1, dataRow, written, repeated);
    band->ApplyCellStyle(object, 0, 1, dataRow);
    return *band->GetCell(0, 1);
  }

  CProgressState Progress;
  std::unique_ptr<CDwLayout> Layout;
};

// A text object in the painter's shape with these attributes.
std::string Label(const std::string& name, const std::string& attributes, const std::string& border = "0",
                  const std::string& text = "Label") {
  return "text(band=detail alignment=\"0\" text=\"" + text + "\" border=\"" + border +
         "\" color=\"0\" x=\"10\" y=\"4\" height=\"64\" width=\"500\" name=" + name +
         " visible=\"1\" font.face=\"Arial\" font.family=\"2\" font.pitch=\"2\" font.charset=\"0\" " + attributes +
         " )\r\n";
}

TEST_F(CellStyleTest, FontPropertiesFollowTheirExpressionsPerRow) {
  Prepare(Label("t_font",
                "font.height=\"-9~tcase(id when 1 then -12 when 2 then 0 else 16)\" "
                "font.weight=\"400~tcase(id when 1 then 700 when 2 then 900 else 699)\" "
                "font.italic=\"0~tcase(id when 1 then 'Yes' when 2 then 'yes' else '1')\" "
                "background.mode=\"1\" background.color=\"536870912\""));
  struct {
    int Row;
    int Size;
    bool Bold;
    bool Italic;
  } cases[] = {
      {1, 12, true, false},  // -12 is in points; "Yes" is not "yes"
      {2, 9, true, true},    // 0 keeps the object's height
      {3, Context->UnitsToPoints(16, 0), false, true},
  };
  for (const auto& c : cases) {
    const CCellRecord cell = Style("t_font", c.Row);
    EXPECT_EQ(cell.Font.Face, "Arial") << c.Row;
    EXPECT_EQ(cell.Font.Size, c.Size) << c.Row;
    EXPECT_EQ(cell.Font.Bold, c.Bold) << c.Row;
    EXPECT_EQ(cell.Font.Italic, c.Italic) << c.Row;
  }
}

TEST_F(CellStyleTest, AHeightExpressionInPixelsBecomesPoints) {
  Prepare(Label("t_px", "font.height=\"-9~t16\" background.mode=\"1\" background.color=\"536870912\""), true,
          "16777215", "536870912", "1");
  // A constant given behind the tab is the value, not an expression.
  EXPECT_EQ(Style("t_px", 1).Font.Size, Context->UnitsToPoints(16, 1));
}

TEST_F(CellStyleTest, AConstantWeightIsBoldOnlyAt700) {
  Prepare(Label("t_bold", "font.height=\"-9\" font.weight=\"700\" background.mode=\"1\" background.color=\"0\"") +
          Label("t_heavy", "font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" background.color=\"0\""));
  EXPECT_TRUE(Style("t_bold", 1).Font.Bold);
  EXPECT_FALSE(Style("t_heavy", 1).Font.Bold);
}

TEST_F(CellStyleTest, BackgroundsSkipTheDataWindowsOwnColour) {
  struct {
    const char* Case;
    bool WriteBkColor;
    const char* DataWindowColor;
    const char* DetailColor;
    const char* ObjectColor;
    std::int32_t Expected;
  } cases[] = {
      {"object colour", true, "16777215", "536870912", "255", 255},
      {"object colour is the DataWindow's", true, "255", "536870912", "255", 0},
      {"band colour", true, "16777215", "65280", "536870912", 65280},
      {"band colour is the DataWindow's", true, "65280", "65280", "536870912", 0},
      {"object over band", true, "16777215", "65280", "255", 255},
      {"option off", false, "16777215", "65280", "255", 0},
      // A band colour expression: row 1 is odd.
      {"band expression", true, "16777215", "16777215~tif(mod(getrow(), 2) = 1, 65280, 16777215)", "536870912", 65280},
      {"band expression gives the DataWindow's", true, "16777215", "65280~tif(mod(getrow(), 2) = 0, 65280, 16777215)",
       "536870912", 0},
      {"object in the DataWindow's colour over a band expression", true, "16777215",
       "16777215~tif(mod(getrow(), 2) = 1, 65280, 16777215)", "16777215", 65280},
  };
  for (const auto& c : cases) {
    const std::string objectMode = std::string(c.ObjectColor) == "536870912" ? "1" : "0";
    Prepare(Label("t_bk", "font.height=\"-9\" background.mode=\"" + objectMode + "\" background.color=\"" +
                              c.ObjectColor + "\""),
            c.WriteBkColor, c.DataWindowColor, c.DetailColor);
    EXPECT_EQ(Style("t_bk", 1).BkColor, c.Expected) << c.Case;
  }
}

TEST_F(CellStyleTest, BoxesAndUnderlinesGiveThinBordersEvenWhenBlank) {
  Prepare(Label("t_box", "font.height=\"-9\" background.mode=\"1\" background.color=\"0\"", "2") +
          Label("t_under", "font.height=\"-9\" background.mode=\"1\" background.color=\"0\"", "4") +
          Label("t_blank", "font.height=\"-9\" background.mode=\"1\" background.color=\"0\"", "2", " "));
  const CCellRecord box = Style("t_box", 1);
  EXPECT_EQ(box.BorderLeft + box.BorderRight + box.BorderTop + box.BorderBottom, 4);
  const CCellRecord under = Style("t_under", 1);
  EXPECT_EQ(under.BorderLeft + under.BorderRight + under.BorderTop, 0);
  EXPECT_EQ(under.BorderBottom, 1);
  CBandObject* blank = Object("t_blank");
  ASSERT_NE(blank, nullptr);
  blank->IsEmpty = true;
  const CCellRecord blankBox = Style("t_blank", 1);
  EXPECT_EQ(blankBox.BorderLeft + blankBox.BorderRight + blankBox.BorderTop + blankBox.BorderBottom, 4);
}

TEST_F(CellStyleTest, NumbersTakeTheirFormatAndNullNumbersStayFormatOnly) {
  Prepare(
      "column(band=detail id=2 alignment=\"1\" tabsequence=10 border=\"0\" color=\"0\" x=\"10\" y=\"80\" "
      "height=\"64\" width=\"500\" format=\"#,##0.00\" name=amount visible=\"1\" edit.limit=0 "
      "font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" "
      "background.color=\"536870912\" )\r\n");
  const CCellRecord shown = Style("amount", 1);
  EXPECT_EQ(shown.Kind, 2);
  EXPECT_EQ(shown.NumberFormat, Object("amount")->Format);
  EXPECT_FALSE(shown.NumberFormat.empty());
  EXPECT_EQ(shown.AlignH, 3);
  const CCellRecord null = Style("amount", 2);
  EXPECT_EQ(null.Kind, 0);
  EXPECT_EQ(null.NumberFormat, "");
}

// The format expression's value is the row's number format, a literal in
// double quotes inside its single-quoted text included.
TEST_F(CellStyleTest, AFormatExpressionGivesEachRowItsNumberFormat) {
  Prepare(
      "compute(band=detail alignment=\"1\" expression=\"amount - 20\" border=\"0\" color=\"0\" x=\"10\" "
      "y=\"80\" height=\"64\" width=\"500\" format=\"#,##0.00~tif(amount - 20 < 0, "
      "'#,##0.00;(#,##0.00) ~\"CR~\"', '#,##0.00')\" name=balance visible=\"1\" font.face=\"Arial\" "
      "font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" background.color=\"536870912\" )\r\n");
  EXPECT_EQ(Object("balance")->Format, "#,##0.00");
  struct {
    int Row;
    int Kind;
    const char* NumberFormat;
  } cases[] = {
      {1, 2, "#,##0.00;(#,##0.00) \"CR\""},  // 10.5 - 20
      {2, 0, ""},                            // a null amount: no value, no format
      {3, 2, "#,##0.00"},                    // 30 - 20
  };
  for (const auto& c : cases) {
    const CCellRecord cell = Style("balance", c.Row);
    EXPECT_EQ(cell.Kind, c.Kind) << c.Row;
    EXPECT_EQ(cell.NumberFormat, c.NumberFormat) << c.Row;
  }
}

TEST_F(CellStyleTest, ACachedFormatIsTakenUnchanged) {
  Prepare(Label("t_cached", "font.height=\"-9\" background.mode=\"1\" background.color=\"0\"", "2"));
  libxl::IBookT<char>* book = xlCreateXMLBook();
  libxl::IFormatT<char>* format = book->CreateFormat(nullptr);
  CBandObject* object = Object("t_cached");
  ASSERT_NE(object, nullptr);
  object->CachedFormat = format;
  const CCellRecord cell = Style("t_cached", 1);
  EXPECT_EQ(cell.ReadyFormat, format);
  EXPECT_EQ(cell.BorderLeft, 0);
  EXPECT_TRUE(object->FormatCached);
  object->CachedFormat = nullptr;
  book->Destroy();
}

}  // namespace
