// The compiled form must read back exactly and refuse anything damaged: the
// format entry points trust nothing but its own header.
#include "format/compiled_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/number_format.h"

namespace pbrt::format {
namespace {

TEST(CompiledMask, RoundTripsTokensAndLongLiterals) {
  CMaskWriter writer(EMaskKind::DateTime);
  writer.Op(kOpDay, 2);
  writer.Literal(std::string(300, 'x'));
  writer.Op(kOpShortDate);
  writer.EndSection();
  writer.Literal("null");
  const std::string bytes = writer.Finish();

  std::vector<CMaskSection> sections;
  ASSERT_TRUE(DecodeMask(bytes.data(), EMaskKind::DateTime, sections));
  ASSERT_EQ(sections.size(), 2u);
  ASSERT_EQ(sections[0].size(), 4u);  // the literal is cut into 255 + 45
  EXPECT_EQ(sections[0][0].Op, kOpDay);
  EXPECT_EQ(sections[0][0].Operand, 2);
  EXPECT_EQ(sections[0][1].Text.size() + sections[0][2].Text.size(), 300u);
  EXPECT_EQ(sections[0][3].Op, kOpShortDate);
  ASSERT_EQ(sections[1].size(), 1u);
  EXPECT_EQ(sections[1][0].Text, "null");
}

TEST(CompiledMask, RefusesTheWrongKindAndDamage) {
  const std::string good = CompileNumberMask("#,##0.00' kg';(0)");
  std::vector<CMaskSection> sections;
  ASSERT_TRUE(DecodeMask(good.data(), EMaskKind::Number, sections));
  EXPECT_FALSE(DecodeMask(good.data(), EMaskKind::String, sections));
  EXPECT_FALSE(DecodeMask(nullptr, EMaskKind::Number, sections));

  std::string bad = good;
  bad[0] = 'Q';
  EXPECT_FALSE(DecodeMask(bad.data(), EMaskKind::Number, sections));

  // A header that claims fewer bytes than the tokens need.
  bad = good;
  bad[2] = static_cast<char>(good.size() - 3);
  EXPECT_FALSE(DecodeMask(bad.data(), EMaskKind::Number, sections));

  // More sections than there are.
  bad = good;
  bad[4] = 9;
  EXPECT_FALSE(DecodeMask(bad.data(), EMaskKind::Number, sections));

  // A literal whose length runs past the end.
  CMaskWriter writer(EMaskKind::Number);
  writer.Literal("abc");
  bad = writer.Finish();
  bad[kMaskHeaderSize + 1] = 100;
  EXPECT_FALSE(DecodeMask(bad.data(), EMaskKind::Number, sections));
  EXPECT_TRUE(sections.empty());
}

TEST(CompiledMask, EmptyMaskHasNoSection) {
  const std::string compiled = CompileNumberMask("");
  std::vector<CMaskSection> sections;
  ASSERT_TRUE(DecodeMask(compiled.data(), EMaskKind::Number, sections));
  EXPECT_TRUE(sections.empty());
  EXPECT_EQ(compiled.size(), kMaskHeaderSize);
}

}  // namespace
}  // namespace pbrt::format
