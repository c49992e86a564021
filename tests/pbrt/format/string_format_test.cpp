// String display masks; the first case is the documentation's own example.
#include "format/string_format.h"

#include <gtest/gtest.h>

namespace pbrt::format {
namespace {

// One table row: the mask, the input text, and the exact text FormatString must return for them.
struct StringCase {
  const char* Mask;
  const char* Text;
  const char* Expected;
};

// Lets gtest print a failing case as its mask, text and expected result instead of raw struct
// bytes.
std::ostream& operator<<(std::ostream& os, const StringCase& c) {
  return os << "mask [" << c.Mask << "] text [" << c.Text << "] -> [" << c.Expected << "]";
}

class StringMaskTest : public ::testing::TestWithParam<StringCase> {};

// FormatString takes the text first and the mask second; both are const char*, so swapping them
// would still compile.
TEST_P(StringMaskTest, FormatsAsExpected) {
  const StringCase& c = GetParam();
  EXPECT_EQ(FormatString(c.Text, c.Mask), c.Expected);
}

// The first two cases show that a bracketed prefix such as "[red]" leaves no trace in the output.
// Backslash, single quotes and double quotes each make '@' literal. An empty text yields an empty
// result, and "ID @@@@" keeps its literal prefix while dropping the fifth character.
INSTANTIATE_TEST_SUITE_P(
    Masks, StringMaskTest,
    ::testing::Values(StringCase{"[red](@@@) @@@-@@@@", "800YESCELT", "(800) YES-CELT"},
                      StringCase{"(@@@) @@@-@@@@", "800YESCELT", "(800) YES-CELT"},
                      StringCase{"(@@@) @@@-@@@@", "12", "(12) -"},  // placeholders left over show nothing
                      StringCase{"@@-@@", "ABCDEFG", "AB-CD"},       // characters left over are not shown
                      StringCase{"@@@;'n/a'", "xyz", "xyz"}, StringCase{"", "as is", "as is"},
                      StringCase{"[General]", "as is", "as is"}, StringCase{"General", "as is", "as is"},
                      StringCase{"\\@@", "x", "@x"}, StringCase{"'@'@", "x", "@x"},
                      StringCase{"\"@: \"@@", "xy", "@: xy"}, StringCase{"@@@", "", ""},
                      StringCase{"ID @@@@", "12345", "ID 1234"}));

// A mask whose second section is a quoted text after ';' shows that text for null. A mask with one
// section gives an empty string.
TEST(StringMask, NullUsesTheSecondSectionOrNothing) {
  EXPECT_EQ(FormatNullString("@@@;'n/a'"), "n/a");
  EXPECT_EQ(FormatNullString("@@@"), "");
}

}  // namespace
}  // namespace pbrt::format
