// Bitmaps as BMP images, and the bitmap the engine's object record names.
#include "layout/object_bitmap.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "abi/pb_words.h"
#include "layout_fixture.h"

namespace {

std::uint32_t Word32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

std::uint16_t Word16(const std::string& bytes, std::size_t at) {
  std::uint16_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// A screen-compatible bitmap, white with one red pixel at the top left.
HBITMAP MakeBitmap(int width, int height) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  RECT all = {0, 0, width, height};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetPixel(memory, 0, 0, RGB(255, 0, 0));
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

TEST(ObjectBitmapTest, ATenByThreeBitmapGivesA150ByteBmpWithItsRowsBottomUp) {
  EXPECT_EQ(BmpStride(10), 32);
  HBITMAP bitmap = MakeBitmap(10, 3);
  ASSERT_NE(bitmap, nullptr);
  const std::string image = BitmapToBmp(bitmap);
  DeleteObject(bitmap);
  ASSERT_EQ(image.size(), 150u);
  EXPECT_EQ(image.substr(0, 2), "BM");
  EXPECT_EQ(Word32(image, 2), 150u);
  EXPECT_EQ(Word32(image, 6), 0u);
  EXPECT_EQ(Word32(image, 10), 54u);
  EXPECT_EQ(Word32(image, 14), 40u);
  EXPECT_EQ(Word32(image, 18), 10u);
  EXPECT_EQ(Word32(image, 22), 3u);
  EXPECT_EQ(Word16(image, 26), 1u);
  EXPECT_EQ(Word16(image, 28), 24u);
  EXPECT_EQ(Word32(image, 30), 0u);
  // The top row is stored last: its first pixel is red (blue, green, red).
  const std::size_t topRow = 54 + 2 * 32;
  EXPECT_EQ(static_cast<unsigned char>(image[topRow]), 0x00);
  EXPECT_EQ(static_cast<unsigned char>(image[topRow + 1]), 0x00);
  EXPECT_EQ(static_cast<unsigned char>(image[topRow + 2]), 0xFF);
  // The bottom row's first pixel is white.
  EXPECT_EQ(static_cast<unsigned char>(image[54]), 0xFF);
}

TEST(ObjectBitmapTest, NoBitmapGivesNoImage) {
  EXPECT_TRUE(BitmapToBmp(nullptr).empty());
  EXPECT_TRUE(BitmapToBmp(static_cast<HBITMAP>(GetStockObject(WHITE_BRUSH))).empty());
}

// An object record of the engine's size with the given bitmap words.
std::vector<unsigned char> Record(std::uint32_t first, std::uint32_t second, std::uint32_t third,
                                  std::uint32_t fourth) {
  std::vector<unsigned char> record(kObjectRecordSize, 0);
  const std::uint32_t words[4] = {first, second, third, fourth};
  for (int i = 0; i < 4; ++i) std::memcpy(&record[kObjectRecordBitmapWords[i]], &words[i], 4);
  return record;
}

TEST(ObjectBitmapTest, TheFirstHandleWithAHighWordThatIsABitmapIsTaken) {
  HBITMAP third = MakeBitmap(4, 2);
  HBITMAP fourth = MakeBitmap(6, 6);
  ASSERT_NE(third, nullptr);
  const std::uint32_t thirdWord = PbWordFromHandle(third);
  const std::uint32_t fourthWord = PbWordFromHandle(fourth);
  ASSERT_NE(thirdWord >> 16, 0u) << "the system's bitmap handles carry a high word";

  // Two slots with a zero high word are passed over, also the low word of a
  // real bitmap, which the system would take for that bitmap.
  std::vector<unsigned char> record = Record(0x1234, thirdWord & 0xFFFFu, thirdWord, fourthWord);
  // The system widens a 32-bit handle in its own way on 64-bit builds: the
  // 32-bit words are what must match.
  EXPECT_EQ(PbWordFromHandle(FindRecordBitmap(record.data())), thirdWord);
  // A high word that names no bitmap is passed over too.
  record = Record(0x7FFF0000u, 0, fourthWord, thirdWord);
  EXPECT_EQ(PbWordFromHandle(FindRecordBitmap(record.data())), fourthWord);
  record = Record(0, 0, 0, 0);
  EXPECT_EQ(FindRecordBitmap(record.data()), nullptr);
  EXPECT_EQ(FindRecordBitmap(nullptr), nullptr);
  DeleteObject(third);
  DeleteObject(fourth);
}

class ObjectBitmapRuntimeTest : public layouttest::CLayoutTest {};

TEST_F(ObjectBitmapRuntimeTest, AnObjectTheEngineHasNoRecordOfGivesNoImage) {
  HWND store = FromSource(layouttest::SmallSource("processing=0"));
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(GetObjectBitmapAsBmp(store, "no_such_object").empty());
  EXPECT_TRUE(GetObjectBitmapAsBmp(nullptr, "id").empty());
}

}  // namespace
