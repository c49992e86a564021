// Pictures the kit accepts: BMP (bottom-up, Windows info header), PNG, JPEG
// and GIF files, recognised by their bytes, with the pixel size and
// resolution their headers state.
#ifndef VELMORA_KIT_PICTURE_H_
#define VELMORA_KIT_PICTURE_H_

#include <cstddef>

#include "kit/book_view.h"

namespace kit {

// Fills `picture` (kind, size, resolution, bytes) from a whole file's
// bytes; false when they are not a picture of a known kind with a size, or
// when the file's structure does not hold together to its end (PNG: chunks
// up to IEND; JPEG: segments from SOI, a frame header, EOI; GIF: logical
// screen, at least one image, trailer; BMP: headers and pixel data within
// the file). The check is structural: pixel data is not decoded.
bool ReadPicture(const unsigned char* bytes, std::size_t size, PictureRecord* picture);

}  // namespace kit

#endif  // VELMORA_KIT_PICTURE_H_
