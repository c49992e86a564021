// Band objects reading their attributes from DataWindows made in the
// stand-in runtime, and their geometry per data row. Most tests read an
// object again as the object reader does (constructor, box, then
// ReadAttributes), so that each attribute is seen apart from the reader's
// filters.
#include "layout/band_object.h"

#include <gtest/gtest.h>

#include <string>

#include "context/pb_color.h"
#include "export/progress_state.h"
#include "layout/band.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"

namespace {

using layouttest::CLayoutTest;

// Objects of every kind the reader meets, in the painter's shape.
std::string ObjectsSource(int rows) {
  // Each row lists id, emp_name, salary, paid and hired in the table's column order. With three
  // rows the ids run 1 to 3, so the refresh tests' expressions on id each single out one row;
  // salary is 12.5 in every row.
  std::string data;
  for (int row = 1; row <= rows; ++row) {
    data += std::to_string(row) + ",\"Name " + std::to_string(row) + "\",12.5,\"Y\",\"2024-01-0" + std::to_string(row) +
            "\",\r\n";
  }
  // Font and background attributes shared by most objects. Its background.mode of 1 is the case
  // the background test expects to be read as transparent.
  const std::string font =
      " font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" "
      "background.color=\"536870912\" ";
  // The header texts differ in alignment, border, weight and background, and the detail columns
  // cover each column type and edit style. paid_box and paid_again both show column 4, and the
  // summary computes differ only in function and tag, so each test can pick the one object that
  // shows an attribute.
  return "$PBExportHeader$objects.srd\r\nrelease 9;\r\n"
         "datawindow(units=0 timer_interval=0 color=1073741824 processing=0 )\r\n"
         "header(height=200 color=\"536870912\" )\r\nsummary(height=100 color=\"536870912\" )\r\n"
         "footer(height=0 color=\"536870912\" )\r\ndetail(height=100 color=\"536870912\" )\r\n"
         "table(column=(type=long updatewhereclause=yes name=id dbname=\"id\" )\r\n"
         " column=(type=char(20) updatewhereclause=yes name=emp_name dbname=\"emp_name\" )\r\n"
         " column=(type=decimal(2) updatewhereclause=yes name=salary dbname=\"salary\" )\r\n"
         " column=(type=char(1) updatewhereclause=yes name=paid dbname=\"paid\" )\r\n"
         " column=(type=date updatewhereclause=yes name=hired dbname=\"hired\" )\r\n )\r\n"
         "data(" +
         data +
         ")\r\n"
         "text(band=header alignment=\"0\" text=\"Left\" border=\"0\" color=\"255\" x=\"10\" y=\"4\" height=\"64\" "
         "width=\"300\" name=t_left visible=\"1\" font.face=\"Arial\" font.height=\"-10\" font.weight=\"699\" "
         "font.italic=\"1\" font.underline=\"yes\" background.mode=\"0\" background.color=\"65280\" )\r\n"
         "text(band=header alignment=\"1\" text=\"Right\" border=\"4\" color=\"0\" x=\"320\" y=\"4\" height=\"64\" "
         "width=\"300\" name=t_right visible=\"1\" font.face=\"Arial\" font.height=\"40\" font.weight=\"700\" "
         "background.mode=\"0\" background.color=\"red\" )\r\n"
         "text(band=header alignment=\"2\" text=\"Centre\" border=\"0\" color=\"33554432\" x=\"630\" y=\"4\" "
         "height=\"64\" width=\"300\" name=t_centre visible=\"1\" font.face=\"Arial\" font.height=\"-9\" "
         "font.weight=\"900\" font.strikethrough=\"0\" background.mode=\"1\" background.color=\"65280\" )\r\n"
         "text(band=header alignment=\"3\" text=\"\" border=\"2\" color=\"0\" x=\"940\" y=\"4\" height=\"64\" "
         "width=\"300\" name=t_box visible=\"1\"" +
         font +
         ")\r\n"
         "column(band=detail id=1 alignment=\"1\" tabsequence=10 border=\"0\" color=\"0\" x=\"10\" y=\"4\" "
         "height=\"64\" width=\"200\" format=\"#,##0\" name=id visible=\"1\" edit.limit=0" +
         font +
         ")\r\n"
         "column(band=detail id=2 alignment=\"0\" tabsequence=20 border=\"0\" color=\"0\" x=\"220\" y=\"4\" "
         "height=\"64\" width=\"400\" format=\"[general]\" name=emp_name visible=\"1\" edit.limit=20 "
         "height.autosize=yes" +
         font +
         ")\r\n"
         "column(band=detail id=3 alignment=\"1\" tabsequence=30 border=\"0\" color=\"0~tif(salary > 10, 255, 0)\" "
         "x=\"630\" y=\"4\" height=\"64\" width=\"300\" format=\"[general]\" name=salary visible=\"1\" "
         "edit.limit=0" +
         font +
         ")\r\n"
         "column(band=detail id=4 alignment=\"0\" tabsequence=40 border=\"0\" color=\"0\" x=\"940\" y=\"4\" "
         "height=\"64\" width=\"200\" name=paid_box visible=\"1\" checkbox.text=\"Paid\" checkbox.on=\"Y\" "
         "checkbox.off=\"N\" checkbox.lefttext=yes" +
         font +
         ")\r\n"
         "column(band=detail id=4 alignment=\"0\" tabsequence=45 border=\"0\" color=\"0\" x=\"1460\" y=\"4\" "
         "height=\"64\" width=\"100\" name=paid_again visible=\"1\" edit.limit=1" +
         font +
         ")\r\n"
         "column(band=detail id=5 alignment=\"0\" tabsequence=50 border=\"0\" color=\"0\" x=\"1150\" y=\"4\" "
         "height=\"64\" width=\"300\" format=\"yyyy-mm-dd\" name=hired visible=\"1\" editmask.mask=\"dd/mm/yy\"" +
         font +
         ")\r\n"
         "compute(band=summary alignment=\"0\" expression=\"Bitmap( 'Logos\\A.bmp' )\" border=\"0\" color=\"0\" "
         "x=\"10\" y=\"4\" height=\"64\" width=\"300\" format=\"[general]\" name=c_picture visible=\"1\"" +
         font +
         ")\r\n"
         "compute(band=summary alignment=\"0\" expression=\"Paint( 'logo' )\" border=\"0\" color=\"0\" x=\"320\" "
         "y=\"4\" height=\"64\" width=\"300\" format=\"[general]\" name=c_paint visible=\"1\" tag=\"GRAB\"" +
         font +
         ")\r\n"
         "compute(band=summary alignment=\"0\" expression=\"Paint( 'logo' )\" border=\"0\" color=\"0\" x=\"630\" "
         "y=\"4\" height=\"64\" width=\"300\" format=\"[general]\" name=c_untagged visible=\"1\"" +
         font +
         ")\r\n"
         "bitmap(band=header filename=\"logo.bmp\" x=\"1300\" y=\"4\" height=\"64\" width=\"200\" border=\"0\" "
         "name=p_logo visible=\"1\" )\r\n";
}

// Builds a layout from ObjectsSource and reaches single objects either by reading them again by
// hand or as the layout's own reading collected them.
class BandObjectTest : public CLayoutTest {
 protected:
  // WriteBkColor is set on Progress before the layout is made, which the background test relies
  // on. Each call replaces Layout, so objects read from an earlier layout must not be used
  // afterwards.
  CDwLayout* Prepare(int rows, bool writeBkColor = true) {
    Progress.WriteBkColor = writeBkColor;
    Layout = std::make_unique<CDwLayout>(Context.get());
    EXPECT_EQ(Layout->Prepare(nullptr, FromSource(ObjectsSource(rows)), &Progress), 1);
    return Layout.get();
  }
  // Made as the object reader makes it, with the box as the DataWindow
  // gives it.
  CBandObject* Read(const std::string& band, const std::string& type, const std::string& name) {
    // The box is given as corners: for t_left, X 10 with Width 300 gives 10 to 310, and Y 4 with
    // Height 64 gives 4 to 68.
    CBandObject* object = new CBandObject(Context.get());
    const int x = std::stoi(Layout->Describe(name + ".X"));
    const int y = std::stoi(Layout->Describe(name + ".Y"));
    object->SetBox(x, y, x + std::stoi(Layout->Describe(name + ".Width")),
                   y + std::stoi(Layout->Describe(name + ".Height")), "", "", "", "");
    // ReadAttributes gets the owning band before the object is added to it. AddObject then hands
    // the object to the band, which is why it is made with new and never freed here.
    CBand* owner = Layout->GetBand(band);
    object->ReadAttributes(Layout.get(), owner, type, name);
    owner->AddObject(object);
    return object;
  }

