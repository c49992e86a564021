// The layout engine's readers of DataWindow texts, and the syntaxes of its
// working DataStores.
#include "context/text_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "layout/layout_store_syntax.h"

namespace {

TEST(LayoutTextTest, ReadDecimalIntTakesTheLeadingInteger) {
  // The cases trace the rules. Leading blanks and tabs are skipped and one sign is taken. Digits
  // are then read up to the first non-digit, so "1e5" gives 1 and "3.9" gives 3. Text with no
  // digits gives 0. Values beyond 32 bits clamp to INT32_MAX or INT32_MIN and do not wrap.
  const std::pair<const char*, std::int32_t> cases[] = {{"12", 12},
                                                        {"  -7x", -7},
                                                        {"+3", 3},
                                                        {"\t42 units", 42},
                                                        {"!", 0},
                                                        {"?", 0},
                                                        {"", 0},
                                                        {"abc", 0},
                                                        {"-", 0},
                                                        {"1e5", 1},
                                                        {"3.9", 3},
                                                        {"0012", 12},
                                                        {"99999999999", INT32_MAX},
                                                        {"-99999999999", INT32_MIN},
                                                        {"536870912", 536870912}};
  for (const auto& c : cases) EXPECT_EQ(ReadDecimalInt(c.first), c.second) << c.first;
}

TEST(LayoutTextTest, RemoveEnclosingQuotesTakesOnePairOfTheSameQuote) {
  // The quotes come off only when the first and last characters are the same quote. A single quote
  // counts as a pair with itself and gives empty. "'a' + 'b'" loses just its outer two characters,
  // and "\"a" stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"'a'", "a"},          {"\"a\"", "a"},   {"'", ""},    {"\"", ""}, {"''", ""},
      {"\"a", "\"a"},        {"'a\"", "'a\""}, {"a'", "a'"}, {"", ""},   {"'a' + 'b'", "a' + 'b"},
      {"\"\"x\"\"", "\"x\""}};
  for (const auto& c : cases) EXPECT_EQ(RemoveEnclosingQuotes(c.first), c.second) << c.first;
}

TEST(LayoutTextTest, CountOccurrencesDoesNotOverlap) {
  // Matches are counted left to right without overlap, so "aaaa" holds "aa" twice and not three
  // times. "header." matches only header.1 and header.2, not the bare header.
  EXPECT_EQ(CountOccurrences("header\theader.1\theader.2\tdetail\ttrailer.2\ttrailer.1\tsummary\tfooter", "header."),
            2);
  EXPECT_EQ(CountOccurrences("header[1]\theader[2]\tdetail", "header["), 2);
  EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2);
  EXPECT_EQ(CountOccurrences("", "header."), 0);
}

TEST(LayoutTextTest, ToLowerTextLowersLettersOnly) {
  // Letters inside quotes and function names are lowered as well, while digits and punctuation
  // stay where they are.
  EXPECT_EQ(ToLowerText("If(Status='A', RGB(1,2,3), 0)"), "if(status='a', rgb(1,2,3), 0)");
  EXPECT_EQ(ToLowerText("\xC4\xD6"), "\xC4\xD6");  // bytes beyond ASCII stay
}

TEST(LayoutTextTest, NoValueIsEmptyInvalidOrMissing) {
  EXPECT_TRUE(IsNoValue(""));
  EXPECT_TRUE(IsNoValue("!"));
  EXPECT_TRUE(IsNoValue("?"));
  EXPECT_FALSE(IsNoValue("0"));
  // Only the exact strings "", "!" and "?" count as no value, so "!!" and "0" are values.
  EXPECT_FALSE(IsNoValue("!!"));
}

std::string ReadStoreSyntax(const std::string& name) {
  // Binary mode keeps the stored CR LF for the byte-for-byte comparison below. A missing file
  // leaves the text empty, so the comparison fails.
  std::ifstream in(std::string(VELMORA_FIXTURES_DIR) + "/working_stores/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LayoutStoreSyntaxTest, TheLayoutStoresUseTheWorkingStoreSyntaxesByteForByte) {
  // Each layout store's built-in syntax string must equal its fixture file exactly, line endings
  // included.
  EXPECT_EQ(kBandRowStoreSyntax, ReadStoreSyntax("band_row_store.srd"));
  EXPECT_EQ(kGridColumnStoreSyntax, ReadStoreSyntax("grid_column_store.srd"));
  EXPECT_EQ(kPageBreakStoreSyntax, ReadStoreSyntax("page_break_store.srd"));
}

}  // namespace
