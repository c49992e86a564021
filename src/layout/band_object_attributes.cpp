// What a band object reads of its DataWindow object: type, column type,
// edit style, size, font, format, alignment, border, colours, pictures and
// text, measured with the screen fonts; and its geometry per data row.
#include <windows.h>

#include <algorithm>
#include <string>

#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/dw_codes.h"
#include "context/pb_color.h"
#include "context/text_helpers.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/conversion_view.h"
#include "layout/dw_layout.h"
#include "layout/kit_look_styles.h"

namespace {

bool IsYes(const std::string& text) { return text == "1" || text == "yes"; }

// The rest of text after its first `length` characters, trimmed; with it
// whether that rest is one parenthesised argument.
bool ParenthesisedRest(const std::string& text, size_t length, std::string& rest) {
  rest = Trim(text.substr(length));
  return !rest.empty() && rest.front() == '(' && rest.back() == ')';
}

// The row whose display text is measured: the only row, the last one for
// summary and footer, the first for headers; none (0) for bands that
// repeat.
std::int32_t MeasuredRow(std::int32_t rows, const std::string& bandName) {
  if (rows == 1) return 1;
  if (rows < 1) return 0;
  if (bandName == "summary" || bandName == "footer") return rows;
  if (bandName == "header" || bandName.find("header[") != std::string::npos) return 1;
  return 0;
}

}  // namespace

void CBandObject::ReadAttributes(CDwLayout* layout, CBand* band, const std::string& type, const std::string& name) {
  if (layout == nullptr || band == nullptr) return;
  Layout = layout;
  Band = band;
  Type = ToLowerText(Trim(type));
  Name = ToLowerText(Trim(name));
  const std::string slideUp = layout->Describe(name + ".SlideUp");
  SlideUp = slideUp == "directlyabove" || slideUp == "allabove";

  if (Type == kDwReportObject) {
    Width = ReadNumberProperty(name, "Width", nullptr);
    Height = ReadNumberProperty(name, "Height", nullptr);
    // A report that cannot be opened leaves a placeholder in its box, and
    // the rest of the layout goes on.
    if (!layout->OpenNestedReport(this, X1, Y1, X2, Y2)) Type = kPlaceholderObject;
    return;
  }
  if (Type == kDwColumnObject || Type == kDwComputeObject) ReadEditStyle(name);
  if (DisplayValue) PreviousValue.clear();
  ReadSizeAndFont(name);
  ReadFormat(name);
  ReadAlignmentAndColours(name);
  ReadPictureKind(name);
  EmptyBox = Type == kDwTextObject && Border == kDwBorderBox && IsNoValue(layout->Describe(name + ".Text"));
  if (!IsPicture && !EmptyBox) MeasureContent(name);

  if (ColumnType != "char" && Type != kDwTextObject && !DisplayValue) {
    MultiLine = false;
  } else if (AutoSize) {
    MultiLine = true;
  }
  if (MultiLine && ColumnType == "char") {
    Format.clear();
    FormatExpression.clear();
  }
  if (Type == kDwColumnObject) {
    ColumnId = ReadDecimalInt(layout->Describe(name + ".ID"));
    ColumnNameDiffers = layout->Describe("#" + std::to_string(ColumnId) + ".Name") != name;
  }
}

std::int32_t CBandObject::ReadNumberProperty(const std::string& name, const char* attribute,
                                             std::string* expression) const {
  std::string value;
  std::string ignored;
  Layout->GetObjectProperty(name, attribute, value, expression != nullptr ? *expression : ignored);
  return ReadDecimalInt(value);
}

void CBandObject::ReadEditStyle(const std::string& name) {
  auto describe = [this, &name](const char* suffix) { return Layout->Describe(name + suffix); };
  SetColumnType(describe(".ColType"));
  EditStyle = describe(".Edit.Style");
  DisplayValue = EditStyle == "ddlb" || EditStyle == "dddw" || EditStyle == "radiobuttons" ||
                 describe(".Edit.CodeTable") == "yes" || describe(".EditMask.CodeTable") == "yes";
  Password = describe(".Edit.Password") == "yes";
}

