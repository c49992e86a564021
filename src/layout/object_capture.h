// Drawn images: an object's picture cut out of the DataWindow control's own
// rendering, for objects that the engine paints and the sheet cannot show
// as cells.
#ifndef VELMORA_LAYOUT_OBJECT_CAPTURE_H_
#define VELMORA_LAYOUT_OBJECT_CAPTURE_H_

#include <cstdint>
#include <string>

class CDwLayout;

// Where an object stands down the control while it shows a data row:
// its top and height, in PowerBuilder units.
struct CCaptureSpan {
  std::int32_t Top = 0;
  std::int32_t Height = 0;
};

// The object's span by its band: a header object where it is; a detail
// object below the header and the rows before the data row, as high as its
// row less its top margin twice; a summary object below the header and all
// rows up to the data row; an object of any other band measured up from the
// footer at the bottom of the control's window.
CCaptureSpan GetCaptureSpan(CDwLayout& layout, std::int32_t dataRow, const std::string& bandName,
                            const std::string& objectName);

// The object's pixels as the control renders them, as a BMP image; empty
// when the control cannot be rendered or the object has no area.
std::string CaptureObjectImage(CDwLayout& layout, std::int32_t dataRow, const std::string& bandName,
                               const std::string& objectName);

#endif  // VELMORA_LAYOUT_OBJECT_CAPTURE_H_
