#include "layout/object_bitmap.h"

#include <cstring>

#include "abi/dw_messages.h"
#include "abi/pb_words.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;

void PutWord16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

void PutWord32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool BitmapSize(HBITMAP bitmap, BITMAP& info) {
  std::memset(&info, 0, sizeof info);
  return bitmap != nullptr && GetObjectA(bitmap, sizeof info, &info) != 0 && info.bmWidth != 0 && info.bmHeight != 0;
}

}  // namespace

std::int32_t BmpStride(std::int32_t width) { return ((width * 24 + 31) / 32) * 4; }

std::string BitmapToBmp(HBITMAP bitmap) {
  BITMAP size;
  if (!BitmapSize(bitmap, size) || size.bmWidth < 0 || size.bmHeight < 0) return std::string();
  const std::int32_t width = size.bmWidth;
  const std::int32_t height = size.bmHeight;
  const std::size_t pixelBytes = static_cast<std::size_t>(BmpStride(width)) * static_cast<std::size_t>(height);

  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = kInfoHeaderSize;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: the bottom row comes first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;

  std::string image(kPixelOffset + pixelBytes, '\0');
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return std::string();
  // The stock palette, realised for the call, maps any palette bitmap the
  // same way on every display.
  HPALETTE previous = SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  RealizePalette(screen);
  const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), &image[kPixelOffset], &info, DIB_RGB_COLORS);
  if (previous != nullptr) SelectPalette(screen, previous, FALSE);
  ReleaseDC(nullptr, screen);
  if (rows == 0) return std::string();

  image[0] = 'B';
  image[1] = 'M';
  PutWord32(image, 2, static_cast<std::uint32_t>(image.size()));
  PutWord16(image, 6, 0);
  PutWord16(image, 8, 0);
  PutWord32(image, 10, static_cast<std::uint32_t>(kPixelOffset));
  std::memcpy(&image[kFileHeaderSize], &info.bmiHeader, kInfoHeaderSize);
  return image;
}

HBITMAP FindRecordBitmap(const unsigned char* record) {
  if (record == nullptr) return nullptr;
  for (std::size_t offset : kObjectRecordBitmapWords) {
    std::uint32_t word = 0;
    std::memcpy(&word, record + offset, sizeof word);
    // A handle with a zero high word is a slot the engine has not filled.
    if ((word >> 16) == 0) continue;
    HBITMAP bitmap = static_cast<HBITMAP>(HandleFromPbWord(word));
    BITMAP size;
    if (BitmapSize(bitmap, size)) return bitmap;
  }
  return nullptr;
}

std::string GetObjectBitmapAsBmp(HWND dataWindow, const std::string& objectName) {
  if (dataWindow == nullptr || dwSendMessage == nullptr) return std::string();
  const LRESULT record =
      dwSendMessage(dataWindow, DwMsgGetObjectRecord, 0, reinterpret_cast<LPARAM>(objectName.c_str()));
  if (record == 0) return std::string();
  return BitmapToBmp(FindRecordBitmap(reinterpret_cast<const unsigned char*>(record)));
}