  // The object the layout's own reading put into band, or null.
  CBandObject* Collected(const std::string& band, const std::string& name) {
    // Returns the first object of that name, or null when the band is missing or holds no such
    // object.
    if (!Layout->HasBand(band)) return nullptr;
    for (CBandObject* object : Layout->GetBand(band)->Objects) {
      if (object->Name == name) return object;
    }
    return nullptr;
  }

  CProgressState Progress;
  std::unique_ptr<CDwLayout> Layout;
};

TEST_F(BandObjectTest, ColumnTypesAndTheirEmptyValues) {
  // A null context is enough for the column-type setter.
  CBandObject object(nullptr);
  const struct {
    const char* Given;
    const char* Type;
    const char* Empty;
  } cases[] = {{"char(20)", "char", ""},
               {"decimal(2)", "decimal(2)", "0"},
               {"?", "", "0"},
               {"!", "", "0"},
               {"datetime", "datetime", "1900-01-01 00:00:00"},
               {"date", "date", "1900-01-01"},
               {"time", "time", "00:00:00"},
               {"long", "long", "0"},
               {"chars", "char", ""}};
  // One object is reused, so each case overwrites both ColumnType and PreviousValue. Both char
  // forms read as char, a decimal keeps its precision, and the unknown marks give no type but a
  // zero empty value.
  for (const auto& c : cases) {
    object.SetColumnType(c.Given);
    EXPECT_EQ(object.ColumnType, c.Type) << c.Given;
    EXPECT_EQ(object.PreviousValue, c.Empty) << c.Given;
  }
}

TEST_F(BandObjectTest, SetBoxKeepsTheReadBoxAndRemembersExpressions) {
  CBandObject object(nullptr);
  // The first call has no expressions and leaves the flag false. A nonempty last expression, which
  // the refresh test uses for height, then sets it, and the box given is kept both as the original
  // and as the current corners.
  object.SetBox(1, 2, 3, 4, "", "", "", "");
  EXPECT_FALSE(object.HasGeometryExpressions);
  object.SetBox(10, 20, 110, 84, "", "", "", "if(a, 10, 20)");
  EXPECT_EQ(object.OrigX1, 10);
  EXPECT_EQ(object.OrigY2, 84);
  EXPECT_EQ(object.Y2, 84);
  EXPECT_TRUE(object.HasGeometryExpressions);
  object.SetBox(1, 2, 3, 4, "", "", "", "");
  EXPECT_TRUE(object.HasGeometryExpressions);  // never cleared
  EXPECT_FALSE(object.BoxChanged);
}

TEST_F(BandObjectTest, FontsWeightsAndAlignments) {
  Prepare(3);
  CBandObject* left = Read("header", "text", "t_left");
  EXPECT_EQ(left->Type, "text");
  EXPECT_EQ(left->Name, "t_left");
  EXPECT_STREQ(left->Font.lfFaceName, "Arial");
  // The negative font height -10 is read as 10, while t_right's positive 40 goes through a unit
  // conversion instead.
  EXPECT_EQ(left->Font.lfHeight, 10);
  // Weights are read as either 400 or 700: 699 drops to 400, while 700 and 900 both read as 700.
  EXPECT_EQ(left->Font.lfWeight, 400);  // 699
  EXPECT_EQ(left->Font.lfItalic, 1);
  EXPECT_EQ(left->Font.lfUnderline, 1);
  EXPECT_EQ(left->Font.lfStrikeOut, 0);
  // Alignment 0 maps to HAlign 1; the other texts show 1 mapping to 3, 2 to 2 and 3 to 1.
  EXPECT_EQ(left->HAlign, 1);
  EXPECT_EQ(left->TextColor, 255);
  EXPECT_EQ(left->Text, "Left");

  CBandObject* right = Read("header", "text", "t_right");
  // 40 units are 10 pixels down, 7.5 points at 96 DPI.
  EXPECT_EQ(right->Font.lfHeight, 7);
  EXPECT_EQ(right->Font.lfWeight, 700);
  EXPECT_EQ(right->Alignment, 1);
  EXPECT_EQ(right->HAlign, 3);
  // t_right's border 4 is kept as given.
  EXPECT_EQ(right->Border, 4);

  CBandObject* centre = Read("header", "text", "t_centre");
  EXPECT_EQ(centre->Font.lfWeight, 700);  // 900
  EXPECT_EQ(centre->HAlign, 2);
  // t_centre's colour value comes out as the system window-text colour rather than as the plain
  // number.
  EXPECT_EQ(centre->TextColor, static_cast<std::int32_t>(GetSysColor(COLOR_WINDOWTEXT)));

  CBandObject* box = Read("header", "text", "t_box");
  EXPECT_EQ(box->Alignment, 3);
  EXPECT_EQ(box->HAlign, 1);
  // t_box has alignment 3 and an empty text, so it is read as an empty box and nothing is
  // measured.
  EXPECT_TRUE(box->EmptyBox);
  EXPECT_EQ(box->TextWidth, 0);  // neither measured nor given a text
  EXPECT_EQ(box->Text, "");
}

TEST_F(BandObjectTest, BackgroundsAreWrittenOnlyWhenOpaqueNumericAndWanted) {
  Prepare(3);
  // A background is kept only for mode 0 with a numeric colour while Progress.WriteBkColor is on.
  // t_right's non-numeric colour and t_centre's mode 1 both fall back to kPbTransparent.
  EXPECT_EQ(Read("header", "text", "t_left")->BackColor, 65280);
  EXPECT_EQ(Read("header", "text", "t_right")->BackColor, kPbTransparent);   // "red"
  EXPECT_EQ(Read("header", "text", "t_centre")->BackColor, kPbTransparent);  // mode 1
  // A new layout with WriteBkColor off turns even t_left's otherwise kept colour transparent.
  Prepare(3, false);
  EXPECT_EQ(Read("header", "text", "t_left")->BackColor, kPbTransparent);
}

TEST_F(BandObjectTest, ColumnsReadTheirTypeFormatAndExpressions) {
  Prepare(3);
  CBandObject* salary = Read("detail", "column", "salary");
  EXPECT_EQ(salary->ColumnType, "decimal(2)");
  EXPECT_EQ(salary->PreviousValue, "0");
  // With the [general] format, the two decimals of decimal(2) give two zeros after the context's
  // decimal separator.
  EXPECT_EQ(salary->Format, "0" + Context->DecimalSeparator + "00");
  // The colour attribute holds a constant and an expression separated by ~t, and only the part
  // after the separator is kept as the expression.
  EXPECT_EQ(salary->TextColorExpression, "if(salary > 10, 255, 0)");
  // ColumnId is the column's id attribute, 3 for salary.
  EXPECT_EQ(salary->ColumnId, 3);
  EXPECT_FALSE(salary->ColumnNameDiffers);
  EXPECT_FALSE(salary->MultiLine);

  CBandObject* name = Read("detail", "column", "emp_name");
  EXPECT_EQ(name->ColumnType, "char");
  EXPECT_EQ(name->PreviousValue, "");
  EXPECT_TRUE(name->AutoSize);
  // An AutoSize char column is multi-line and loses its format.
  EXPECT_TRUE(name->MultiLine);
  EXPECT_EQ(name->Format, "");

  CBandObject* box = Read("detail", "column", "paid_box");
  EXPECT_EQ(box->EditStyle, "checkbox");
  EXPECT_TRUE(box->IsCheckBox);
  EXPECT_EQ(box->CheckBoxText, "Paid");
  EXPECT_EQ(box->CheckBoxOn, "Y");
  EXPECT_TRUE(box->CheckBoxLeftText);
  // A checkbox column takes the text format @, having no format of its own.
  EXPECT_EQ(box->Format, "@");
  // The first object of a column answers for it; a second one differs.
  EXPECT_FALSE(box->ColumnNameDiffers);
  // paid_again shows the same column id 4 as paid_box and is read after it, so it is the one
  // marked as differing.
  CBandObject* again = Read("detail", "column", "paid_again");
  EXPECT_EQ(again->ColumnId, 4);
  EXPECT_TRUE(again->ColumnNameDiffers);

  CBandObject* hired = Read("detail", "column", "hired");
  EXPECT_EQ(hired->EditStyle, "editmask");
  EXPECT_EQ(hired->Format, "dd/mm/yy");  // the edit mask wins without UseFormat
}

TEST_F(BandObjectTest, ComputedPicturesAndGrabbedPaintsAreCounted) {
  CDwLayout* layout = Prepare(3);
  // The picture counts are made during the layout's own reading, so these objects are taken from
  // what it collected rather than read again by hand.
  CBandObject* picture = Collected("summary", "c_picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->IsPicture);
  // The argument keeps its letter case: texts compared in it must match.
  EXPECT_EQ(picture->PictureExpression, "( 'Logos\\A.bmp' )");
  CBandObject* paint = Collected("summary", "c_paint");
  ASSERT_NE(paint, nullptr);
  EXPECT_TRUE(paint->IsGrabbedPaint);
  // Paint's argument is kept as a picture expression only when the object carries the GRAB tag.
  // c_untagged has the same call but keeps no expression and is not a grabbed paint.
  EXPECT_EQ(paint->PictureExpression, "( 'logo' )");
  CBandObject* untagged = Collected("summary", "c_untagged");
  ASSERT_NE(untagged, nullptr);
  EXPECT_FALSE(untagged->IsGrabbedPaint);
  EXPECT_EQ(untagged->PictureExpression, "");
  CBandObject* bitmap = Collected("header", "p_logo");
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(bitmap->IsPicture);
  EXPECT_EQ(bitmap->BitmapFile, "logo.bmp");
  // A summary picture is one image, as are a grabbed paint and a bitmap.
  EXPECT_EQ(layout->Grid->PictureCount, 3);
  EXPECT_EQ(layout->GetBand("summary")->PictureCount, 2);
  EXPECT_EQ(layout->GetBand("header")->PictureCount, 1);
}

TEST_F(BandObjectTest, ADetailColumnIsMeasuredOnlyWhenTheDataWindowHasOneRow) {
  Prepare(1);
  CBandObject* one = Read("detail", "column", "salary");
  // With one data row the detail column's text is measured; with three it is not, though the
  // character height is found either way.
  EXPECT_GT(one->TextWidth, 0);
  EXPECT_GT(one->CharHeight, 0);
  Prepare(3);
  CBandObject* many = Read("detail", "column", "salary");
  EXPECT_EQ(many->TextWidth, 0);
  EXPECT_GT(many->CharHeight, 0);
}

TEST_F(BandObjectTest, TextPositionsFollowTheAlignment) {
  CBandObject object(nullptr);
  object.Type = "text";
  object.SetBox(100, 10, 201, 50, "", "", "", "");
  object.Width = 101;
  object.TextWidth = 50;
  const struct {
    int Alignment;
    int Left;
    int Right;
  } cases[] = {{0, 100, 150}, {1, 151, 201}, {2, 125, 176}, {3, 100, 150}};
  for (const auto& c : cases) {
    object.Alignment = c.Alignment;
    EXPECT_EQ(object.GetTextLeft(), c.Left) << c.Alignment;
    EXPECT_EQ(object.GetTextRight(), c.Right) << c.Alignment;
  }
  // A text wider than its box is clamped to the box edges whatever the alignment.
  object.TextWidth = 120;  // wider than its box
  EXPECT_EQ(object.GetTextLeft(), 100);
  EXPECT_EQ(object.GetTextRight(), 201);
  // A tempobj starts its text at X1 whatever its alignment.
  object.Type = "tempobj";
  object.TextWidth = 50;
  EXPECT_EQ(object.GetTextLeft(), 100);
}

TEST_F(BandObjectTest, TheTextBottomIsMeasuredOnlyForAutoSizeObjects) {
  CBandObject object(nullptr);
  object.Type = "column";
  object.SetBox(0, 10, 100, 50, "", "", "", "");
  object.TextHeight = 80;
  // Only an AutoSize object with a measured height ends its text at Y1 + TextHeight, here 10 + 80
  // = 90. Otherwise, including when TextHeight is 0, the bottom is Y2.
  EXPECT_EQ(object.GetTextBottom(), 50);
  object.AutoSize = true;
  EXPECT_EQ(object.GetTextBottom(), 90);
  object.TextHeight = 0;
  EXPECT_EQ(object.GetTextBottom(), 50);
}

TEST_F(BandObjectTest, TheLastWrittenRowIncludesWhatSlidesUp) {
  CBandObject top(nullptr);
  CBandObject middle(nullptr);
  CBandObject bottom(nullptr);
  top.LastWrittenRow = 4;
  middle.LastWrittenRow = 3;
  bottom.LastWrittenRow = 9;
  top.SlideUpObjects.push_back(&middle);
  middle.SlideUpObjects.push_back(&bottom);
  // GetLastWrittenRow follows SlideUpObjects through every level and takes the largest row: top's
  // 4, middle's 3 and bottom's 9 give 9. bottom has no list of its own and so gives its own 9.
  EXPECT_EQ(top.GetLastWrittenRow(), 9);
  EXPECT_EQ(bottom.GetLastWrittenRow(), 9);
}

TEST_F(BandObjectTest, RefreshForRowFollowsTheGeometryExpressions) {
  CDwLayout* layout = Prepare(3);
  CBandObject* object = Read("detail", "column", "salary");
  // x is a constant equal to the read X1, width has no expression, and y and height depend on id,
  // so each of rows 1 to 3 shows one case.
  object->SetBox(630, 4, 930, 68, "630", "if(id = 2, 20, 4)", "", "if(id = 3, 80, 64)");
  object->Height = 64;
  object->Width = 300;
  // Row 1: x evaluates to where it was read; nothing moves.
  EXPECT_FALSE(object->RefreshForRow(1));
  EXPECT_FALSE(object->BoxChanged);
  // Row 2 moves y to 20 and keeps the height at 64, so Y2 becomes 20 + 64 = 84.
  EXPECT_TRUE(object->RefreshForRow(2));
  EXPECT_EQ(object->Y1, 20);
  EXPECT_EQ(object->Y2, 84);
  EXPECT_TRUE(object->BoxChanged);
  // Row 3 keeps y at 4 but grows the height to 80, reaching the same Y2 of 84 by another path.
  EXPECT_TRUE(object->RefreshForRow(3));
  EXPECT_EQ(object->Y1, 4);
  EXPECT_EQ(object->Height, 80);
  EXPECT_EQ(object->Y2, 84);
  // Row 0 refreshes nothing and reports no change.
  EXPECT_FALSE(object->RefreshForRow(0));
  // The layout's RegionLeft is added to the evaluated x: 630 + 1000 = 1630.
  layout->RegionLeft = 1000;
  EXPECT_TRUE(object->RefreshForRow(3));
  EXPECT_EQ(object->X1, 1630);
}

TEST_F(BandObjectTest, RefreshForRowSetsVisibilityAndIgnoresWhatIsNoNumber) {
  Prepare(3);
  CBandObject* object = Read("detail", "column", "id");
  object->VisibleExpression = "if(id = 2, 0, 1)";
  // The y expression names no column, so it yields no number and the read Y1 of 4 stays.
  object->SetBox(10, 4, 210, 68, "", "no_such_column", "", "");
  object->Height = 64;
  object->Width = 200;
  // RefreshForRow reports box changes only, so hiding the object in row 2 still returns false.
  EXPECT_FALSE(object->RefreshForRow(2));
  EXPECT_FALSE(object->VisibleInRow);
  EXPECT_FALSE(object->RefreshForRow(1));
  EXPECT_TRUE(object->VisibleInRow);
  EXPECT_EQ(object->Y1, 4);
}

}  // namespace

namespace {

TEST_F(BandObjectTest, APlaceholderKeepsItsBoxForEveryRow) {
  CDwLayout* layout = Prepare(3);
  CBandObject* gap = new CBandObject(Context.get());
  gap->Type = "tempobj";
  // Layout is set by hand because ReadAttributes is never called for this placeholder, which the
  // detail band then owns.
  gap->Layout = layout;
  gap->SetBox(76, 660, 96, 680, "", "", "", "");
  layout->GetBand("detail")->AddObject(gap);
  // In each of rows 1 to 3 the placeholder keeps the box it was given and reports no change.
  for (std::int32_t row : {1, 2, 3}) {
    EXPECT_FALSE(gap->RefreshForRow(row)) << row;
    EXPECT_EQ(gap->X2, 96) << row;
    EXPECT_EQ(gap->Y2, 680) << row;
    EXPECT_FALSE(gap->BoxChanged) << row;
  }
}

}  // namespace
