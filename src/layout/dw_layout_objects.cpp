// Reading the DataWindow's objects: one walk over "DataWindow.Objects" that
// decides, object by object, whether it becomes an object of its band, line
// segments, the colour of its band, or nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "context/pb_color.h"
#include "context/text_helpers.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/dw_layout.h"
#include "layout/layout_text.h"

namespace {

bool IsLayerBand(const std::string& band) { return band == "foreground" || band == "background"; }

bool IsRuleType(const std::string& type) { return type == "line" || type == "rectangle" || type == "roundrectangle"; }

// Objects the sheet has no cell for.
bool IsIgnoredType(const std::string& type) {
  return type == "ole" || type == "ellipse" || type == "oval" || type == "tableblob" || type == "button" ||
         type == "groupbox";
}

bool IsTextLike(const std::string& type) { return type == "text" || type == "column" || type == "compute"; }

// Invisible for good: Visible 0 without an expression, or an expression
// that is the constant 0.
bool IsInvisible(const std::string& value, const std::string& expression) {
  return (value == "0" && expression.empty()) || Trim(expression) == "0";
}

}  // namespace

ObjectGeometry CDwLayout::GetObjectGeometry(const std::string& bandName, const std::string& type,
                                            const std::string& objectName) {
  ObjectGeometry geometry;
  const std::int32_t row = bandName == "summary" || bandName == "footer" ? RowCount : 1;
  const bool isLine = ToLowerText(type) == "line";
  const char* const properties[4] = {isLine ? "x1" : "x", isLine ? "y1" : "y", isLine ? "x2" : "Width",
                                     isLine ? "y2" : "Height"};
  std::string* const expressions[4] = {&geometry.XExpression, &geometry.YExpression, &geometry.WidthExpression,
                                       &geometry.HeightExpression};
  std::int32_t numbers[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    std::string value;
    std::string expression;
    GetObjectProperty(objectName, properties[i], value, expression);
    if (!expression.empty() && !IsNumeric(expression)) {
      *expressions[i] = expression;
      expression = Evaluate(expression, row);
    }
    numbers[i] = ReadDecimalInt(IsNumeric(expression) ? expression : value);
  }

  geometry.X1 = numbers[0];
  geometry.Y1 = numbers[1];
  if (isLine) {
    geometry.X2 = numbers[2];
    geometry.Y2 = numbers[3];
    if (geometry.X2 < geometry.X1) std::swap(geometry.X1, geometry.X2);
    if (geometry.Y2 < geometry.Y1) std::swap(geometry.Y1, geometry.Y2);
  } else {
    geometry.X2 = geometry.X1 + numbers[2];
    geometry.Y2 = geometry.Y1 + numbers[3];
  }
  geometry.X1 = ToPbUnits(std::max(geometry.X1, 0), 1);
  geometry.Y1 = ToPbUnits(std::max(geometry.Y1, 0), 2);
  geometry.X2 = ToPbUnits(std::max(geometry.X2, 0), 1);
  geometry.Y2 = ToPbUnits(std::max(geometry.Y2, 0), 2);

  // Header, summary, footer and crosstab header bands print once: their
  // boxes are fixed. Detail, group and tree-level boxes may follow the row.
  if (bandName != "detail" && bandName.find('.') == std::string::npos) {
    geometry.XExpression.clear();
    geometry.YExpression.clear();
    geometry.WidthExpression.clear();
    geometry.HeightExpression.clear();
  }
  return geometry;
}

