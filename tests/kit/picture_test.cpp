// Pictures are recognised by their bytes, with their stated size.
#include <gtest/gtest.h>

#include <string>

#include "kit/picture.h"

namespace {

std::string Big32(unsigned v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string Little32(unsigned v) {
  return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

std::string Png(unsigned width, unsigned height, unsigned pixelsPerMetre) {
  std::string png = "\x89PNG\r\n\x1a\n";
  png += Big32(13) + "IHDR" + Big32(width) + Big32(height) + std::string("\x08\x02\x00\x00\x00", 5) + Big32(0);
  if (pixelsPerMetre != 0)
    png += Big32(9) + "pHYs" + Big32(pixelsPerMetre) + Big32(pixelsPerMetre) + std::string(1, '\x01') + Big32(0);
  png += Big32(0) + "IEND" + Big32(0);
  return png;
}

std::string Bmp(int width, int height) {
  std::string bmp = "BM" + Little32(54) + Little32(0) + Little32(54);
  bmp += Little32(40) + Little32(unsigned(width)) + Little32(unsigned(height)) + std::string("\x01\x00\x18\x00", 4);
  bmp += std::string(24, '\0');
  return bmp;
}

std::string Jpeg(unsigned width, unsigned height, unsigned dpi) {
  std::string jpeg = "\xFF\xD8";
  jpeg += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x01", 12) + char(dpi >> 8) + char(dpi) + char(dpi >> 8) +
          char(dpi) + std::string("\x00\x00", 2);
  jpeg += std::string("\xFF\xC0\x00\x11\x08", 5) + char(height >> 8) + char(height) + char(width >> 8) + char(width) +
          std::string(10, '\x01');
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
  ASSERT_TRUE(Read(std::string("GIF89a\x05\x00\x07\x00", 10) + std::string(20, '\0'), &picture));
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

}  // namespace
