// The text table gives each distinct text one index, however many there are.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kit/text_table.h"

namespace {

std::uint32_t Intern(kit::CTextTable& table, const std::string& text) { return table.Intern(text.data(), text.size()); }

TEST(KitTextTable, SameTextSameIndexAcrossGrowth) {
  std::vector<std::string_view> texts;
  kit::CTextTable table(&texts);
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(Intern(table, "text " + std::to_string(i)), static_cast<std::uint32_t>(i));
  for (int i = 0; i < 20000; i += 997) EXPECT_EQ(Intern(table, "text " + std::to_string(i)), static_cast<std::uint32_t>(i));
  ASSERT_EQ(texts.size(), 20000u);
  EXPECT_EQ(texts[1234], "text 1234");
  EXPECT_EQ(texts[1234].data()[texts[1234].size()], '\0');
}

TEST(KitTextTable, EmptyTextsAndEmbeddedPrefixesAreDistinct) {
  std::vector<std::string_view> texts;
  kit::CTextTable table(&texts);
  std::uint32_t empty = Intern(table, "");
  std::uint32_t a = Intern(table, "a");
  std::uint32_t ab = Intern(table, "ab");
  EXPECT_NE(empty, a);
  EXPECT_NE(a, ab);
  EXPECT_EQ(Intern(table, ""), empty);
  EXPECT_EQ(texts[empty], "");
}

TEST(KitTextTable, TextsLargerThanABlockAreKept) {
  std::vector<std::string_view> texts;
  kit::CTextTable table(&texts);
  std::string large(3 << 20, 'x');
  std::uint32_t index = Intern(table, large);
  Intern(table, "small");
  EXPECT_EQ(texts[index].size(), large.size());
  EXPECT_EQ(Intern(table, large), index);
}

}  // namespace
