// What a band object reads of its DataWindow object: type, column type,
// edit style, size, font, format, alignment, border, colours, pictures and
// text, measured with the screen fonts; and its geometry per data row.
#include <windows.h>

#include <algorithm>
#include <string>

#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/pb_color.h"
#include "context/text_helpers.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout/layout_progress.h"
#include "layout/layout_text.h"

namespace {

bool IsYes(const std::string& text) { return text == "1" || text == "yes"; }

// The rest of text after its first `length` characters, trimmed; with it
// whether that rest is one parenthesised argument.
bool ParenthesisedRest(const std::string& text, size_t length, std::string& rest) {
  rest = Trim(text.substr(length));
  return !rest.empty() && rest.front() == '(' && rest.back() == ')';
}

}  // namespace

void CBandObject::ReadAttributes(CDwLayout* layout, CBand* band, const std::string& type, const std::string& name) {
  if (layout == nullptr || band == nullptr) return;
  Layout = layout;
  Band = band;
  Type = ToLowerText(Trim(type));
  Name = ToLowerText(Trim(name));
  auto describe = [layout, &name](const char* suffix) { return layout->Describe(name + suffix); };
  auto number = [layout, &name](const char* attribute, std::string& expression) {
    std::string value;
    layout->GetObjectProperty(name, attribute, value, expression);
    return ReadDecimalInt(value);
  };
  std::string ignored;

  // The row whose display text is measured: the only row, the last one for
  // summary and footer, the first for headers; none for bands that repeat.
  const std::int32_t rows = layout->RowCount;
  const std::string& bandName = band->Name;
  std::int32_t measureRow = 0;
  if (rows == 1) {
    measureRow = 1;
  } else if (rows > 1) {
    if (bandName == "summary" || bandName == "footer") {
      measureRow = rows;
    } else if (bandName == "header" || bandName.find("header[") != std::string::npos) {
      measureRow = 1;
    }
  }

  const std::string slideUp = describe(".SlideUp");
  SlideUp = slideUp == "directlyabove" || slideUp == "allabove";

  if (Type == "report") {
    Width = number("Width", ignored);
    Height = number("Height", ignored);
    // A report that cannot be opened leaves a placeholder in its box, and
    // the rest of the layout goes on.
    if (!layout->OpenNestedReport(this, X1, Y1, X2, Y2)) Type = "tempobj";
    return;
  }

  if (Type == "column" || Type == "compute") {
    SetColumnType(describe(".ColType"));
    EditStyle = describe(".Edit.Style");
    DisplayValue = EditStyle == "ddlb" || EditStyle == "dddw" || EditStyle == "radiobuttons" ||
                   describe(".Edit.CodeTable") == "yes" || describe(".EditMask.CodeTable") == "yes";
    Password = describe(".Edit.Password") == "yes";
  }
  if (DisplayValue) PreviousValue.clear();

  Width = number("Width", ignored);
  Height = number("Height", ignored);
  AutoSize = layout->DescribeObject(name, "Height.AutoSize") == "yes";
  Width = layout->ToPbUnits(Width, 1);
  Height = layout->ToPbUnits(Height, 2);

  std::string face;
  layout->GetObjectProperty(name, "Font.Face", face, FontFaceExpression);
  lstrcpynA(Font.lfFaceName, face.c_str(), LF_FACESIZE);
  const std::int32_t fontHeight = number("Font.Height", FontHeightExpression);
  Font.lfHeight = fontHeight > 0 ? Context->UnitsToPoints(fontHeight, layout->Units) : -fontHeight;
  Font.lfWeight = number("Font.Weight", FontWeightExpression) >= 700 ? 700 : 400;
  std::string flag;
  layout->GetObjectProperty(name, "Font.Italic", flag, FontItalicExpression);
  Font.lfItalic = IsYes(flag) ? 1 : 0;
  layout->GetObjectProperty(name, "Font.Underline", flag, FontUnderlineExpression);
  Font.lfUnderline = IsYes(flag) ? 1 : 0;
  layout->GetObjectProperty(name, "Font.Strikethrough", flag, FontStrikeoutExpression);
  Font.lfStrikeOut = IsYes(flag) ? 1 : 0;

  if (EditStyle == "checkbox") {
    IsCheckBox = true;
    CheckBoxText = describe(".CheckBox.Text");
    CheckBoxOn = describe(".CheckBox.On");
    CheckBoxLeftText = describe(".CheckBox.LeftText") == "yes";
  }

  std::string format;
  std::string formatExpression;
  layout->GetObjectProperty(name, "Format", format, formatExpression);
  if (ColumnType == "char") {
    Format = "@";
    if (!format.empty() || !formatExpression.empty()) {
      Format = format;
      FormatExpression = formatExpression;
    }
  } else {
    if (!format.empty() || !formatExpression.empty()) {
      layout->ConvertDisplayFormat(format, formatExpression, ColumnType);
      Format = format;
      FormatExpression = formatExpression;
    }
    if (EditStyle == "editmask" && describe(".EditMask.UseFormat") != "yes") {
      Format = describe(".EditMask.Mask");
      if (IsNoValue(Format)) Format.clear();
    }
  }

  Alignment = ReadDecimalInt(layout->DescribeObject(name, "Alignment"));
  HAlign = Alignment == 1 ? 3 : Alignment == 2 ? 2 : 1;
  Border = ReadDecimalInt(layout->DescribeObject(name, "Border"));

  TextColor = ResolvePbColor(number("Color", TextColorExpression));
  BackColor = kPbTransparent;
  if (layout->Progress != nullptr && layout->Progress->WriteBkColor &&
      layout->DescribeObject(name, "BackGround.Mode") != "1") {
    std::string color;
    layout->GetObjectProperty(name, "BackGround.Color", color, BackColorExpression);
    if (IsNumeric(color)) BackColor = ResolvePbColor(ReadDecimalInt(color));
  }

  if (Type == "bitmap") {
    IsPicture = true;
    BitmapFile = describe(".FileName");
  } else if (Type == "column") {
    IsPicture = describe(".BitMapName") == "yes";
  } else if (Type == "compute" && ColumnType == "char") {
    // The function's name is matched in any letter case; its argument keeps
    // the case it was written in, since texts compared in it must match.
    const std::string written = Trim(describe(".Expression"));
    const std::string expression = ToLowerText(written);
    if (expression.compare(0, 6, "bitmap") == 0) {
      IsPicture = ParenthesisedRest(written, 6, PictureExpression);
    } else if (expression.compare(0, 5, "paint") == 0 && ToLowerText(describe(".tag")) == "grab") {
      IsGrabbedPaint = ParenthesisedRest(written, 5, PictureExpression);
    }
  } else if (Type == "graph") {
    IsGraph = true;
  }
  if (layout->Grid != nullptr) {
    if (IsPicture) layout->Grid->PictureCount += bandName == "detail" ? rows : 1;
    if (IsGraph || IsGrabbedPaint) layout->Grid->PictureCount += 1;
  }

  EmptyBox = Type == "text" && Border == 2 && IsNoValue(describe(".Text"));

  // Objects of repeated bands in grid and crosstab styles take their
  // column's width; their texts need no measuring.
  const bool gridDetail = layout->IsGridOrCrosstab() && bandName == "detail" && !IsLayerObject;
  auto measure = [this](const std::string& text) {
    Context->MeasureText(Font, Width, Height + 20, Alignment, AutoSize, TextWidth, TextHeight, CharWidth, CharHeight,
                         MultiLine, text);
  };
  if (!IsPicture && !EmptyBox) {
    if (Type == "text") {
      layout->GetObjectProperty(name, "Text", Text, TextExpression);
      const bool skipMeasure =
          bandName == "detail" && !IsLayerObject &&
          (Text.empty() || !TextExpression.empty() || !FontFaceExpression.empty() || !FontHeightExpression.empty() ||
           !FontWeightExpression.empty() || layout->IsGridOrCrosstab());
      if (!skipMeasure) measure(Text);
      if (Text.empty() && TextExpression.empty()) {
        IsEmpty = true;
      } else if (AutoSize) {
        Y2 = Y1 + TextHeight;
        band->GrowHeight(Y2);
      }
    } else if (Type == "column" || Type == "compute") {
      std::string text = " ";
      if (measureRow != 0) {
        const std::string display = layout->GetColumnDisplayText(measureRow, name, ColumnType, Format);
        if (display.empty()) {
          IsEmpty = true;
        } else {
          text = display + "   ";
        }
      }
      if (!gridDetail) measure(text);
      if (measureRow == 0) TextWidth = 0;
      if (AutoSize) {
        if (measureRow == 0) {
          TextHeight = 0;
        } else {
          Y2 = Y1 + TextHeight;
          band->GrowHeight(Y2);
        }
      }
      if (ColumnType == "char" && CharHeight > 0) MultiLine = (Height + 20) / CharHeight > 1;
    }
  }

  if (ColumnType != "char" && Type != "text" && !DisplayValue) {
    MultiLine = false;
  } else if (AutoSize) {
    MultiLine = true;
  }
  if (MultiLine && ColumnType == "char") {
    Format.clear();
    FormatExpression.clear();
  }

  if (Type == "column") {
    ColumnId = ReadDecimalInt(describe(".ID"));
    ColumnNameDiffers = layout->Describe("#" + std::to_string(ColumnId) + ".Name") != name;
  }
}

