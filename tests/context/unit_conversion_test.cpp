#include <gtest/gtest.h>

#include <memory>

#include "context/converter_context.h"
#include "support/runtime_fixture.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

using testsupport::CHostContext;

class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::BindStandInRuntime());
    Host = std::make_unique<CHostContext>();
  }
  CConverterContext& Context() { return Host->Context(); }
  std::unique_ptr<CHostContext> Host;
};

TEST_F(UnitsTest, HeightsInEveryUnitSystemToPointsAt96Dpi) {
  ASSERT_EQ(Context().DpiY, 96);
  const struct {
    int Value;
    int Units;
    int Expected;
  } cases[] = {
      {1000, 2, 72},                                                  // an inch
      {96, 1, 72},                                                    // pixels
      {2540, 3, 72},                                                  // 2.54 cm
      {100, 1, 75},  {10, 1, 7}, {-10, 1, -7}, {0, 1, 0}, {8, 5, 6},  // any other code counts as pixels
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Context().UnitsToPoints(c.Value, c.Units), c.Expected) << c.Value << " in " << c.Units;
  }
  // Thousandths of an inch truncate to pixels first; thousandths of a
  // centimetre round half away from zero.
  EXPECT_EQ(Context().UnitsToPoints(15, 2), 0);  // 1.44 px -> 1 px -> 0 pt
  EXPECT_EQ(Context().UnitsToPoints(30, 3), 0);  // 1.13 px -> 1 px
  EXPECT_EQ(Context().UnitsToPoints(53, 3), 1);  // 2.003 px -> 2 px -> 1 pt
  EXPECT_EQ(Context().UnitsToPoints(-53, 3), -1);
}

TEST_F(UnitsTest, PowerBuilderUnitsGoThroughTheRuntime) {
  for (int value : {0, 1, 73, 365, 1000}) {
    EXPECT_EQ(Context().UnitsToPoints(value, 0), FN_ConvertUnits(value, 4) * 72 / 96) << value;
  }
}

TEST_F(UnitsTest, ResolutionDecidesTheConversions) {
  Context().DpiY = 120;
  EXPECT_EQ(Context().UnitsToPoints(120, 1), 72);
  EXPECT_EQ(Context().UnitsToPoints(1000, 2), 72);
  EXPECT_EQ(Context().CentimetersToPixels(2.54), 120);
}

TEST_F(UnitsTest, CentimetersToPixelsRoundsHalfAwayFromZero) {
  const struct {
    double Centimeters;
    int Expected;
  } cases[] = {{2.54, 96}, {1.0, 38}, {0.0, 0}, {-1.0, -38}, {1000.0, 37795}};
  for (const auto& c : cases) EXPECT_EQ(Context().CentimetersToPixels(c.Centimeters), c.Expected) << c.Centimeters;
}

}  // namespace
