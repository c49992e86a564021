// The runtime's one letter-case-blind compare: A..Z meet a..z, and every
// other byte only itself (the letters of code pages beyond ASCII included);
// and the items of a Describe list.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dwsyntax/dw_text.h"

namespace {

using pbrt::dwsyntax::EndsWithNoCase;
using pbrt::dwsyntax::EqualsNoCase;
using pbrt::dwsyntax::SplitTabList;
using pbrt::dwsyntax::StartsWithNoCase;

struct NoCaseCase {
  std::string_view A;
  std::string_view B;
  bool Equal;
};

class DwTextNoCase : public testing::TestWithParam<NoCaseCase> {};

TEST_P(DwTextNoCase, EqualsOnlyWhereAsciiLettersDifferInCase) {
  const NoCaseCase& c = GetParam();
  EXPECT_EQ(EqualsNoCase(c.A, c.B), c.Equal);
  EXPECT_EQ(EqualsNoCase(c.B, c.A), c.Equal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DwTextNoCase,
    testing::Values(NoCaseCase{"", "", true}, NoCaseCase{"Header[1]", "HEADER[1]", true},
                    NoCaseCase{"detail", "details", false}, NoCaseCase{"[", "{", false},  // 0x5B and 0x7B
                    NoCaseCase{"@", "`", false},                                          // 0x40 and 0x60
                    NoCaseCase{"\xC0", "\xE0", false},          // A grave in code page 1252, upper and lower
                    NoCaseCase{"\x82\x60", "\x82\x81", false},  // full-width A and a in code page 932
                    NoCaseCase{std::string_view("a\0b", 3), std::string_view("A\0B", 3), true},
                    NoCaseCase{std::string_view("a\0b", 3), "a", false}));

TEST(DwTextNoCase, StartsWithNoCaseTakesThePrefixOnly) {
  EXPECT_TRUE(StartsWithNoCase("Header[2]", "HEADER["));
  EXPECT_TRUE(StartsWithNoCase("header", ""));
  EXPECT_FALSE(StartsWithNoCase("head", "header"));
  EXPECT_FALSE(StartsWithNoCase("\xC0x", "\xE0"));
}

TEST(DwTextNoCase, EndsWithNoCaseTakesTheSuffixOnly) {
  EXPECT_TRUE(EndsWithNoCase("OUT.XLS", ".xls"));
  EXPECT_FALSE(EndsWithNoCase("out.xlsx", ".xls"));
  EXPECT_FALSE(EndsWithNoCase("xls", ".xls"));
}

TEST(DwTextList, TabListItemsLeaveEmptyOnesOut) {
  EXPECT_EQ(SplitTabList("header\tdetail\t\tfooter\t"), (std::vector<std::string>{"header", "detail", "footer"}));
  EXPECT_EQ(SplitTabList(""), std::vector<std::string>());
}

}  // namespace
