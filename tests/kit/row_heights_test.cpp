// Row heights held as runs: whatever order the rows are given in, each row
// reads back the height it was given last, in ascending order.
#include "kit/row_heights.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

using Heights = std::vector<std::pair<std::uint32_t, double>>;

struct RowHeightsCase {
  const char* Name;
  Heights Given;  // in this order
};

void PrintTo(const RowHeightsCase& c, std::ostream* out) { *out << c.Name; }

class RowHeightsTest : public testing::TestWithParam<RowHeightsCase> {};

TEST_P(RowHeightsTest, ReadBackAsAMapWouldHoldThem) {
  kit::CRowHeights heights;
  std::map<std::uint32_t, double> expected;
  for (const auto& [row, points] : GetParam().Given) {
    heights.Set(row, points);
    expected[row] = points;
  }
  Heights read;
  for (const kit::RowHeight& height : heights) read.emplace_back(height.Row, height.Points);
  EXPECT_EQ(read, Heights(expected.begin(), expected.end()));
  EXPECT_EQ(heights.size(), expected.size());
  EXPECT_EQ(heights.empty(), expected.empty());
  for (std::uint32_t row = 0; row < 12; ++row) {
    const auto found = expected.find(row);
    if (found == expected.end()) {
      EXPECT_FALSE(heights.Find(row).has_value()) << row;
    } else {
      EXPECT_EQ(heights.Find(row), found->second) << row;
    }
  }
  // The same heights given downwards make an equal record.
  kit::CRowHeights downwards;
  for (const auto& [row, points] : expected) downwards.Set(row, points);
  EXPECT_EQ(heights, downwards);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RowHeightsTest,
    testing::Values(RowHeightsCase{"none", {}}, RowHeightsCase{"one row", {{0, 15}}},
                    RowHeightsCase{"a band downwards", {{1, 12}, {2, 12}, {3, 30}, {4, 12}, {5, 12}, {6, 30}}},
                    RowHeightsCase{"with gaps", {{2, 12}, {4, 12}, {5, 12}, {9, 0}}},
                    RowHeightsCase{"a row inside a run changes", {{1, 12}, {2, 12}, {3, 12}, {4, 12}, {2, 20}}},
                    RowHeightsCase{"the first and last rows of a run change",
                                   {{1, 12}, {2, 12}, {3, 12}, {1, 20}, {3, 20}}},
                    RowHeightsCase{"a change back joins the run again", {{1, 12}, {2, 12}, {3, 12}, {2, 20}, {2, 12}}},
                    RowHeightsCase{"a row fills the gap between runs", {{1, 12}, {3, 12}, {2, 12}}},
                    RowHeightsCase{"rows upwards", {{9, 12}, {8, 12}, {7, 30}, {6, 12}, {0, 12}}},
                    RowHeightsCase{"the same height again", {{3, 12}, {3, 12}, {4, 12}, {3, 12}}}));

TEST(RowHeightsLimitsTest, TheFormatsLastRowHoldsAHeight) {
  kit::CRowHeights heights;
  heights.Set(1048575, 409.5);
  heights.Set(1048574, 409.5);
  EXPECT_EQ(heights.Find(1048575), 409.5);
  EXPECT_EQ(heights.size(), 2u);
  EXPECT_EQ(heights.begin()->Row, 1048574u);
}

}  // namespace
