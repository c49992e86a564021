#include "kit/picture.h"

#include <cstdint>
#include <cstring>

namespace kit {

namespace {

std::uint32_t Big16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
std::uint32_t Big32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
std::uint32_t Little16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t Little32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

bool ReadPng(const unsigned char* bytes, std::size_t size, PictureRecord* picture) {
  std::size_t at = 8;
  while (at + 12 <= size) {
    std::uint32_t length = Big32(bytes + at);
    const unsigned char* type = bytes + at + 4;
    const unsigned char* data = bytes + at + 8;
    if (length > size - at - 12) break;
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 8) {
      picture->Width = Big32(data);
      picture->Height = Big32(data + 4);
    } else if (std::memcmp(type, "pHYs", 4) == 0 && length >= 9 && data[8] == 1) {
      // Pixels per metre.
      picture->DpiX = Big32(data) * 0.0254;
      picture->DpiY = Big32(data + 4) * 0.0254;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    at += 12 + length;
  }
  picture->Kind = PictureKind::kPng;
  return true;
}

bool ReadJpeg(const unsigned char* bytes, std::size_t size, PictureRecord* picture) {
  std::size_t at = 2;
  while (at + 4 <= size) {
    std::uint32_t marker = Big16(bytes + at);
    std::uint32_t length = Big16(bytes + at + 2);
    if ((marker & 0xFF00) != 0xFF00 || length < 2) break;
    const unsigned char* data = bytes + at + 4;
    std::size_t available = size - at - 4;
    bool startOfFrame = (marker & 0xFFF0) == 0xFFC0 && marker != 0xFFC4 && marker != 0xFFC8 && marker != 0xFFCC;
    if (startOfFrame && available >= 5) {
      picture->Height = Big16(data + 1);
      picture->Width = Big16(data + 3);
    } else if (marker == 0xFFE0 && available >= 12) {
      // JFIF: identifier and version, then units and densities.
      unsigned units = data[7];
      double x = Big16(data + 8), y = Big16(data + 10);
      if (units == 1) picture->DpiX = x, picture->DpiY = y;
      if (units == 2) picture->DpiX = x * 2.54, picture->DpiY = y * 2.54;
      if (picture->DpiX == 0) picture->DpiX = 96;
      if (picture->DpiY == 0) picture->DpiY = 96;
    }
    if (marker == 0xFFDA) break;  // image data follows
    at += 2 + length;
  }
  picture->Kind = PictureKind::kJpeg;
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
  } else if (size >= 10 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0)) {
    picture->Kind = PictureKind::kGif;
    picture->Width = Little16(bytes + 6);
    picture->Height = Little16(bytes + 8);
    known = true;
  } else if (size >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
    picture->Kind = PictureKind::kBmp;
    // Only bottom-up BMPs with a Windows info header: the .xlsx writer reads
    // the height as an unsigned number.
    std::uint32_t header = Little32(bytes + 14);
    std::int32_t height = static_cast<std::int32_t>(Little32(bytes + 22));
    if (header < 40 || height <= 0) return false;
    picture->Width = Little32(bytes + 18);
    picture->Height = static_cast<std::uint32_t>(height);
    known = true;
  }
  if (!known || picture->Width == 0 || picture->Height == 0 || picture->Width > 0xFFFF ||
      picture->Height > 0xFFFF)
    return false;
  picture->Bytes.assign(bytes, bytes + size);
  return true;
}

}  // namespace kit
