// Text functions under the double-byte code page 936: counts are in bytes,
// and letter case never touches the second byte of a character, which may
// look like an ASCII letter.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "pbrt/expr/function_test_support.h"

namespace {

class DwTextDbcs : public testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 936) {
      // The ctest run made for these cases says so, and must not pass by skipping.
      ASSERT_EQ(std::getenv("PBRT_EXPR_WANTS_CP936"), nullptr) << "the code page is " << GetACP() << ", not 936";
      GTEST_SKIP() << "needs the ANSI code page 936 (LC_ALL=zh_CN.UTF-8)";
    }
  }
  pbrt_test::CExpressionRunner Runner;
};

// "\x81\x61" is one character whose second byte is 'a'; "\xCB\xCE\xCC\xE5" is "宋体".
TEST_F(DwTextDbcs, CountsAreBytes) {
  EXPECT_EQ(Runner.Evaluate("Len('\xCB\xCE\xCC\xE5')", 1), "4");
  EXPECT_EQ(Runner.Evaluate("Left('\xCB\xCE\xCC\xE5', 2)", 1), "'\xCB\xCE'");
  EXPECT_EQ(Runner.Evaluate("Mid('a\xCB\xCE\xCC\xE5', 4)", 1), "'\xCC\xE5'");
  EXPECT_EQ(Runner.Evaluate("Pos('a\xCB\xCE\xCC\xE5', '\xCC\xE5')", 1), "4");
}

TEST_F(DwTextDbcs, LetterCaseSkipsSecondBytes) {
  EXPECT_EQ(Runner.Evaluate("Upper('\x81\x61 b')", 1), "'\x81\x61 B'");
  EXPECT_EQ(Runner.Evaluate("Lower('\x81\x41 B')", 1), "'\x81\x41 b'");
  EXPECT_EQ(Runner.Evaluate("WordCap('\x81\x61x yz')", 1), "'\x81\x61x Yz'");
}

}  // namespace
