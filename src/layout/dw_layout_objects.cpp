// Reading the DataWindow's objects: one walk over "DataWindow.Objects" that
// decides, object by object, whether it becomes an object of its band, line
// segments, the colour of its band, or nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "context/dw_codes.h"
#include "context/pb_color.h"
#include "context/text_helpers.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/dw_layout.h"
#include "layout/kit_look_styles.h"

namespace {

bool IsLayerBand(const std::string& band) { return band == "foreground" || band == "background"; }

bool IsRuleType(const std::string& type) {
  return type == kDwLineObject || type == kDwRectangleObject || type == kDwRoundRectangleObject;
}

// Objects the sheet has no cell for.
bool IsIgnoredType(const std::string& type) {
  return type == "ole" || type == "ellipse" || type == "oval" || type == "tableblob" || type == "button" ||
         type == "groupbox";
}

bool IsTextLike(const std::string& type) {
  return type == kDwTextObject || type == kDwColumnObject || type == kDwComputeObject;
}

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
  geometry.X1 = ToPbUnits(std::max(geometry.X1, 0), EPbUnitsMode::PixelsToUnitsX);
  geometry.Y1 = ToPbUnits(std::max(geometry.Y1, 0), EPbUnitsMode::PixelsToUnitsY);
  geometry.X2 = ToPbUnits(std::max(geometry.X2, 0), EPbUnitsMode::PixelsToUnitsX);
  geometry.Y2 = ToPbUnits(std::max(geometry.Y2, 0), EPbUnitsMode::PixelsToUnitsY);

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

// One object of "DataWindow.Objects" on its way into a band.
struct CDwLayout::CollectedObject {
  std::string Name;
  std::string Type;
  std::string Band;  // a layer object's is the header it lies over
  std::string Tag;   // lower case
  std::string VisibleExpression;
  bool IsLayer = false;
  bool AutoSize = false;
  bool HeightLimited = false;  // its box is cut at the band's height
  std::int32_t BandHeight = 0;
};

int CDwLayout::CollectObjects() {
  std::vector<std::string> names;
  const std::string list = Describe("DataWindow.Objects");
  if (!list.empty()) Split(list, "\t", names);
  std::vector<std::string> crosstabColumns;
  if (Processing == kDwCrosstab) {
    const std::string columns = Describe("DataWindow.Crosstab.Columns");
    if (!columns.empty()) Split(columns, "\t", crosstabColumns);
    HeaderBandName = "header[2]";
  }
  const std::int32_t detailRight = IsGridStyle() ? GridDetailRight(names) : 0;
  for (const std::string& name : names) CollectObject(name, detailRight, crosstabColumns);
  if (TitleTop == 60000) TitleTop = 0;
  // Free-form labels share their detail column's extent, so that the two
  // give one column; a detail ruled into columns keeps its own.
  if (Processing == kDwFreeForm && HasBand("header") && HasBand("detail") &&
      GetBand("detail")->GetVerticalLineCount() < 3) {
    GetBand("header")->AlignHeaderLabels(GetBand("detail"));
  }
  if (!IsGridOrCrosstab()) MirrorBandEdgeLines();
  ReadRowsPerDetail();
  ReadSparse();
  return 1;
}

std::string CDwLayout::ObjectTag(const std::string& name) const { return ToLowerText(DescribeObject(name, "tag")); }

bool CDwLayout::IsObjectVisible(const std::string& name, std::string& expression) {
  std::string value;
  GetObjectProperty(name, "Visible", value, expression);
  return !IsInvisible(value, expression);
}

std::int32_t CDwLayout::GridDetailRight(const std::vector<std::string>& names) {
  // In grid styles the detail's right edge is where the sheet's columns
  // end: whatever starts beyond it is outside the grid.
  std::int32_t detailRight = 0;
  for (const std::string& name : names) {
    std::string visibleExpression;
    if (DescribeObject(name, "Band") != "detail" || ObjectTag(name) == "skip" ||
        !IsObjectVisible(name, visibleExpression)) {
      continue;
    }
    const std::int32_t right = ReadDecimalInt(Describe(name + ".x")) + ReadDecimalInt(Describe(name + ".Width"));
    detailRight = std::max(detailRight, right);
  }
  detailRight = ToPbUnits(detailRight, EPbUnitsMode::PixelsToUnitsX);
  if (IsNested && Processing == kDwCrosstab) RegionRight = RegionLeft + detailRight;
  return detailRight;
}

bool CDwLayout::NoteGridTitle(const CollectedObject& entry, std::int32_t detailRight,
                              const std::vector<std::string>& crosstabColumns) {
  const std::string& name = entry.Name;
  const std::string& band = entry.Band;
  if (DescribeObject(name, "Border") == std::to_string(kDwBorderUnderline) && IsLayerBand(band)) {
    // A full-width underlined title above the grid ends the title.
    const ObjectGeometry box = GetObjectGeometry(band, entry.Type, name);
    if (box.X1 < 100 && box.X2 + 100 > detailRight && box.Y2 < TitleTop && box.Y2 > 0) TitleTop = box.Y2;
  }
  if (IsLayerBand(band) && entry.Type == kDwTextObject && Describe(name + ".Text").empty()) return false;
  if (name == "sys_lastcol" && band == "detail") return false;
  // Title tops are kept in PowerBuilder units, like the underline's bottom
  // above, so that the two compare.
  if (Processing != kDwCrosstab && band == "header" && IsTextLike(entry.Type)) {
    TitleTop = std::min(TitleTop, ToPbUnits(ReadDecimalInt(Describe(name + ".Y")), EPbUnitsMode::PixelsToUnitsY));
  } else if (Processing == kDwCrosstab && band.find("header") != std::string::npos) {
    for (const std::string& column : crosstabColumns) {
      if (name != column + "_t") continue;
      const std::int32_t y = ToPbUnits(ReadDecimalInt(Describe(name + ".Y")), EPbUnitsMode::PixelsToUnitsY);
      if (y < TitleTop) {
        TitleTop = y;
        HeaderBandName = band;
      }
      break;
    }
  }
  return true;
}

void CDwLayout::CollectObject(const std::string& name, std::int32_t detailRight,
                              const std::vector<std::string>& crosstabColumns) {
  CollectedObject entry;
  entry.Name = name;
  entry.Type = ToLowerText(DescribeObject(name, "Type"));
  entry.Band = DescribeObject(name, "Band");
  if (entry.Band == "?" || entry.Band == "!") return;
  entry.Tag = ObjectTag(name);
  if (entry.Tag == "skip") return;
  if (!IsObjectVisible(name, entry.VisibleExpression)) return;
  if (IsGridStyle() && !NoteGridTitle(entry, detailRight, crosstabColumns)) return;

  entry.IsLayer = IsLayerBand(entry.Band);
  if (entry.IsLayer) entry.Band = Processing == kDwCrosstab ? "header[1]" : "header";
  // A graph DataWindow's objects are not held to a band's height.
  if (Processing != kDwGraph) {
    entry.AutoSize = !entry.IsLayer && Describe("DataWindow." + entry.Band + ".Height.AutoSize") == "yes";
    entry.BandHeight = GetBandHeight(entry.Band);
    if (entry.BandHeight == 0 && !entry.AutoSize) return;
    entry.HeightLimited = !entry.AutoSize;
  }
  if (entry.Type == kDwComputeObject && IsNoValue(Describe(name + ".ColType"))) return;

  if (entry.Tag == "kesto_bandcolor") {
    CBand* target = GetBand(entry.Band);
    std::string value;
    std::string expression;
    const bool filled = entry.Type == kDwRectangleObject || entry.Type == kDwRoundRectangleObject;
    GetObjectProperty(name, filled ? "Brush.Color" : "BackGround.Color", value, expression);
    target->BackColor = ResolvePbColor(ReadDecimalInt(value));
    target->ColorExpression = expression;
    return;
  }
  if (IsRuleType(entry.Type)) {
    CollectRule(entry);
  } else if (!IsIgnoredType(entry.Type)) {
    CollectCellObject(entry, detailRight);
  }
}

void CDwLayout::CollectRule(const CollectedObject& entry) {
  if (IsGridOrCrosstab() || entry.Tag.find("kesto_skipborder") != std::string::npos) return;
  ObjectGeometry box = GetObjectGeometry(entry.Band, entry.Type, entry.Name);
  if (entry.HeightLimited && box.Y1 > entry.BandHeight) return;
  if (entry.HeightLimited) box.Y2 = std::min(box.Y2, entry.BandHeight);
  CBand* target = GetBand(entry.Band);
  box.X1 += RegionLeft;
  box.X2 += RegionLeft;
  if (IsNested) {
    if (box.X1 > RegionRight) return;
    box.X2 = std::min(box.X2, RegionRight);
  }
  AddObjectSegments(target, entry.Type, entry.Name, std::string(), box, entry.VisibleExpression);
}

void CDwLayout::CollectCellObject(const CollectedObject& entry, std::int32_t detailRight) {
  const std::string& name = entry.Name;
  ObjectGeometry box = GetObjectGeometry(entry.Band, entry.Type, name);
  if (box.X2 - box.X1 <= 10) return;
  if (box.Y2 - box.Y1 <= 10 && DescribeObject(name, "Height.AutoSize") != "yes") return;
  if (entry.HeightLimited && box.Y1 > entry.BandHeight) return;
  if (entry.HeightLimited) box.Y2 = std::min(box.Y2, entry.BandHeight);
  if (IsGridOrCrosstab() && !entry.IsLayer && (box.X1 > detailRight || box.X2 - box.X1 < 30)) return;
  const std::string border = Describe(name + ".Border");
  box.X1 += RegionLeft;
  box.X2 += RegionLeft;
  if (IsNested) {
    if (box.X1 + 20 >= RegionRight) return;
    box.X2 = std::min(box.X2, RegionRight);
  }
  const bool skipBorder = entry.Tag.find("kesto_skipborder") != std::string::npos;
  const bool boxed = border == std::to_string(kDwBorderBox) || border == std::to_string(kDwBorderUnderline);
  if (boxed && !skipBorder && IsTextLike(entry.Type)) {
    AddObjectSegments(GetBand(entry.Band), entry.Type, name, border, box, entry.VisibleExpression);
  }
  if (entry.Type == kDwTextObject && boxed && Describe(name + ".Text").empty()) return;

  CBand* target = GetBand(entry.Band);
  if (target->HasObjectNamed(ToLowerText(Trim(name)))) return;
  CBandObject* object = new CBandObject(Context);
  object->IsLayerObject = entry.IsLayer;
  object->VisibleExpression = entry.VisibleExpression;
  object->SkipBorder = skipBorder;
  object->SetBox(box.X1, box.Y1, box.X2, box.Y2, box.XExpression, box.YExpression, box.WidthExpression,
                 box.HeightExpression);
  object->ReadAttributes(this, target, entry.Type, name);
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
    return;
  }
  target->AddObject(object);
  if (entry.AutoSize || ((!box.YExpression.empty() || !box.HeightExpression.empty()) && !IsGridOrCrosstab())) {
    target->RowDependentGeometry = true;
  }
}
