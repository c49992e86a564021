// A band instance's pictures, graphs and drawn images, recorded for the
// column grid to place once the sheet's cells are written.
#include <memory>
#include <string>

#include "context/dw_codes.h"
#include "context/text_helpers.h"
#include "context/unit_conversion.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout/picture_path.h"
#include "layout/picture_placement.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// The file a picture object shows at a data row, as the DataWindow names it.
std::string PicturePathOf(const CBandObject& object, const CDwLayout& layout, std::int32_t dataRow) {
  if (object.Type == kDwBitmapObject) return object.BitmapFile;
  if (object.Type == kDwColumnObject) return layout.GetItemString(dataRow, object.Name);
  if (object.Type == kDwComputeObject) return layout.Evaluate(object.PictureExpression, dataRow);
  return std::string();
}

}  // namespace

void CBand::PlacePicture(CBandObject* object, std::int32_t dataRow, std::int32_t startRow) {
  if (object == nullptr || Layout == nullptr || Grid == nullptr) return;
  const std::int32_t row = startRow + object->FirstRow;
  const std::int32_t column = object->FirstColumn;
  if (object->IsGraph) {
    Grid->AddGraphPlacement(row, column, Layout, object->Name, object->PictureOffsetX, object->PictureOffsetY,
                            object->Width, object->Height);
    return;
  }
  if (object->IsGrabbedPaint) {
    Grid->AddImagePlacement(Name, dataRow, row, column, Layout, object->Name, object->PictureOffsetX,
                            object->PictureOffsetY, object->Width, object->Height);
    return;
  }
  if (!object->IsPicture) return;

  const std::string named = PicturePathOf(*object, *Layout, dataRow);
  // An empty item names no picture (and not the application directory).
  if (named.empty()) return;
  const std::string path = ResolvePicturePath(named, GetAppDirectory());
  if (!CanReadFile(path)) return;
  std::unique_ptr<CPictureFile> picture(new CPictureFile());
  picture->Row = row;
  picture->Column = column;
  picture->Path = path;
  picture->OffsetX = ConvertPbUnits(object->PictureOffsetX, EPbUnitsMode::UnitsToPixelsX);
  picture->OffsetY = ConvertPbUnits(object->PictureOffsetY, EPbUnitsMode::UnitsToPixelsY);
  picture->Width = ConvertPbUnits(object->Width, EPbUnitsMode::UnitsToPixelsX);
  picture->Height = ConvertPbUnits(object->Height, EPbUnitsMode::UnitsToPixelsY);
  Grid->PictureFiles.push_back(picture.get());
  picture.release();
}
