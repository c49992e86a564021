// Cells measured in pixels as the .xlsx writer's library measures them, the
// rules both writers place pictures by.
#include "kit/picture_corners.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureCorners, CellSizesFollowTheXlsxWritersPixels) {
  kit::SheetRecord sheet;
  sheet.ColumnWidths = {{0, 8.43}, {1, 1.0}, {2, 0.25}, {3, 255.0}};
  sheet.RowHeights = {{0, 15.0}, {1, 0.75}, {2, 409.5}};
  EXPECT_EQ(kit::ColumnPixels(sheet, 0), 64u);
  EXPECT_EQ(kit::ColumnPixels(sheet, 1), 12u);
  EXPECT_EQ(kit::ColumnPixels(sheet, 2), 3u);
  EXPECT_EQ(kit::ColumnPixels(sheet, 3), 1790u);
  EXPECT_EQ(kit::ColumnPixels(sheet, 4), 64u);  // default
  EXPECT_EQ(kit::RowPixels(sheet, 0, 19), 20u);
  EXPECT_EQ(kit::RowPixels(sheet, 1, 19), 1u);
  EXPECT_EQ(kit::RowPixels(sheet, 2, 19), 546u);
  EXPECT_EQ(kit::RowPixels(sheet, 3, 19), 19u);  // default
}

}  // namespace