void CBandObject::ReadSizeAndFont(const std::string& name) {
  CDwLayout* layout = Layout;
  Width = ReadNumberProperty(name, "Width", nullptr);
  Height = ReadNumberProperty(name, "Height", nullptr);
  AutoSize = layout->DescribeObject(name, "Height.AutoSize") == "yes";
  Width = layout->ToPbUnits(Width, EPbUnitsMode::PixelsToUnitsX);
  Height = layout->ToPbUnits(Height, EPbUnitsMode::PixelsToUnitsY);

  std::string face;
  layout->GetObjectProperty(name, "Font.Face", face, FontFaceExpression);
  lstrcpynA(Font.lfFaceName, face.c_str(), LF_FACESIZE);
  const std::int32_t fontHeight = ReadNumberProperty(name, "Font.Height", &FontHeightExpression);
  Font.lfHeight = fontHeight > 0 ? Context->UnitsToPoints(fontHeight, layout->Units) : -fontHeight;
  Font.lfWeight = ReadNumberProperty(name, "Font.Weight", &FontWeightExpression) >= 700 ? 700 : 400;
  std::string flag;
  layout->GetObjectProperty(name, "Font.Italic", flag, FontItalicExpression);
  Font.lfItalic = IsYes(flag) ? 1 : 0;
  layout->GetObjectProperty(name, "Font.Underline", flag, FontUnderlineExpression);
  Font.lfUnderline = IsYes(flag) ? 1 : 0;
  layout->GetObjectProperty(name, "Font.Strikethrough", flag, FontStrikeoutExpression);
  Font.lfStrikeOut = IsYes(flag) ? 1 : 0;

  if (EditStyle == "checkbox") {
    IsCheckBox = true;
    CheckBoxText = layout->Describe(name + ".CheckBox.Text");
    CheckBoxOn = layout->Describe(name + ".CheckBox.On");
    CheckBoxLeftText = layout->Describe(name + ".CheckBox.LeftText") == "yes";
  }
}

void CBandObject::ReadFormat(const std::string& name) {
  std::string format;
  std::string formatExpression;
  Layout->GetObjectProperty(name, "Format", format, formatExpression);
  if (ColumnType == "char") {
    Format = "@";
    if (!format.empty() || !formatExpression.empty()) {
      Format = format;
      FormatExpression = formatExpression;
    }
    return;
  }
  if (!format.empty() || !formatExpression.empty()) {
    Layout->ConvertDisplayFormat(format, formatExpression, ColumnType);
    Format = format;
    FormatExpression = formatExpression;
  }
  if (EditStyle == "editmask" && Layout->Describe(name + ".EditMask.UseFormat") != "yes") {
    Format = Layout->Describe(name + ".EditMask.Mask");
    if (IsNoValue(Format)) Format.clear();
  }
}

void CBandObject::ReadAlignmentAndColours(const std::string& name) {
  CDwLayout* layout = Layout;
  Alignment = ReadDecimalInt(layout->DescribeObject(name, "Alignment"));
  HAlign = KitAlignH(Alignment);
  Border = ReadDecimalInt(layout->DescribeObject(name, "Border"));

  TextColor = ResolvePbColor(ReadNumberProperty(name, "Color", &TextColorExpression));
  BackColor = kPbTransparent;
  if (layout->Progress != nullptr && layout->Progress->WriteBkColor &&
      layout->DescribeObject(name, "BackGround.Mode") != "1") {
    std::string color;
    layout->GetObjectProperty(name, "BackGround.Color", color, BackColorExpression);
    if (IsNumeric(color)) BackColor = ResolvePbColor(ReadDecimalInt(color));
  }
}

