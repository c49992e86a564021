// The check-box tick: which code pages hold "√" and as what bytes, the tick
// the process's texts carry, and a text with a stand-in read back with "√".
#include "layout/check_box_tick.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

TEST(CheckBoxTickTest, OnlyTheDoubleByteCodePagesHoldTheTick) {
  struct {
    unsigned CodePage;
    const char* Bytes;
  } cases[] = {
      {932, "\x81\xE3"},
      {936, "\xA1\xCC"},
      {949, "\xA1\xEE"},
      {950, "\xA1\xD4"},
      // Best fit would give "v" in these; that is no tick.
      {874, ""},
      {1250, ""},
      {1251, ""},
      {1252, ""},
      {1253, ""},
      {1254, ""},
      {1255, ""},
      {1256, ""},
      {1257, ""},
      {1258, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckBoxTickBytes(c.CodePage), c.Bytes) << c.CodePage;
}

// ctest runs this under code pages 932 and 936 too (layout_tests.cp932,
// layout_tests.cp936), and those runs must not pass through another branch.
TEST(CheckBoxTickTest, TheProcessTickFollowsItsCodePage) {
  const char* locale = std::getenv("VELMORA_WINE_LOCALE");
  const std::string run = locale != nullptr ? locale : "";
  if (run.rfind("zh_CN", 0) == 0) {
    ASSERT_EQ(GetACP(), 936u) << run;
  } else if (run.rfind("ja_JP", 0) == 0) {
    ASSERT_EQ(GetACP(), 932u) << run;
  }
  const CCheckBoxTick& tick = ProcessCheckBoxTick();
  switch (GetACP()) {
    case 1252:
      EXPECT_TRUE(tick.StandIn);
      EXPECT_EQ(std::string(tick.Bytes), std::string(1, kCheckBoxTickStandIn));
      break;
    case 932:
      EXPECT_FALSE(tick.StandIn);
      EXPECT_STREQ(tick.Bytes, "\x81\xE3");
      break;
    case 936:
      EXPECT_FALSE(tick.StandIn);
      EXPECT_STREQ(tick.Bytes, "\xA1\xCC");
      break;
    default:
      GTEST_SKIP() << "no expectation for code page " << GetACP();
  }
}

TEST(CheckBoxTickTest, TheStandInReadsBackAsTheTickAmongTheCodePagesText) {
  if (GetACP() != 1252) GTEST_SKIP() << "the texts below are code page 1252";
  struct {
    std::string Text;
    std::size_t TickAt;
    const wchar_t* Expected;
  } cases[] = {
      {"Pay\xE9  \x1A", 6, L"Pay\u00E9  \u221A"},  // "Payé", the tick last
      {"\x1A Caf\xE9", 0, L"\u221A Caf\u00E9"},    // the tick first
      {" \x1A ", 1, L" \u221A "},
      {"\x80 5", 9, L"\u20AC 5"},  // no tick where none stands
  };
  for (const auto& c : cases) EXPECT_EQ(TextWithTick(c.Text, c.TickAt), c.Expected) << c.Text;
}

}  // namespace
