// The column grid of one sheet: the x range of what the layouts hold, the
// working DataStores of the column boundaries and of the page-break rows,
// and the progress work counters of the sheet. The top-level layout owns it;
// the layouts of its nested reports share it.
//
// Built so far: the record and its stores. The boundary, column and
// text-width operations and the lists of pictures to place are not built
// yet.
#ifndef VELMORA_LAYOUT_COLUMN_GRID_H_
#define VELMORA_LAYOUT_COLUMN_GRID_H_

#include <windows.h>

#include <cstdint>
#include <vector>

class CBandObject;
class CConverterContext;

class CColumnGrid {
 public:
  // Creates the two stores through the context, the boundaries first; a
  // store the runtime refuses keeps a null handle. The stores belong to the
  // context, which destroys them at the end of the conversion.
  explicit CColumnGrid(CConverterContext* context);
  CColumnGrid(const CColumnGrid&) = delete;
  CColumnGrid& operator=(const CColumnGrid&) = delete;

  std::int32_t MinX = 30000;                  // smallest left edge seen (PowerBuilder units)
  std::int32_t MaxX = 0;                      // largest right edge seen
  std::int32_t XTolerance = 30;               // x values this close count as one edge
  std::int32_t YTolerance = 20;               // band-edge tolerance for mirrored lines
  HWND Columns = nullptr;                     // GridColumnStore: x1, x2, MaxTextWidth
  HWND PageBreaks = nullptr;                  // PageBreakStore: RowNum
  CConverterContext* Context;                 // not owned
  bool HasNested = false;                     // the top-level DataWindow has nested reports
  std::int32_t TopRowCount = 0;               // rows of the top-level DataWindow
  std::int32_t BandSteps = 0;                 // progress units of the band instances
  std::int32_t PictureCount = 0;              // progress units of the pictures
  std::vector<CBandObject*> DeferredObjects;  // borrowed
};

#endif  // VELMORA_LAYOUT_COLUMN_GRID_H_
