#include "context/pb_color.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

constexpr int kNotSystem = -1;

struct ColorCase {
  std::int32_t Value;
  int SystemIndex;        // the system colour expected, or kNotSystem
  std::int32_t Expected;  // used when SystemIndex is kNotSystem
};

TEST(ResolvePbColorTest, EveryCodeOfTheTable) {
  const ColorCase cases[] = {
      {0x000000FF, kNotSystem, 0x000000FF},
      {0x00C0C0C0, kNotSystem, 0x00C0C0C0},
      {0, kNotSystem, 0},
      {-1, kNotSystem, -1},
      {0x00FFFFFF, kNotSystem, 0x00FFFFFF},
      {0x01000000, kNotSystem, 0},
      {0x01123456, kNotSystem, 0x00123456},
      {0x02000000, COLOR_WINDOWTEXT, 0},
      {0x04000000, COLOR_BTNFACE, 0},
      {0x07FFFFFF, kNotSystem, 0x06FFFFFF},
      {0x08000000, 0, 0},
      {0x08000005, COLOR_WINDOW, 0},
      {0x08000009, COLOR_APPWORKSPACE, 0},
      {0x08000011, COLOR_INACTIVECAPTIONTEXT, 0},
      {0x08000012, 18, 0},
      {0x08000015, COLOR_BTNFACE, 0},
      {0x08000016, COLOR_BTNSHADOW, 0},
      {0x08000080, kNotSystem, 0xFF0000},
      {0x08000081, kNotSystem, 0x0000FF},
      {0x08000082, kNotSystem, 0x800080},
      {0x08000083, kNotSystem, 0x800080},
      {0x10000000, COLOR_APPWORKSPACE, 0},
      {0x20000000, kNotSystem, 0x20000000},
      {0x40000000, COLOR_WINDOW, 0},
  };
  for (const ColorCase& c : cases) {
    const std::int32_t expected =
        c.SystemIndex == kNotSystem ? c.Expected : static_cast<std::int32_t>(GetSysColor(c.SystemIndex));
    EXPECT_EQ(ResolvePbColor(c.Value), expected) << std::hex << c.Value;
  }
}

// The system colours that the codes stand for are distinct on a default
// desktop, so a code mapped to the wrong index would show.
TEST(ResolvePbColorTest, SystemCodesFollowTheSystemsColours) {
  EXPECT_NE(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(ResolvePbColor(0x40000000), static_cast<std::int32_t>(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(ResolvePbColor(0x02000000), static_cast<std::int32_t>(GetSysColor(COLOR_WINDOWTEXT)));
}

}  // namespace
