// Bitmaps as the BMP files handed to the kit as pictures: the bitmap that the
// DataWindow engine holds for an object (a graph's picture), and any bitmap
// of the system.
//
// A BMP image here is a whole file: a 14-byte file header, a 40-byte
// information header, then the pixel rows bottom-up at 24 bits per pixel,
// each padded to a multiple of 4 bytes. Images are byte strings; the empty
// string means there is no image.
#ifndef VELMORA_LAYOUT_OBJECT_BITMAP_H_
#define VELMORA_LAYOUT_OBJECT_BITMAP_H_

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Byte offsets of the four bitmap handles (32-bit words) in the engine's
// object record, in the order they are tried.
constexpr std::size_t kObjectRecordBitmapWords[4] = {220, 224, 228, 232};
constexpr std::size_t kObjectRecordSize = 236;

// The pixel bytes of one row of a 24-bit image `width` pixels wide.
std::int32_t BmpStride(std::int32_t width);

// The bitmap's pixels at 24 bits per pixel as a BMP image, its size from the
// system; empty when the bitmap has no size or its pixels cannot be read.
// The bitmap must not be selected into a device context.
std::string BitmapToBmp(HBITMAP bitmap);

// The first of the record's four bitmap handles that has a non-zero high
// word and that the system knows as a bitmap of some width and height;
// null when none does (or without a record).
HBITMAP FindRecordBitmap(const unsigned char* record);

// The bitmap the engine holds for the named object of a DataWindow, as a
// BMP image; empty when the engine has no record or no usable bitmap.
std::string GetObjectBitmapAsBmp(HWND dataWindow, const std::string& objectName);

#endif  // VELMORA_LAYOUT_OBJECT_BITMAP_H_
