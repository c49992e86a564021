#include "biff/palette.h"

#include <gtest/gtest.h>

#include "record_reader.h"

namespace {

using kit::biff::CPalette;

struct DefaultCase {
  int Index;
  std::uint32_t Rgb;
};

void PrintTo(const DefaultCase& c, std::ostream* os) { *os << "index_" << c.Index; }

class DefaultPaletteTest : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultPaletteTest, StartsWithTheFormatsDefault) {
  CPalette palette;
  EXPECT_EQ(palette.Rgb(GetParam().Index), GetParam().Rgb);
  EXPECT_EQ(CPalette::DefaultRgb(GetParam().Index), GetParam().Rgb);
}

INSTANTIATE_TEST_SUITE_P(Entries, DefaultPaletteTest,
                         ::testing::Values(DefaultCase{8, 0x000000}, DefaultCase{9, 0xFFFFFF},
                                           DefaultCase{22, 0xC0C0C0}, DefaultCase{24, 0x9999FF},
                                           DefaultCase{40, 0x00CCFF}, DefaultCase{55, 0x969696},
                                           DefaultCase{56, 0x003366}, DefaultCase{63, 0x333333},
                                           DefaultCase{7, 0}, DefaultCase{64, 0}));

TEST(PaletteTest, ExactMatchReusesTheDefaultEntry) {
  CPalette palette;
  EXPECT_EQ(palette.IndexOf(0xFF, 0x00, 0x00), 10);
  EXPECT_EQ(palette.IndexOf(0xFF, 0x00, 0x00), 10);
  EXPECT_EQ(palette.IndexOf(0xC0, 0xC0, 0xC0), 22);
  EXPECT_FALSE(palette.IsCustom());
}

TEST(PaletteTest, NewColourTakesTheFirstUnusedEntry) {
  CPalette palette;
  EXPECT_EQ(palette.IndexOf(0x00, 0x00, 0x00), 8);  // default black, now in use
  EXPECT_EQ(palette.IndexOf(0x12, 0x34, 0x56), 9);  // replaces white
  EXPECT_EQ(palette.Rgb(9), 0x123456u);
  EXPECT_TRUE(palette.IsCustom());
  EXPECT_EQ(palette.IndexOf(0x12, 0x34, 0x56), 9);
  // White is gone from its entry; asking for it takes the next unused one.
  EXPECT_EQ(palette.IndexOf(0xFF, 0xFF, 0xFF), 10);
}

TEST(PaletteTest, FullPaletteGivesNoColour) {
  CPalette palette;
  EXPECT_EQ(palette.IndexOf(0xFF, 0x00, 0x00), 10);
  int last = 0;
  for (int i = 0; i < 55; ++i) {
    last = palette.IndexOf(0x01, 0x02, static_cast<std::uint8_t>(i));
    ASSERT_NE(last, CPalette::kNoColor) << i;
  }
  EXPECT_EQ(last, 63);
  EXPECT_EQ(palette.IndexOf(0x01, 0x03, 0x00), CPalette::kNoColor);
  // Colours already in the palette are still found.
  EXPECT_EQ(palette.IndexOf(0xFF, 0x00, 0x00), 10);
  EXPECT_EQ(palette.IndexOf(0x01, 0x02, 54), 63);
}

TEST(PaletteTest, RecordHoldsAll56Colours) {
  CPalette palette;
  palette.IndexOf(0x00, 0x00, 0x00);
  palette.IndexOf(0x12, 0x34, 0x56);
  kit::biff::CRecordStream stream;
  palette.WriteRecord(&stream);
  std::vector<bifftest::Record> records;
  ASSERT_TRUE(bifftest::SplitRecords(stream.Bytes(), &records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Type, 0x0092);
  const std::vector<std::uint8_t>& d = records[0].Data;
  ASSERT_EQ(d.size(), 2u + 56 * 4);
  EXPECT_EQ(d[0], 56);
  EXPECT_EQ(d[1], 0);
  EXPECT_EQ(std::vector<std::uint8_t>(d.begin() + 2, d.begin() + 14),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 0x12, 0x34, 0x56, 0, 0xFF, 0, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(d.end() - 4, d.end()), (std::vector<std::uint8_t>{0x33, 0x33, 0x33, 0}));
}

}  // namespace
