#include "layout/band.h"

#include <algorithm>
#include <tuple>

#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/dw_codes.h"
#include "context/pb_color.h"
#include "context/text_helpers.h"
#include "layout/band_line.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/conversion_view.h"
#include "layout/dw_layout.h"
#include "layout/kit_look_styles.h"
#include "layout/layout_store_syntax.h"

CBand::CBand(CConverterContext* context) : Context(context), BackColor(kPbTransparent) {
  RowStore = context->CreateDataStore(kBandRowStoreSyntax);
}

CBand::~CBand() {
  for (CBandObject* object : Objects) delete object;
  for (CBandLine* line : VerticalLines) delete line;
  for (CBandLine* line : HorizontalLines) delete line;
}

void CBand::Init(CDwLayout* layout, const std::string& name) {
  Name = name;
  Layout = layout;
  Grid = layout->Grid;
  if (layout->Progress != nullptr && layout->Progress->WriteBkColor) {
    std::string value;
    std::string expression;
    layout->DescribeWithExpression("DataWindow." + name + ".Color", value, expression);
    BackColor = IsNumeric(value) ? ResolvePbColor(ReadDecimalInt(value)) : kPbTransparent;
    ColorExpression = expression;
    layout->RegisterExpression(ColorExpression);
  } else {
    BackColor = kPbTransparent;
  }
  Height = layout->GetBandHeight(name);
  AutoSize = layout->Describe("DataWindow." + name + ".Height.AutoSize") == "yes";
  IsGroupBand = name.find("header.") != std::string::npos || name.find("trailer.") != std::string::npos;
}

bool CBand::HasObjectNamed(const std::string& name) const {
  for (const CBandObject* object : Objects) {
    if (object->Name == name) return true;
  }
  return false;
}

void CBand::AddObject(CBandObject* object) {
  if (object == nullptr) return;
  Objects.push_back(object);
  if (object->IsPicture || object->IsGraph || object->IsGrabbedPaint) ++PictureCount;
  if (Layout != nullptr && Grid != nullptr && !Layout->IsGridOrCrosstab()) {
    Grid->MinX = std::min(Grid->MinX, object->X1);
    Grid->MaxX = std::max(Grid->MaxX, object->GetTextRight());
  }
  if (Layout != nullptr && Layout->HasNested && !HoldsNestedReport && object->NestedLayout != nullptr) {
    HoldsNestedReport = true;
  }
}

void CBand::CollectColumnTextWidths() {
  if (Grid == nullptr) return;
  for (CBandObject* object : Objects) {
    if (object->Type == kDwReportObject && object->NestedLayout != nullptr) {
      object->NestedLayout->FinishColumns();
      continue;
    }
    if (object->LastColumn > object->FirstColumn) continue;
    if (object->IsEmpty && object->Border == kDwBorderNone) continue;
    if (object->Type == kPlaceholderObject) continue;
    // Rules on both sides fix the column to the box they draw.
    if (object->LeftLine != nullptr && object->RightLine != nullptr) continue;
    if (object->TextWidth <= 0) continue;
    const std::int32_t columnWidth = Grid->GetColumnX2(object->FirstColumn) - Grid->GetColumnX1(object->FirstColumn);
    if (columnWidth < object->TextWidth) {
      Grid->SetMaxTextWidth(object->FirstColumn, std::min(object->TextWidth, object->Width));
    }
  }
}

CCellRecord* CBand::GetCell(std::int32_t row, std::int32_t column) {
  // An instance holds a few cells: a linear search is the fastest.
  for (const std::unique_ptr<CCellRecord>& cell : Cells) {
    if (cell->Row == row && cell->Column == column) return cell.get();
  }
  Cells.push_back(std::make_unique<CCellRecord>(row, column));
  return Cells.back().get();
}

void CBand::SetPictureOffsets() {
  if (PictureCount <= 0) return;
  for (CBandObject* object : Objects) {
    if (!object->IsPicture && !object->IsGraph && !object->IsGrabbedPaint) continue;
    std::int32_t columnLeft = 0;
    if (Grid != nullptr && object->FirstColumn >= 1 && object->FirstColumn <= DsRowCount(Grid->Columns)) {
      columnLeft = static_cast<std::int32_t>(DsGetItemNumber(Grid->Columns, object->FirstColumn, "x1"));
    }
    // 20 units of margin keep the picture off the cell's left edge.
    object->PictureOffsetX = object->X1 - columnLeft + 20;
    const long row = std::min<long>(object->FirstRow, DsRowCount(RowStore));
    const std::int32_t rowTop = row > 0 ? static_cast<std::int32_t>(DsGetItemNumber(RowStore, row, "y1")) : 0;
    object->PictureOffsetY = object->Y1 - rowTop;
  }
}

void CBand::GrowHeight(std::int32_t height) {
  if (AutoSize && height > Height) Height = height;
}

namespace {

template <class T, class Key>
void SortBy(std::vector<T*>& items, Key key) {
  std::stable_sort(items.begin(), items.end(), [&key](const T* a, const T* b) { return key(a) < key(b); });
}

}  // namespace

void CBand::SortLines() {
  SortBy(HorizontalLines, [](const CBandLine* l) { return std::make_tuple(l->Y1, l->X1); });
  SortBy(VerticalLines, [](const CBandLine* l) { return std::make_tuple(l->X1, l->Y1); });
}

void CBand::SortObjectsByX() {
  SortBy(Objects, [](const CBandObject* o) { return std::make_tuple(o->X1, o->Y1); });
}

void CBand::SortObjectsByY() {
  SortBy(Objects, [](const CBandObject* o) { return std::make_tuple(o->Y1, o->X1); });
}

void CBand::SortObjectsByRowCol() {
  SortBy(Objects, [](const CBandObject* o) { return std::make_tuple(o->FirstRow, o->FirstColumn, o->LastRow); });
}

void CBand::SortObjectsByColRow() {
  SortBy(Objects, [](const CBandObject* o) { return std::make_tuple(o->FirstColumn, o->FirstRow, o->HAlign); });
}
