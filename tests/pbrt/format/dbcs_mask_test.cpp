// Masks and texts with double-byte characters of code page 936, whose second
// byte may look like a picture character: "\x81\x40" has '@' as its second
// byte, "\x81\x64" has 'd', "\x81\x5C" a backslash; "\xD6\xD0\xCE\xC4" is
// "中文". Run by a ctest case of its own under LC_ALL=zh_CN.UTF-8.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "format/date_time_format.h"
#include "format/format_entry_points.h"
#include "format/number_format.h"
#include "format/string_format.h"

namespace pbrt::format {
namespace {

class FormatDbcs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 936) {
      // The ctest run made for these cases says so, and must not pass by skipping.
      ASSERT_EQ(std::getenv("PBRT_FORMAT_WANTS_CP936"), nullptr) << "the code page is " << GetACP() << ", not 936";
      GTEST_SKIP() << "needs the ANSI code page 936 (LC_ALL=zh_CN.UTF-8)";
    }
  }
};

TEST_F(FormatDbcs, SecondBytesAreNoPictureCharacters) {
  EXPECT_EQ(FormatString("abc", "@\x81\x40@"),
            "a\x81\x40"
            "b");
  CDateTimeValue v;
  v.Year = 1998;
  v.Month = 1;
  v.Day = 30;
  EXPECT_EQ(FormatDateTime(v, "yyyy\x81\x64", CFormatLocale::UnitedStates()), "1998\x81\x64");
  EXPECT_EQ(FormatNumber(5,
                         "0\x81\x5C"
                         "0",
                         CFormatLocale::UnitedStates()),
            "0\x81\x5C"
            "5");
  // Inside quotes too: the spreadsheet form of a Chinese long date.
  EXPECT_EQ(FormatDateTime(v, "yyyy\"\xC4\xEA\"m\"\xD4\xC2\"d\"\xC8\xD5\"", CFormatLocale::UnitedStates()),
            "1998\xC4\xEA"
            "1\xD4\xC2"
            "30\xC8\xD5");
}

TEST_F(FormatDbcs, OnePlaceholderTakesAWholeCharacter) {
  EXPECT_EQ(FormatString("\xD6\xD0\xCE\xC4"
                         "AB",
                         "@@-@@"),
            "\xD6\xD0\xCE\xC4-AB");
}

TEST_F(FormatDbcs, TruncationKeepsCharactersWhole) {
  char compiled[256] = {};
  ASSERT_EQ(shformatCmplStringMask(compiled, "@@", 256), kFormatOk);
  char out[8];
  std::memset(out, 'z', sizeof out);
  EXPECT_EQ(shformatString(out, 2, compiled, "A\xD6\xD0", 0), kFormatTruncated);
  EXPECT_STREQ(out, "A");
  EXPECT_EQ(out[3], 'z');
}

}  // namespace
}  // namespace pbrt::format
