#include "layout/dw_layout.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/dw_codes.h"
#include "context/pb_color.h"
#include "context/text_helpers.h"
#include "context/unit_conversion.h"
#include "layout/band.h"
#include "layout/band_names.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/conversion_view.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// The entry points a layout calls without further checks; a runtime that
// lacks one cannot be laid out.
bool RuntimeCanLayOut() {
  return dwDescribe != nullptr && dwStgFree != nullptr && dwModify != nullptr && dwGroupCalc != nullptr &&
         FNX_DataWindowGetRowCount != nullptr && FN_ConvertUnits != nullptr && dwGetColumnNumber != nullptr &&
         dwGetItemDouble != nullptr;
}

}  // namespace

CDwLayout::~CDwLayout() {
  for (CBandObject* object : NestedObjects) {
    if (object->NestedLayout == nullptr) continue;
    object->NestedLayout->Delete();
    object->NestedLayout = nullptr;
  }
  for (CBand* band : Bands) delete band;
  Bands.clear();
  Expressions.clear();
  if (!IsNested) DeleteGrid();
}

void CDwLayout::DeleteGrid() {
  delete Grid;
  Grid = nullptr;
}

int CDwLayout::Prepare(PbObjectInstance object, HWND handle, CConversionView* progress) {
  DeleteGrid();
  if (!RuntimeCanLayOut()) return -1;
  if (progress == nullptr) {
    if (OwnedProgress == nullptr) OwnedProgress = std::make_unique<CConversionView>();
    progress = OwnedProgress.get();
  }
  Grid = new CColumnGrid(Context);
  if (Analyse(object, handle, progress, Grid) != 1) {
    DeleteGrid();
    return -1;
  }
  LayoutColumns();
  Grid->CloseColumns();
  LayoutRows();
  FinishColumns();
  return 1;
}

int CDwLayout::Analyse(PbObjectInstance object, HWND handle, CConversionView* progress, CColumnGrid* grid) {
  Object = object;
  Handle = handle;
  RowCount = FNX_DataWindowGetRowCount(handle);
  Processing = ReadDecimalInt(Describe("DataWindow.Processing"));
  if (IsRefusedStyle(Processing)) return -1;
  if (Describe("DataWindow.Nested") == "yes") {
    HasNested = true;
    if (!IsNested && grid != nullptr) grid->HasNested = true;
  }
  if (!IsNested && grid != nullptr) grid->TopRowCount = RowCount;
  Progress = progress;
  Grid = grid;
  ReadGlobals();
  return CollectObjects();
}

void CDwLayout::ReadGlobals() {
  Processing = ReadDecimalInt(Describe("DataWindow.Processing"));
  Units = ReadDecimalInt(Describe("DataWindow.Units"));
  BackColor = ResolvePbColor(ReadDecimalInt(Describe("DataWindow.Color")));
  // Crosstabs are laid out in their expanded form; the setting stays. The
  // rows to write are the expanded grid's, which a runtime that builds the
  // grid only now did not count before.
  if (Processing == kDwCrosstab) {
    dwModify(Handle, "DataWindow.Crosstab.StaticMode=Yes");
    RowCount = FNX_DataWindowGetRowCount(Handle);
    if (!IsNested && Grid != nullptr) Grid->TopRowCount = RowCount;
  }
  const std::string bands = Describe("DataWindow.Bands");
  GroupLevels = CountOccurrences(bands, "header.");
  TreeLevels = CountOccurrences(bands, "tree.level.");
  CrosstabHeaderLevels = CountOccurrences(bands, "header[");
  if (GroupLevels < 1) return;

  const std::string syntax = Describe("DataWindow.syntax");
  auto definition = [](int level) { return "group(level=" + std::to_string(level) + " "; };
  size_t start = syntax.find(definition(1));
  for (int level = 1; start != std::string::npos; ++level) {
    const size_t next = syntax.find(definition(level + 1), start);
    const size_t newPage = syntax.find("newpage=yes", start);
    GroupNewPage.push_back(newPage != std::string::npos && (next == std::string::npos || newPage < next));
    start = next;
  }
  dwGroupCalc(Handle);
}