int CDwLayout::CollectObjects() {
  std::vector<std::string> names;
  const std::string list = Describe("DataWindow.Objects");
  if (!list.empty()) Split(list, "\t", names);
  std::vector<std::string> crosstabColumns;
  if (Processing == 4) {
    const std::string columns = Describe("DataWindow.Crosstab.Columns");
    if (!columns.empty()) Split(columns, "\t", crosstabColumns);
    HeaderBandName = "header[2]";
  }
  auto tagOf = [this](const std::string& name) { return ToLowerText(DescribeObject(name, "tag")); };
  auto isVisible = [this](const std::string& name, std::string& expression) {
    std::string value;
    GetObjectProperty(name, "Visible", value, expression);
    return !IsInvisible(value, expression);
  };

  // In grid styles the detail's right edge is where the sheet's columns
  // end: whatever starts beyond it is outside the grid.
  std::int32_t detailRight = 0;
  if (IsGridStyle()) {
    for (const std::string& name : names) {
      std::string visibleExpression;
      if (DescribeObject(name, "Band") != "detail" || tagOf(name) == "skip" || !isVisible(name, visibleExpression)) {
        continue;
      }
      const std::int32_t right = ReadDecimalInt(Describe(name + ".x")) + ReadDecimalInt(Describe(name + ".Width"));
      detailRight = std::max(detailRight, right);
    }
    detailRight = ToPbUnits(detailRight, 1);
    if (IsNested && Processing == 4) RegionRight = RegionLeft + detailRight;
  }

  for (const std::string& name : names) {
    const std::string type = ToLowerText(DescribeObject(name, "Type"));
    std::string band = DescribeObject(name, "Band");
    if (band == "?" || band == "!") continue;
    const std::string tag = tagOf(name);
    if (tag == "skip") continue;
    std::string visibleExpression;
    if (!isVisible(name, visibleExpression)) continue;

    if (IsGridStyle()) {
      if (DescribeObject(name, "Border") == "4" && IsLayerBand(band)) {
        // A full-width underlined title above the grid ends the title.
        const ObjectGeometry box = GetObjectGeometry(band, type, name);
        if (box.X1 < 100 && box.X2 + 100 > detailRight && box.Y2 < TitleTop && box.Y2 > 0) TitleTop = box.Y2;
      }
      if (IsLayerBand(band) && type == "text" && Describe(name + ".Text").empty()) continue;
      if (name == "sys_lastcol" && band == "detail") continue;
      // Title tops are kept in PowerBuilder units, like the underline's
      // bottom above, so that the two compare.
      if (Processing != 4 && band == "header" && IsTextLike(type)) {
        TitleTop = std::min(TitleTop, ToPbUnits(ReadDecimalInt(Describe(name + ".Y")), 2));
      } else if (Processing == 4 && band.find("header") != std::string::npos) {
        for (const std::string& column : crosstabColumns) {
          if (name != column + "_t") continue;
          const std::int32_t y = ToPbUnits(ReadDecimalInt(Describe(name + ".Y")), 2);
          if (y < TitleTop) {
            TitleTop = y;
            HeaderBandName = band;
          }
          break;
        }
      }
    }

    const bool isLayer = IsLayerBand(band);
    if (isLayer) band = Processing == 4 ? "header[1]" : "header";

    // A graph DataWindow's objects are not held to a band's height.
    bool autoSize = false;
    bool heightLimited = false;
    std::int32_t bandHeight = 0;
    if (Processing != 3) {
      autoSize = !isLayer && Describe("DataWindow." + band + ".Height.AutoSize") == "yes";
      bandHeight = GetBandHeight(band);
      if (bandHeight == 0 && !autoSize) continue;
      heightLimited = !autoSize;
    }

    if (type == "compute" && IsNoValue(Describe(name + ".ColType"))) continue;

    if (tag == "kesto_bandcolor") {
      CBand* target = GetBand(band);
      std::string value;
      std::string expression;
      GetObjectProperty(name, type == "rectangle" || type == "roundrectangle" ? "Brush.Color" : "BackGround.Color",
                        value, expression);
      target->BackColor = ResolvePbColor(ReadDecimalInt(value));
      target->ColorExpression = expression;
      continue;
    }
    const bool skipBorder = tag.find("kesto_skipborder") != std::string::npos;

    if (IsRuleType(type)) {
      if (IsGridOrCrosstab() || skipBorder) continue;
      ObjectGeometry box = GetObjectGeometry(band, type, name);
      if (heightLimited && box.Y1 > bandHeight) continue;
      if (heightLimited) box.Y2 = std::min(box.Y2, bandHeight);
      CBand* target = GetBand(band);
      box.X1 += RegionLeft;
      box.X2 += RegionLeft;
      if (IsNested) {
        if (box.X1 > RegionRight) continue;
        box.X2 = std::min(box.X2, RegionRight);
      }
      AddObjectSegments(target, type, name, std::string(), box, visibleExpression);
      continue;
    }
    if (IsIgnoredType(type)) continue;

    ObjectGeometry box = GetObjectGeometry(band, type, name);
    if (box.X2 - box.X1 <= 10) continue;
    if (box.Y2 - box.Y1 <= 10 && DescribeObject(name, "Height.AutoSize") != "yes") continue;
    if (heightLimited && box.Y1 > bandHeight) continue;
    if (heightLimited) box.Y2 = std::min(box.Y2, bandHeight);
    if (IsGridOrCrosstab() && !isLayer && (box.X1 > detailRight || box.X2 - box.X1 < 30)) continue;
    const std::string border = Describe(name + ".Border");
    box.X1 += RegionLeft;
    box.X2 += RegionLeft;
    if (IsNested) {
      if (box.X1 + 20 >= RegionRight) continue;
      box.X2 = std::min(box.X2, RegionRight);
    }
    const bool boxed = border == "2" || border == "4";
    if (boxed && !skipBorder && IsTextLike(type)) {
      AddObjectSegments(GetBand(band), type, name, border, box, visibleExpression);
    }
    if (type == "text" && boxed && Describe(name + ".Text").empty()) continue;

    CBand* target = GetBand(band);
    if (target->HasObjectNamed(ToLowerText(Trim(name)))) continue;
    CBandObject* object = new CBandObject(Context);
    object->IsLayerObject = isLayer;
    object->VisibleExpression = visibleExpression;
    object->SkipBorder = skipBorder;
    object->SetBox(box.X1, box.Y1, box.X2, box.Y2, box.XExpression, box.YExpression, box.WidthExpression,
                   box.HeightExpression);
    object->ReadAttributes(this, target, type, name);
    // A nested report's object whose text starts at its right edge has no
    // room on the sheet.
    if (IsNested && object->GetTextLeft() + 30 > RegionRight) {
      // A report it opened goes with it.
      if (object->NestedLayout != nullptr) {
        NestedObjects.erase(std::remove(NestedObjects.begin(), NestedObjects.end(), object), NestedObjects.end());
        object->NestedLayout->Delete();
        object->NestedLayout = nullptr;
      }
      delete object;
      continue;
    }
    target->AddObject(object);
    if (autoSize || ((!box.YExpression.empty() || !box.HeightExpression.empty()) && !IsGridOrCrosstab())) {
      target->RowDependentGeometry = true;
    }
  }

  if (TitleTop == 60000) TitleTop = 0;
  // Free-form labels share their detail column's extent, so that the two
  // give one column; a detail ruled into columns keeps its own.
  if (Processing == 0 && HasBand("header") && HasBand("detail") && GetBand("detail")->GetVerticalLineCount() < 3) {
    GetBand("header")->AlignHeaderLabels(GetBand("detail"));
  }
  if (!IsGridOrCrosstab()) MirrorBandEdgeLines();
  ReadRowsPerDetail();
  ReadSparse();
  return 1;
}
