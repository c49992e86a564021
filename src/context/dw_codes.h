// The DataWindow's own codes as the runtime describes them: the styles of
// "DataWindow.Processing", the object types of "<object>.Type" that the
// converter treats apart, and the codes of an object's look. Objects keep
// their type as the text Describe gave (lower-cased); these are the texts
// compared with it. They keep the look's numbers as the DataWindow gave
// them, whatever they are (a source may hold a code the sheet has no way to
// show); places that compare the Describe text itself compare it with
// std::to_string of the name.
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

// Label, OLE and rich-text DataWindows, and any style above 9, are not laid
// out: they get no sheet.
inline bool IsRefusedStyle(std::int32_t processing) {
  return processing == kDwLabel || processing == kDwOle || processing == kDwRichText || processing > kDwTreeViewGrid;
}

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

// "<object>.Border" of a text, column, computed field and the like.
enum EDwBorder : std::int32_t {
  kDwBorderNone = 0,
  kDwBorderShadowBox = 1,
  kDwBorderBox = 2,
  kDwBorderResize = 3,
  kDwBorderUnderline = 4,
  kDwBorderLowered = 5,  // 3D lowered
  kDwBorderRaised = 6,   // 3D raised
};

// "<object>.Alignment" of a text, column or computed field.
enum EDwAlignment : std::int32_t {
  kDwAlignLeft = 0,
  kDwAlignRight = 1,
  kDwAlignCenter = 2,
  kDwAlignJustify = 3,
};

// "<object>.pen.Style" of a line, rectangle or round rectangle.
enum EDwPenStyle : std::int32_t {
  kDwPenSolid = 0,
  kDwPenDash = 1,
  kDwPenDot = 2,
  kDwPenDashDot = 3,
  kDwPenDashDotDot = 4,
  kDwPenNull = 5,  // no visible line
};

#endif  // VELMORA_CONTEXT_DW_CODES_H_