void CDwLayout::ReadRowsPerDetail() {
  RowsPerDetail = ReadDecimalInt(Describe("datawindow.Rows_Per_Detail"));
  if (RowsPerDetail <= 1) {
    RowsPerDetail = 1;
    return;
  }
  const std::string syntax = Describe("datawindow.syntax");
  // A value runs from its start to the first blank after its first
  // character.
  auto valueAt = [](const std::string& text, size_t start) {
    const size_t end = text.find(' ', start + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  };
  size_t at = syntax.find("column(");
  while (at != std::string::npos) {
    const size_t next = syntax.find("column(", at + 5);
    const std::string definition = syntax.substr(at, next == std::string::npos ? 1024 : next - at - 1);
    const size_t rowInDetail = definition.find("row_in_detail=");
    if (rowInDetail != std::string::npos) {
      const std::int32_t row = ReadDecimalInt(valueAt(definition, rowInDetail + 14));
      const size_t nameAt = definition.find("name=");
      if (row > 1 && nameAt != std::string::npos) {
        const std::string name = ToLowerText(Trim(valueAt(definition, nameAt + 5)));
        const std::string band = Describe(name + ".Band");
        // A name the DataWindow does not know has no band to look in.
        if (!IsNoValue(band)) {
          for (CBandObject* object : GetBand(band)->Objects) {
            if (object->Name != name) continue;
            object->RowInDetail = row;
            break;
          }
        }
      }
    }
    at = next;
  }
}

void CDwLayout::ReadSparse() {
  if (Progress == nullptr || !Progress->ApplySparse) return;
  const std::string list = Describe("datawindow.sparse");
  if (IsNoValue(list) || !HasBand("detail")) return;
  CBand* detail = GetBand("detail");
  std::vector<std::string> names;
  Split(list, "\t", names);
  CBandObject* previous = nullptr;
  for (const std::string& name : names) {
    for (CBandObject* object : detail->Objects) {
      if (object->Name != name) continue;
      object->Sparse = true;
      if (previous != nullptr) object->PreviousSparseObject = previous;
      previous = object;
      break;
    }
  }
}

bool CDwLayout::IsGridStyle() const {
  return Processing == kDwGrid || Processing == kDwCrosstab || Processing == kDwTreeView ||
         Processing == kDwTreeViewGrid;
}

std::int32_t CDwLayout::ToPbUnits(std::int32_t value, EPbUnitsMode axis) const {
  return DwUnitsToPbUnits(value, Units, axis, Context->DpiY);
}

CBand* CDwLayout::GetBand(const std::string& name) {
  for (CBand* band : Bands) {
    if (band->Name == name) return band;
  }
  CBand* band = new CBand(Context);
  Bands.push_back(band);
  band->Init(this, name);
  return band;
}

bool CDwLayout::HasBand(const std::string& name) const {
  for (const CBand* band : Bands) {
    if (band->Name == name) return true;
  }
  return false;
}

std::int32_t CDwLayout::GetBandHeight(const std::string& name) {
  return DwBandHeightToPbUnits(ReadDecimalInt(Describe("DataWindow." + name + ".Height")), Units, Context->DpiY);
}

std::string CDwLayout::GetNeighbourBand(const std::string& name) const {
  if (name == BandName(EBandKind::Header)) {
    for (int level = 1; level <= GroupLevels; ++level) {
      if (HasBand(BandName(EBandKind::GroupHeader, level))) return BandName(EBandKind::GroupHeader, level);
    }
    return BandName(EBandKind::Detail);
  }
  if (name == BandName(EBandKind::Detail)) {
    for (int level = TreeLevels; level >= 1; --level) {
      if (HasBand(BandName(EBandKind::TreeLevel, level))) return BandName(EBandKind::TreeLevel, level);
    }
    for (int level = GroupLevels; level >= 1; --level) {
      if (HasBand(BandName(EBandKind::GroupTrailer, level))) return BandName(EBandKind::GroupTrailer, level);
    }
    return BandName(EBandKind::Summary);
  }
  if (name == BandName(EBandKind::Summary)) return BandName(EBandKind::Footer);
  return std::string();
}

void CDwLayout::FinishColumns() {
  for (CBand* band : Bands) band->CollectColumnTextWidths();
  if (Grid != nullptr) Grid->FitColumnsToText();
}

void CDwLayout::LayoutRows() {
  if (RowsPerDetail < 1) RowsPerDetail = 1;
  for (CBand* band : Bands) band->LayoutObjects();
  for (CBand* band : Bands) {
    band->AddGridPlaceholders();
    band->SetPictureOffsets();
    if (Grid == nullptr) continue;
    // Nested layouts count nothing unless the top level shows one row.
    if (Grid->HasNested && Grid->TopRowCount != 1 && IsNested) continue;
    if (band->Name == "detail") {
      if (RowCount > 0) Grid->BandSteps += (RowCount + RowsPerDetail - 1) / RowsPerDetail;
    } else if (band->Name.find('.') == std::string::npos) {
      Grid->BandSteps += 1;
    }
  }
}
