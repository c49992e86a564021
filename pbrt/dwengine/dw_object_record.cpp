/*
 * Builds the byte record of a DataWindow graph object. MakeDwObjectRecord reads the graph's data
 * and paints a bitmap, and the record takes that bitmap, writes its handle into the first bitmap
 * slot and deletes it when destroyed.
 */
#include "dwengine/dw_object_record.h"

#include <cstring>

#include "dwengine/dw_graph.h"
#include "dwengine/dw_graph_painter.h"

namespace pbrt::dwengine {

CDwObjectRecord::CDwObjectRecord(HBITMAP bitmap) : Picture(bitmap) {
  // Handles cross as 32 bits in either width: GDI handles fit in them.
  auto handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(bitmap));
  // The handle is cut to 32 bits and copied to offset 220; every other byte stays zero from the
  // record's initializer.
  std::memcpy(Record.data() + kDwObjectRecordBitmapOffset, &handle, sizeof handle);
}

CDwObjectRecord::~CDwObjectRecord() {
  // The record owns the bitmap, and copying is deleted so it is never freed twice.
  if (Picture != nullptr) DeleteObject(Picture);
}

std::unique_ptr<CDwObjectRecord> MakeDwObjectRecord(const CDwDataWindow& dw, std::string_view name) {
  int index = dw.Model().FindObject(name);
  if (index < 0) return nullptr;
  CDwGraph graph;
  // The graph is read at row 1 when there are rows, and at 0 when there are none.
  if (!ReadDwGraph(dw, dw.Model().Objects[static_cast<size_t>(index)], dw.RowCount() > 0 ? 1 : 0, graph)) {
    return nullptr;
  }
  HBITMAP bitmap = MakeDwGraphBitmap(graph);
  if (bitmap == nullptr) return nullptr;
  return std::make_unique<CDwObjectRecord>(bitmap);
}

}  // namespace pbrt::dwengine
