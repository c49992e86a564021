#include "kit/picture.h"

#include <cstdint>
#include <cstring>

namespace kit {

namespace {

std::uint32_t Big16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
std::uint32_t Big32(const unsigned char* p) { return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
std::uint32_t Little16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t Little32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// Chunks from the signature to IEND, IHDR first, each within the file.
bool ReadPng(const unsigned char* bytes, std::size_t size, PictureRecord* picture) {
  std::size_t at = 8;
  bool first = true;
  while (at + 12 <= size) {
    std::uint32_t length = Big32(bytes + at);
    const unsigned char* type = bytes + at + 4;
    const unsigned char* data = bytes + at + 8;
    if (length > size - at - 12) return false;
    const bool header = std::memcmp(type, "IHDR", 4) == 0;
    if (first != header) return false;
    first = false;
    if (header && length >= 8) {
      picture->Width = Big32(data);
      picture->Height = Big32(data + 4);
    } else if (std::memcmp(type, "pHYs", 4) == 0 && length >= 9 && data[8] == 1) {
      // Pixels per metre.
      picture->DpiX = Big32(data) * 0.0254;
      picture->DpiY = Big32(data + 4) * 0.0254;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      picture->Kind = PictureKind::kPng;
      return true;
    }
    at += 12 + length;
  }
  return false;  // cut short before IEND
}

// Segments from SOI, each within the file, with a frame header before the
// scan, and EOI after it.
bool ReadJpeg(const unsigned char* bytes, std::size_t size, PictureRecord* picture) {
  std::size_t at = 2;
  bool frame = false;
  while (at + 2 <= size) {
    if (bytes[at] != 0xFF) return false;
    std::uint32_t marker = Big16(bytes + at);
    if (marker == 0xFFFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xFFD9) break;  // EOI without a scan
    // Markers without a length.
    if (marker == 0xFF01 || (marker >= 0xFFD0 && marker <= 0xFFD7)) {
      at += 2;
      continue;
    }
    if (at + 4 > size) return false;
    std::uint32_t length = Big16(bytes + at + 2);
    if (length < 2 || length > size - at - 2) return false;
    const unsigned char* data = bytes + at + 4;
    std::size_t available = length - 2;
    bool startOfFrame = (marker & 0xFFF0) == 0xFFC0 && marker != 0xFFC4 && marker != 0xFFC8 && marker != 0xFFCC;
    if (startOfFrame && available >= 5) {
      picture->Height = Big16(data + 1);
      picture->Width = Big16(data + 3);
      frame = true;
    } else if (marker == 0xFFE0 && available >= 12 && std::memcmp(data, "JFIF", 4) == 0) {
      // JFIF: identifier and version, then units and densities.
      unsigned units = data[7];
      double x = Big16(data + 8), y = Big16(data + 10);
      if (units == 1) picture->DpiX = x, picture->DpiY = y;
      if (units == 2) picture->DpiX = x * 2.54, picture->DpiY = y * 2.54;
      if (picture->DpiX == 0) picture->DpiX = 96;
      if (picture->DpiY == 0) picture->DpiY = 96;
    }
    at += 2 + length;
    if (marker == 0xFFDA) {
      // Entropy-coded data up to EOI; a 0xFF in it is followed by 0x00 or
      // a restart marker, never by 0xD9.
      if (!frame) return false;
      for (; at + 2 <= size; ++at)
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xD9) break;
      if (at + 2 > size) return false;
      break;
    }
  }
  if (at + 2 > size || !frame) return false;
  picture->Kind = PictureKind::kJpeg;
  return true;
}

// Data sub-blocks up to their terminator; false when cut short.
bool SkipGifBlocks(const unsigned char* bytes, std::size_t size, std::size_t* at) {
  while (*at < size) {
    std::size_t length = bytes[(*at)++];
    if (length == 0) return true;
    if (length > size - *at) return false;
    *at += length;
  }
  return false;
}

// Header, logical screen and its colour table, then blocks up to the
// trailer with at least one image, each within the file.
bool ReadGif(const unsigned char* bytes, std::size_t size, PictureRecord* picture) {
  picture->Width = Little16(bytes + 6);
  picture->Height = Little16(bytes + 8);
  std::size_t at = 13;
  if (bytes[10] & 0x80) at += 3u << ((bytes[10] & 0x07) + 1);
  bool image = false;
  while (at < size) {
    unsigned char block = bytes[at++];
    if (block == 0x3B) {  // trailer
      picture->Kind = PictureKind::kGif;
      return image;
    }
    if (block == 0x21) {  // extension: label, then sub-blocks
      if (at >= size) return false;
      ++at;
    } else if (block == 0x2C) {  // image descriptor, colour table, code size
      if (size - at < 10) return false;
      unsigned char flags = bytes[at + 8];
      at += 9;
      if (flags & 0x80) at += 3u << ((flags & 0x07) + 1);
      if (at >= size) return false;
      ++at;
      image = true;
    } else {
      return false;
    }
    if (!SkipGifBlocks(bytes, size, &at)) return false;
  }
  return false;  // no trailer
}

// A bottom-up BMP with a Windows info header whose pixel data lies within
// the file.
bool ReadBmp(const unsigned char* bytes, std::size_t size, PictureRecord* picture) {
  constexpr std::uint32_t kFileHeader = 14;
  std::uint32_t header = Little32(bytes + 14);
  std::uint32_t offset = Little32(bytes + 10);
  // Only bottom-up BMPs with a Windows info header: the .xlsx writer reads
  // the height as an unsigned number.
  if (header < 40 || header > size - kFileHeader || size < kFileHeader + 40) return false;
  std::int32_t height = static_cast<std::int32_t>(Little32(bytes + 22));
  std::uint32_t width = Little32(bytes + 18);
  if (height <= 0 || width == 0 || width > 0xFFFF || height > 0xFFFF) return false;
  std::uint32_t bitsPerPixel = Little16(bytes + 28);
  std::uint32_t compression = Little32(bytes + 30);
  std::uint64_t pixelBytes;
  if (compression == 0 || compression == 3) {  // BI_RGB, BI_BITFIELDS
    if (bitsPerPixel == 0 || bitsPerPixel > 32) return false;
    pixelBytes = (std::uint64_t(width) * bitsPerPixel + 31) / 32 * 4 * std::uint64_t(height);
  } else {
    pixelBytes = Little32(bytes + 34);  // compressed: the stated size
    if (pixelBytes == 0) return false;
  }
  if (offset < kFileHeader + header || offset > size || pixelBytes > size - offset) return false;
  picture->Kind = PictureKind::kBmp;
  picture->Width = width;
  picture->Height = static_cast<std::uint32_t>(height);
  return true;
}

}  // namespace

bool ReadPicture(const unsigned char* bytes, std::size_t size, PictureRecord* picture) {
  if (bytes == nullptr) return false;
  *picture = PictureRecord();
  bool known = false;
  if (size >= 24 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0) {
    known = ReadPng(bytes, size, picture);
  } else if (size >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
    known = ReadJpeg(bytes, size, picture);
  } else if (size >= 13 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0)) {
    known = ReadGif(bytes, size, picture);
  } else if (size >= 54 && bytes[0] == 'B' && bytes[1] == 'M') {
    known = ReadBmp(bytes, size, picture);
  }
  if (!known || picture->Width == 0 || picture->Height == 0 || picture->Width > 0xFFFF || picture->Height > 0xFFFF)
    return false;
  picture->Bytes.assign(bytes, bytes + size);
  return true;
}

}  // namespace kit
