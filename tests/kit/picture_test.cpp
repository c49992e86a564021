// Pictures are recognised by their bytes, with their stated size.
#include <gtest/gtest.h>

#include <string>

#include "kit/picture.h"

namespace {

std::string Big32(unsigned v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Little32(unsigned v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

std::string Png(unsigned width, unsigned height, unsigned pixelsPerMetre) {
  std::string png = "\x89PNG\r\n\x1a\n";
  png += Big32(13) + "IHDR" + Big32(width) + Big32(height) + std::string("\x08\x02\x00\x00\x00", 5) + Big32(0);
  if (pixelsPerMetre != 0)
    png += Big32(9) + "pHYs" + Big32(pixelsPerMetre) + Big32(pixelsPerMetre) + std::string(1, '\x01') + Big32(0);
  png += Big32(0) + "IEND" + Big32(0);
  return png;
}

// A 24-bit BMP with its pixel rows (4-byte aligned).
std::string Bmp(int width, int height) {
  const int rows = height < 0 ? -height : height;
  const unsigned pixels = unsigned((width * 3 + 3) & ~3) * unsigned(rows);
  std::string bmp = "BM" + Little32(54 + pixels) + Little32(0) + Little32(54);
  bmp += Little32(40) + Little32(unsigned(width)) + Little32(unsigned(height)) + std::string("\x01\x00\x18\x00", 4);
  bmp += std::string(24, '\0');
  return bmp + std::string(pixels, '\x7F');
}

// A one-pixel GIF: header, logical screen with a 2-colour table, one image
// of LZW data, trailer.
std::string Gif(unsigned width, unsigned height) {
  std::string gif = std::string("GIF89a") + char(width) + char(width >> 8) + char(height) + char(height >> 8);
  gif += std::string("\x80\x00\x00", 3) + std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
  gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
  gif += std::string("\x02\x02\x44\x01\x00", 5);
  return gif + ";";
}

std::string Jpeg(unsigned width, unsigned height, unsigned dpi) {
  std::string jpeg = "\xFF\xD8";
  jpeg += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x01", 12) + char(dpi >> 8) + char(dpi) + char(dpi >> 8) +
          char(dpi) + std::string("\x00\x00", 2);
  jpeg += std::string("\xFF\xC0\x00\x11\x08", 5) + char(height >> 8) + char(height) + char(width >> 8) + char(width) +
          std::string(10, '\x01');
  // A scan: its header, entropy-coded bytes (a stuffed 0xFF among them), EOI.
  jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) + std::string("\x12\xFF\x00\x34", 4);
  jpeg += "\xFF\xD9";
  return jpeg;
}

bool Read(const std::string& bytes, kit::PictureRecord* picture) {
  return kit::ReadPicture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture);
}

TEST(KitPicture, PngGivesSizeAndResolution) {
  kit::PictureRecord picture;
  ASSERT_TRUE(Read(Png(40, 30, 5906), &picture));  // 150 dpi
  EXPECT_EQ(picture.Kind, kit::PictureKind::kPng);
  EXPECT_EQ(picture.Width, 40u);
  EXPECT_EQ(picture.Height, 30u);
  EXPECT_NEAR(picture.DpiX, 150, 0.1);
  EXPECT_EQ(picture.Bytes.size(), Png(40, 30, 5906).size());
}

TEST(KitPicture, JpegGivesSizeAndResolution) {
  kit::PictureRecord picture;
  ASSERT_TRUE(Read(Jpeg(640, 480, 72), &picture));
  EXPECT_EQ(picture.Kind, kit::PictureKind::kJpeg);
  EXPECT_EQ(picture.Width, 640u);
  EXPECT_EQ(picture.Height, 480u);
  EXPECT_EQ(picture.DpiY, 72);
}

TEST(KitPicture, GifAndBottomUpBmpAreRead) {
  kit::PictureRecord picture;
  ASSERT_TRUE(Read(Gif(5, 7), &picture));
  EXPECT_EQ(picture.Kind, kit::PictureKind::kGif);
  EXPECT_EQ(picture.Width, 5u);
  EXPECT_EQ(picture.Height, 7u);
  ASSERT_TRUE(Read(Bmp(10, 8), &picture));
  EXPECT_EQ(picture.Kind, kit::PictureKind::kBmp);
  EXPECT_EQ(picture.Width, 10u);
  EXPECT_EQ(picture.Height, 8u);
  EXPECT_EQ(picture.DpiX, 96);
}

TEST(KitPicture, OtherBytesAreRefused) {
  kit::PictureRecord picture;
  EXPECT_FALSE(Read("plain text, not a picture", &picture));
  EXPECT_FALSE(Read(Bmp(10, -8), &picture));  // top-down
  EXPECT_FALSE(Read(Png(0, 30, 0), &picture));
  EXPECT_FALSE(Read(std::string("\x89PNG\r\n\x1a\n", 8), &picture));
}

struct Cut {
  const char* Label;
  std::string Bytes;
};

void PrintTo(const Cut& c, std::ostream* os) { *os << c.Label; }

class KitPictureCut : public ::testing::TestWithParam<Cut> {};

std::string WithoutLast(const std::string& bytes, std::size_t count) { return bytes.substr(0, bytes.size() - count); }

std::string PngHeaderOnly() {
  const std::string png = Png(40, 30, 0);
  return png.substr(0, 8 + 12 + 13);
}

// Pictures that cannot be read whole are refused, as a missing file is.
const Cut kCuts[] = {
    {"PngSignatureAndHeaderOnly", PngHeaderOnly()},
    {"PngWithoutIend", WithoutLast(Png(40, 30, 0), 12)},
    {"PngChunkLongerThanTheFile", WithoutLast(Png(40, 30, 5906), 13)},
    {"PngNotStartingWithIhdr",
     std::string("\x89PNG\r\n\x1a\n", 8) + Big32(0) + "IEND" + Big32(0) + Png(40, 30, 0).substr(8)},
    {"JpegWithoutEoi", WithoutLast(Jpeg(640, 480, 72), 2)},
    {"JpegCutInsideTheScan", WithoutLast(Jpeg(640, 480, 72), 5)},
    {"JpegSegmentLongerThanTheFile", Jpeg(640, 480, 72).substr(0, 30)},
    {"JpegWithoutFrameHeader", std::string("\xFF\xD8\xFF\xD9", 4)},
    {"GifWithoutTrailer", WithoutLast(Gif(5, 7), 1)},
    {"GifWithoutImage", Gif(5, 7).substr(0, 19) + ";"},
    {"GifCutInsideTheImage", WithoutLast(Gif(5, 7), 3)},
    {"GifScreenOnly", std::string("GIF89a\x05\x00\x07\x00", 10) + std::string(20, '\0')},
    {"BmpWithoutPixels", Bmp(10, 8).substr(0, 54)},
    {"BmpCutInsideThePixels", WithoutLast(Bmp(10, 8), 1)},
};

INSTANTIATE_TEST_SUITE_P(Cuts, KitPictureCut, ::testing::ValuesIn(kCuts),
                         [](const ::testing::TestParamInfo<Cut>& info) { return info.param.Label; });

TEST_P(KitPictureCut, IsRefused) {
  kit::PictureRecord picture;
  EXPECT_FALSE(Read(GetParam().Bytes, &picture));
}

}  // namespace
