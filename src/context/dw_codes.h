// The DataWindow's own codes as the runtime describes them: the styles of
// "DataWindow.Processing" and the object types of "<object>.Type" that the
// converter treats apart. Objects keep their type as the text Describe gave
// (lower-cased); these are the texts compared with it.
#ifndef VELMORA_CONTEXT_DW_CODES_H_
#define VELMORA_CONTEXT_DW_CODES_H_

#include <cstdint>

// DataWindow styles, the integer value of "DataWindow.Processing".
enum EDwProcessing : std::int32_t {
  kDwFreeForm = 0,  // free-form, tabular, group or n-up
  kDwGrid = 1,
  kDwLabel = 2,
  kDwGraph = 3,
  kDwCrosstab = 4,
  kDwComposite = 5,
  kDwOle = 6,
  kDwRichText = 7,
  kDwTreeView = 8,
  kDwTreeViewGrid = 9,
};

// Object types, as "<object>.Type" describes them.
constexpr char kDwTextObject[] = "text";
constexpr char kDwColumnObject[] = "column";
constexpr char kDwComputeObject[] = "compute";
constexpr char kDwBitmapObject[] = "bitmap";
constexpr char kDwGraphObject[] = "graph";
constexpr char kDwReportObject[] = "report";
constexpr char kDwLineObject[] = "line";
constexpr char kDwRectangleObject[] = "rectangle";
constexpr char kDwRoundRectangleObject[] = "roundrectangle";
// Not the DataWindow's: the converter's own placeholder of an empty boxed
// cell, or of a nested report that could not be opened.
constexpr char kPlaceholderObject[] = "tempobj";

#endif  // VELMORA_CONTEXT_DW_CODES_H_