void CBandObject::ReadPictureKind(const std::string& name) {
  auto describe = [this, &name](const char* suffix) { return Layout->Describe(name + suffix); };
  if (Type == kDwBitmapObject) {
    IsPicture = true;
    BitmapFile = describe(".FileName");
  } else if (Type == kDwColumnObject) {
    IsPicture = describe(".BitMapName") == "yes";
  } else if (Type == kDwComputeObject && ColumnType == "char") {
    // The function's name is matched in any letter case; its argument keeps
    // the case it was written in, since texts compared in it must match.
    const std::string written = Trim(describe(".Expression"));
    const std::string expression = ToLowerText(written);
    if (expression.compare(0, 6, "bitmap") == 0) {
      IsPicture = ParenthesisedRest(written, 6, PictureExpression);
    } else if (expression.compare(0, 5, "paint") == 0 && ToLowerText(describe(".tag")) == "grab") {
      IsGrabbedPaint = ParenthesisedRest(written, 5, PictureExpression);
    }
  } else if (Type == kDwGraphObject) {
    IsGraph = true;
  }
  if (Layout->Grid != nullptr) {
    if (IsPicture) Layout->Grid->PictureCount += Band->Name == "detail" ? Layout->RowCount : 1;
    if (IsGraph || IsGrabbedPaint) Layout->Grid->PictureCount += 1;
  }
}

void CBandObject::MeasureContent(const std::string& name) {
  CDwLayout* layout = Layout;
  const std::string& bandName = Band->Name;
  auto measure = [this](const std::string& text) {
    Context->MeasureText(Font, Width, Height + 20, Alignment, AutoSize, TextWidth, TextHeight, CharWidth, CharHeight,
                         MultiLine, text);
  };
  if (Type == kDwTextObject) {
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
      Band->GrowHeight(Y2);
    }
    return;
  }
  if (Type != kDwColumnObject && Type != kDwComputeObject) return;
  // Objects of repeated bands in grid and crosstab styles take their
  // column's width; their texts need no measuring.
  const bool gridDetail = layout->IsGridOrCrosstab() && bandName == "detail" && !IsLayerObject;
  const std::int32_t measureRow = MeasuredRow(layout->RowCount, bandName);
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
      Band->GrowHeight(Y2);
    }
  }
  if (ColumnType == "char" && CharHeight > 0) MultiLine = (Height + 20) / CharHeight > 1;
}

bool CBandObject::RefreshForRow(std::int32_t row) {
  // A placeholder has no DataWindow object whose properties could follow
  // the row; its box is the one it was made with.
  if (Layout == nullptr || row < 1 || Type == kPlaceholderObject) return false;
  bool rebuild = false;
  // An expression's value at the row, in PowerBuilder units, when it reads
  // as a number.
  auto evaluate = [this, row](const std::string& expression, EPbUnitsMode axis, std::int32_t& value) {
    const std::string text = Layout->Evaluate(expression, row);
    if (!IsNumeric(text)) return false;
    value = Layout->ToPbUnits(ReadDecimalInt(text), axis);
    return true;
  };
  std::int32_t value = 0;
  if (!XExpression.empty() && LeftLine == nullptr && evaluate(XExpression, EPbUnitsMode::PixelsToUnitsX, value)) {
    X1 = Layout->RegionLeft + value;
  }
  if (!YExpression.empty() && evaluate(YExpression, EPbUnitsMode::PixelsToUnitsY, value) && value != Y1) {
    Y1 = value;
    rebuild = true;
  }
  if (!WidthExpression.empty() && evaluate(WidthExpression, EPbUnitsMode::PixelsToUnitsX, value)) Width = value;

  std::int32_t height = Height;
  if (AutoSize && (Type == kDwColumnObject || Type == kDwComputeObject)) {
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
    evaluate(HeightExpression, EPbUnitsMode::PixelsToUnitsY, height);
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
