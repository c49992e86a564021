#include "biff/unicode_string.h"

#include <gtest/gtest.h>

namespace {

using kit::biff::CRecordData;
using Bytes = std::vector<std::uint8_t>;

struct StringCase {
  const char* Label;
  std::u16string Text;
  Bytes Long;   // XLUnicodeString
  Bytes Short;  // ShortXLUnicodeString
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.Label; }

class UnicodeStringTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(UnicodeStringTest, BothFormsAreByteExact) {
  const StringCase& c = GetParam();
  CRecordData longForm;
  ASSERT_TRUE(kit::biff::AppendXLUnicodeString(&longForm, c.Text));
  EXPECT_EQ(longForm.Data(), c.Long);
  CRecordData shortForm;
  ASSERT_TRUE(kit::biff::AppendShortXLUnicodeString(&shortForm, c.Text));
  EXPECT_EQ(shortForm.Data(), c.Short);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, UnicodeStringTest,
    ::testing::Values(
        StringCase{"Empty", u"", {0x00, 0x00, 0x00}, {0x00, 0x00}},
        StringCase{
            "Ascii", u"Arial", {0x05, 0x00, 0x00, 'A', 'r', 'i', 'a', 'l'}, {0x05, 0x00, 'A', 'r', 'i', 'a', 'l'}},
        // U+00E9 still fits in one byte.
        StringCase{"Latin1", u"caf\u00E9", {0x04, 0x00, 0x00, 'c', 'a', 'f', 0xE9}, {0x04, 0x00, 'c', 'a', 'f', 0xE9}},
        // One character above U+00FF makes the whole string UTF-16.
        StringCase{"Euro", u"a\u20AC", {0x02, 0x00, 0x01, 'a', 0x00, 0xAC, 0x20}, {0x02, 0x01, 'a', 0x00, 0xAC, 0x20}},
        StringCase{"Chinese",
                   u"\u5B8B\u4F53",
                   {0x02, 0x00, 0x01, 0x8B, 0x5B, 0x53, 0x4F},
                   {0x02, 0x01, 0x8B, 0x5B, 0x53, 0x4F}}));

TEST(UnicodeStringLimitTest, ShortFormHoldsAt255Characters) {
  CRecordData data;
  EXPECT_TRUE(kit::biff::AppendShortXLUnicodeString(&data, std::u16string(255, u'x')));
  EXPECT_EQ(data.Size(), 2u + 255);
  EXPECT_EQ(data.Data()[0], 255);
  CRecordData refused;
  EXPECT_FALSE(kit::biff::AppendShortXLUnicodeString(&refused, std::u16string(256, u'x')));
  EXPECT_EQ(refused.Size(), 0u);
}

TEST(UnicodeStringLimitTest, LongFormHoldsAt65535Characters) {
  CRecordData data;
  EXPECT_TRUE(kit::biff::AppendXLUnicodeString(&data, std::u16string(65535, u'\u4E00')));
  EXPECT_EQ(data.Size(), 3u + 2 * 65535);
  EXPECT_EQ(data.Data()[0], 0xFF);
  EXPECT_EQ(data.Data()[1], 0xFF);
  EXPECT_EQ(data.Data()[2], 0x01);
  CRecordData refused;
  EXPECT_FALSE(kit::biff::AppendXLUnicodeString(&refused, std::u16string(65536, u'x')));
  EXPECT_EQ(refused.Size(), 0u);
}

}  // namespace
