// Where a picture that a DataWindow names is looked for on disk.
#include "layout/picture_path.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

namespace {

struct PathCase {
  const char* Named;
  const char* AppDirectory;
  const char* Expected;
};

TEST(PicturePathTest, DrivesAndSharesStayAndTheRestGoesUnderTheApplication) {
  const PathCase cases[] = {
      {"\\\\server\\x", "D:\\app\\", "\\\\server\\x"},
      {"C:\\pics\\a.bmp", "D:\\app\\", "C:\\pics\\a.bmp"},
      {"\\pics\\a.bmp", "D:\\app\\", "D:\\pics\\a.bmp"},
      {"pics\\a.bmp", "D:\\app\\", "D:\\app\\pics\\a.bmp"},
      {"a.bmp", "D:\\", "D:\\a.bmp"},
      // A colon anywhere marks a path the application directory does not
      // prefix.
      {"x:y.bmp", "D:\\app\\", "x:y.bmp"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(ResolvePicturePath(c.Named, c.AppDirectory), c.Expected) << c.Named;
  }
}

TEST(PicturePathTest, OnlyAFileThatOpensCountsAsReadable) {
  char directory[MAX_PATH] = {};
  ASSERT_GT(GetTempPathA(MAX_PATH, directory), 0u);
  const std::string path = std::string(directory) + "velmora_picture_path_test.bmp";
  {
    std::ofstream file(path, std::ios::binary);
    file << "BM";
  }
  EXPECT_TRUE(CanReadFile(path));
  DeleteFileA(path.c_str());
  EXPECT_FALSE(CanReadFile(path));
  EXPECT_FALSE(CanReadFile(""));
  // A directory is no picture file.
  EXPECT_FALSE(CanReadFile(directory));
}

}  // namespace
