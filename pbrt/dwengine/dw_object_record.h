// The engine's record of one DataWindow object, as DwMsgGetObjectRecord
// answers it. Readers take only the four 32-bit bitmap handles at byte
// offsets 220, 224, 228 and 232; the engine fills the first with a freshly
// painted picture of a graph and leaves the rest of the record zero.
//
// A graph in a group header or trailer whose range= is a group level is
// painted for the group that holds the DataWindow's current row (the first
// row: the engine's DataWindows do not move their cursor). Callers that
// collect one placement per band instance and ask for the bitmaps after the
// whole report was walked thus get that one group's graph for every
// instance, as they would from the runtime, which keeps a single record per
// object.
#ifndef VELMORA_PBRT_DWENGINE_DW_OBJECT_RECORD_H_
#define VELMORA_PBRT_DWENGINE_DW_OBJECT_RECORD_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

constexpr std::size_t kDwObjectRecordSize = 256;
constexpr std::size_t kDwObjectRecordBitmapOffset = 220;
constexpr int kDwObjectRecordBitmapCount = 4;

class CDwObjectRecord {
 public:
  // Takes ownership of bitmap (may be null).
  explicit CDwObjectRecord(HBITMAP bitmap);
  ~CDwObjectRecord();
  CDwObjectRecord(const CDwObjectRecord&) = delete;
  CDwObjectRecord& operator=(const CDwObjectRecord&) = delete;

  const std::uint8_t* Bytes() const { return Record.data(); }
  HBITMAP Bitmap() const { return Picture; }

 private:
  alignas(8) std::array<std::uint8_t, kDwObjectRecordSize> Record = {};
  HBITMAP Picture;
};

// The record of dw's object `name` (any letter case): for a graph, its
// picture painted from the current rows at the object's size; null for any
// other object, an unknown name and a graph of no size.
std::unique_ptr<CDwObjectRecord> MakeDwObjectRecord(const CDwDataWindow& dw, std::string_view name);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_OBJECT_RECORD_H_
