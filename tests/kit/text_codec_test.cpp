// The kit's one text conversion: ANSI to UTF-8 and UTF-16, UTF-8 to UTF-16.
#include "kit/text_codec.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

TEST(AnsiToUtf16Test, AsciiAndEmpty) {
  EXPECT_EQ(kit::AnsiToUtf16("General 0.00"), u"General 0.00");
  EXPECT_EQ(kit::AnsiToUtf16(""), u"");
  EXPECT_EQ(kit::AnsiToUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

// The conversion follows the process's code page; ctest runs this program
// under code page 936 as well (kit_tests.cp936), and that run must not pass
// through another branch.
TEST(AnsiToUtf16Test, FollowsTheProcessCodePage) {
  const char* locale = std::getenv("VELMORA_WINE_LOCALE");
  if (locale != nullptr && std::string(locale).rfind("zh_CN", 0) == 0) {
    ASSERT_EQ(GetACP(), 936u) << "run for code page 936 under " << locale;
  }
  switch (GetACP()) {
    case 1252:
      EXPECT_EQ(kit::AnsiToUtf16("caf\xE9 \x80"), u"caf\u00E9 \u20AC");
      break;
    case 936:
      // "宋体" and "√" in GBK.
      EXPECT_EQ(kit::AnsiToUtf16("\xCB\xCE\xCC\xE5"), u"\u5B8B\u4F53");
      EXPECT_EQ(kit::AnsiToUtf16("\xA1\xCC"), u"\u221A");
      break;
    default:
      GTEST_SKIP() << "no expectation for code page " << GetACP();
  }
}

TEST(Utf8ToUtf16Test, ConvertsAndReplacesInvalidBytes) {
  std::u16string text = u"left over";
  ASSERT_TRUE(kit::Utf8ToUtf16("", &text));
  EXPECT_EQ(text, u"");
  ASSERT_TRUE(kit::Utf8ToUtf16("\xE5\xAE\x8B\xE4\xBD\x93 \xF0\x9F\x98\x80", &text));  // "宋体 😀"
  EXPECT_EQ(text, u"\u5B8B\u4F53 \U0001F600");
  ASSERT_TRUE(kit::Utf8ToUtf16("a\xFF" "b", &text));
  EXPECT_EQ(text, u"a\uFFFDb");
}

TEST(CellTextUtf8Test, CutsAtTheCellLimitWholeCharactersAtATime) {
  EXPECT_EQ(kit::CellTextUtf8("", 0), "");
  const std::string ascii(40000, 'x');
  EXPECT_EQ(kit::CellTextUtf8(ascii.data(), ascii.size()), std::string(kit::kMaxTextUnits, 'x'));
  const std::string fits(kit::kMaxTextUnits, 'y');
  EXPECT_EQ(kit::CellTextUtf8(fits.data(), fits.size()), fits);

  // One byte short of the limit, then characters of the code page: a cut
  // by bytes would keep half of the first.
  const std::string head(kit::kMaxTextUnits - 1, 'a');
  switch (GetACP()) {
    case 1252: {
      // "ééé", cut to "é".
      const std::string text = head + "\xE9\xE9\xE9";
      EXPECT_EQ(kit::CellTextUtf8(text.data(), text.size()), head + "\xC3\xA9");
      break;
    }
    case 936: {
      const std::string text = head + "\xCB\xCE\xCC\xE5";  // "宋体": two characters of two bytes
      EXPECT_EQ(kit::CellTextUtf8(text.data(), text.size()), head + "\xE5\xAE\x8B");  // "宋" whole
      std::string chinese;
      for (int i = 0; i < 20000; ++i) chinese += "\xCB\xCE\xCC\xE5";
      const std::string utf8 = kit::CellTextUtf8(chinese.data(), chinese.size());
      std::u16string units;
      ASSERT_TRUE(kit::Utf8ToUtf16(utf8, &units));
      ASSERT_EQ(units.size(), kit::kMaxTextUnits);
      EXPECT_EQ(units.back(), u'\u5B8B');  // the 32,767th character: "宋", whole
      break;
    }
    default:
      GTEST_SKIP() << "no expectation for code page " << GetACP();
  }
}

TEST(AnsiToWideTest, MatchesAnsiToUtf16) {
  const std::string text = "Report \xCB\xCE";
  const std::u16string utf16 = kit::AnsiToUtf16(text);
  const std::wstring wide = kit::AnsiToWide(text);
  EXPECT_EQ(std::u16string(wide.begin(), wide.end()), utf16);
}

}  // namespace
