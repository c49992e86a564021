// The passes that collect the sheet's column boundaries from every band of
// a DataWindow and of its nested reports, run once by the top-level layout
// before the boundaries are closed into columns.
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"

void CDwLayout::LayoutColumns() {
  if (IsNested || Grid == nullptr) return;
  CollectDetailEdges();
  // The outer edges of everything the bands hold.
  // An object at x 0 counts too: without its edge, labels standing left of
  // every other boundary would share the first column with their fields.
  if (Grid->MinX >= 0 && Grid->MinX < Grid->MaxX) Grid->AddColumnBoundary(Grid->MinX, true);
  if (Grid->MaxX > 0) Grid->AddColumnBoundary(Grid->MaxX, false);
  CollectLineAndBoxEdges();
  CollectRightEdges();
  Grid->AddObjectBoundaries();
}

void CDwLayout::CollectDetailEdges() {
  for (CBand* band : Bands) band->AssociateLines();
  if (HasBand("detail")) {
    GetBand("detail")->CollectColumnEdges();
  } else if (!IsGridStyle()) {
    for (CBand* band : Bands) band->CollectColumnEdges();
  }
  for (CBandObject* object : NestedObjects) {
    if (object->NestedLayout != nullptr) object->NestedLayout->CollectDetailEdges();
  }
}

void CDwLayout::CollectLineAndBoxEdges() {
  for (CBand* band : Bands) band->CollectLineAndBoxEdges();
  for (CBandObject* object : NestedObjects) {
    if (object->NestedLayout != nullptr) object->NestedLayout->CollectLineAndBoxEdges();
  }
}

void CDwLayout::CollectRightEdges() {
  for (CBand* band : Bands) band->CollectRightEdges();
  for (CBandObject* object : NestedObjects) {
    if (object->NestedLayout != nullptr) object->NestedLayout->CollectRightEdges();
  }
}
