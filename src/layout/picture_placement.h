// What the band instances record for the column grid to place over the
// sheet once its cells are written: picture files to load from disk, and
// graphs and drawn images whose bitmaps are taken from the DataWindow.
//
// Rows are the band instance's start row plus the object's first band row
// (the sheet row is Row - 1); columns are grid columns. Offsets inside the
// first cell and sizes are pixels.
#ifndef VELMORA_LAYOUT_PICTURE_PLACEMENT_H_
#define VELMORA_LAYOUT_PICTURE_PLACEMENT_H_

#include <windows.h>

#include <cstdint>
#include <string>

class CDwLayout;

// One picture file, found readable when it was recorded; the kit reads it
// only when it is placed.
struct CPictureFile {
  std::int32_t Row = 0;
  std::int32_t Column = 0;
  std::string Path;
  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// One graph, or one drawn image cut out of the DataWindow's own rendering.
struct CPicturePlacement {
  // Frees one placement (and its texts); null is ignored.
  static void Delete(CPicturePlacement* placement) { delete placement; }

  std::int32_t Row = 0;
  std::int32_t Column = 0;
  std::int32_t DataRow = 0;     // drawn images: the row the object was written for
  CDwLayout* Layout = nullptr;  // the layout (or nested report) the object is in; not owned
  HWND DataCopy = nullptr;      // graphs of a nested report: a working copy of it; the context's
  std::string Name;             // the object's name
  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::string BandName;  // drawn images: the band the object stands in
};

#endif  // VELMORA_LAYOUT_PICTURE_PLACEMENT_H_
