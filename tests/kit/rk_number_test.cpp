#include "kit/rk_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>

namespace {

using kit::DecodeRk;
using kit::EncodeRk;

struct RkCase {
  double Value;
  bool Fits;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const RkCase& c, std::ostream* os) { *os << std::setprecision(17) << c.Value; }

class RkNumber : public ::testing::TestWithParam<RkCase> {};

TEST_P(RkNumber, EncodesExactlyOrNotAtAll) {
  const RkCase& c = GetParam();
  std::uint32_t rk = 0;
  ASSERT_EQ(EncodeRk(c.Value, &rk), c.Fits);
  if (c.Fits) {
    EXPECT_EQ(DecodeRk(rk), c.Value);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, RkNumber,
                         ::testing::Values(RkCase{0, true}, RkCase{1, true}, RkCase{-1, true}, RkCase{65535, true},
                                           RkCase{536870911, true},   // 2^29 - 1: the largest 30-bit integer
                                           RkCase{-536870912, true},  // -2^29
                                           RkCase{536870912, true},   // 2^29: exact as a short double
                                           RkCase{536870913, false},  // needs more bits than either form
                                           RkCase{1234.5, true},      // low mantissa bits zero
                                           RkCase{0.25, true}, RkCase{12.34, true},  // integer / 100
                                           RkCase{-0.01, true}, RkCase{45322.545243055555, false}, RkCase{0.1, true},
                                           RkCase{1.0 / 3, false}, RkCase{1e300, false}, RkCase{-0.0, false}));

TEST(RkNumber, KnownBitPatterns) {
  std::uint32_t rk = 0;
  ASSERT_TRUE(EncodeRk(1, &rk));
  EXPECT_EQ(rk, 0x00000006u);  // integer 1
  ASSERT_TRUE(EncodeRk(-2, &rk));
  EXPECT_EQ(rk, 0xFFFFFFFAu);
  ASSERT_TRUE(EncodeRk(1.5, &rk));
  EXPECT_EQ(rk, 0x3FF80000u);  // high word of the double
  ASSERT_TRUE(EncodeRk(0.01, &rk));
  EXPECT_EQ(rk, 0x00000007u);  // 1 / 100
}

TEST(RkNumber, RefusesWhatIsNotAFiniteNumber) {
  std::uint32_t rk = 0;
  EXPECT_FALSE(EncodeRk(std::numeric_limits<double>::infinity(), &rk));
  EXPECT_FALSE(EncodeRk(std::nan(""), &rk));
}

}  // namespace
