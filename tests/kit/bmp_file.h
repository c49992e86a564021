// Test pictures for the kit's writer programs.
#ifndef VELMORA_TESTS_KIT_BMP_FILE_H_
#define VELMORA_TESTS_KIT_BMP_FILE_H_

#include <vector>

// A 24-bit bottom-up BMP file as the library makes them: red on the left
// half, blue on the right.
inline std::vector<char> MakeBmp(int width, int height) {
  int stride = (width * 3 + 3) & ~3;
  std::vector<char> bmp(54 + stride * height, 0);
  auto put32 = [&](int at, unsigned v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<unsigned>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<unsigned>(width));
  put32(22, static_cast<unsigned>(height));
  bmp[26] = 1;
  bmp[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      char* pixel = &bmp[54 + y * stride + x * 3];  // blue, green, red
      pixel[x < width / 2 ? 2 : 0] = static_cast<char>(0xFF);
    }
  return bmp;
}

#endif  // VELMORA_TESTS_KIT_BMP_FILE_H_