bool CBandObject::RefreshForRow(std::int32_t row) {
  // A placeholder has no DataWindow object whose properties could follow
  // the row; its box is the one it was made with.
  if (Layout == nullptr || row < 1 || Type == "tempobj") return false;
  bool rebuild = false;
  // An expression's value at the row, in PowerBuilder units, when it reads
  // as a number.
  auto evaluate = [this, row](const std::string& expression, int mode, std::int32_t& value) {
    const std::string text = Layout->Evaluate(expression, row);
    if (!IsNumeric(text)) return false;
    value = Layout->ToPbUnits(ReadDecimalInt(text), mode);
    return true;
  };
  std::int32_t value = 0;
  if (!XExpression.empty() && LeftLine == nullptr && evaluate(XExpression, 1, value)) {
    X1 = Layout->RegionLeft + value;
  }
  if (!YExpression.empty() && evaluate(YExpression, 2, value) && value != Y1) {
    Y1 = value;
    rebuild = true;
  }
  if (!WidthExpression.empty() && evaluate(WidthExpression, 1, value)) Width = value;

  std::int32_t height = Height;
  if (AutoSize && (Type == "column" || Type == "compute")) {
    const std::string display = Layout->GetColumnDisplayText(row, Name, ColumnType, Format);
    if (display.empty()) {
      TextWidth = 0;
      TextHeight = 0;
      MultiLine = false;
      height = 0;
    } else {
      std::int32_t boxWidth = 0;
      const CColumnGrid* grid = Layout->Grid;
      const long columns = grid != nullptr ? DsRowCount(grid->Columns) : 0;
      if (FirstColumn >= 1 && FirstColumn <= columns && LastColumn >= 1 && LastColumn <= columns) {
        boxWidth = static_cast<std::int32_t>(DsGetItemNumber(grid->Columns, LastColumn, "x2")) -
                   static_cast<std::int32_t>(DsGetItemNumber(grid->Columns, FirstColumn, "x1"));
      }
      Context->MeasureText(Font, boxWidth, Height, Alignment, AutoSize, TextWidth, TextHeight, CharWidth, CharHeight,
                           MultiLine, display);
      TextWidth = 0;
      height = TextHeight;
    }
  } else if (!AutoSize && !HeightExpression.empty()) {
    evaluate(HeightExpression, 2, height);
  }
  if (height != Height) {
    Height = height;
    rebuild = true;
  }

  X2 = X1 + Width;
  Y2 = Y1 + Height;
  // When X1 or X2 moved, the object's grid columns are looked up again
  // here; that lookup is not built yet.
  BoxChanged = X1 != OrigX1 || Y1 != OrigY1 || X2 != OrigX2 || Y2 != OrigY2;
  if (BoxChanged) rebuild = true;
  if (!VisibleExpression.empty()) VisibleInRow = Layout->Evaluate(VisibleExpression, row) != "0";
  return rebuild;
}
