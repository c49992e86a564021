#include "dw_expr_lexer.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>

namespace {

using pbrt::EDwToken;

std::vector<EDwToken> Kinds(const pbrt::CDwLexResult& r) {
  std::vector<EDwToken> kinds;
  for (const auto& t : r.tokens) kinds.push_back(t.kind);
  return kinds;
}

TEST(DwExprLexer, MinusAfterAnOperatorBelongsToTheNumber) {
  pbrt::CDwLexResult r;
  ASSERT_TRUE(pbrt::LexDwExpression("x1>=-30 AND x1<= -10", r)) << r.error;
  EXPECT_EQ(Kinds(r), (std::vector<EDwToken>{EDwToken::Identifier, EDwToken::Ge, EDwToken::Number, EDwToken::And,
                                             EDwToken::Identifier, EDwToken::Le, EDwToken::Number, EDwToken::End}));
  ASSERT_EQ(r.constants.size(), 2u);
  EXPECT_EQ(r.constants[0].AsNumber(), -30);
  EXPECT_EQ(r.constants[1].AsNumber(), -10);
}

TEST(DwExprLexer, MinusAfterAnOperandIsTheOperator) {
  pbrt::CDwLexResult r;
  ASSERT_TRUE(pbrt::LexDwExpression("a-1 - (2)-3", r)) << r.error;
  EXPECT_EQ(Kinds(r), (std::vector<EDwToken>{EDwToken::Identifier, EDwToken::Minus, EDwToken::Number, EDwToken::Minus,
                                             EDwToken::LParen, EDwToken::Number, EDwToken::RParen, EDwToken::Minus,
                                             EDwToken::Number, EDwToken::End}));
}

TEST(DwExprLexer, KeywordsInAnyLetterCase) {
  pbrt::CDwLexResult r;
  ASSERT_TRUE(pbrt::LexDwExpression("a AND b and c Or d NOT e android", r)) << r.error;
  EXPECT_EQ(r.tokens[1].kind, EDwToken::And);
  EXPECT_EQ(r.tokens[3].kind, EDwToken::And);
  EXPECT_EQ(r.tokens[5].kind, EDwToken::Or);
  EXPECT_EQ(r.tokens[7].kind, EDwToken::Not);
  EXPECT_EQ(r.tokens[9].kind, EDwToken::Identifier);  // a name that starts like a keyword
}

TEST(DwExprLexer, ChineseTextsStayWhole) {
  pbrt::CDwLexResult r;
  // "宋体" in code page 936
  ASSERT_TRUE(pbrt::LexDwExpression("name='\xCB\xCE\xCC\xE5' and size=-12", r)) << r.error;
  EXPECT_EQ(r.constants[0].AsString(), "\xCB\xCE\xCC\xE5");
}

TEST(DwExprLexer, TildeAsTheSecondByteOfACharacterIsNoEscape) {
  if (GetACP() != 936) {
    // The ctest run made for this case says so, and must not pass by skipping.
    ASSERT_EQ(std::getenv("PBRT_EXPR_WANTS_CP936"), nullptr) << "the code page is " << GetACP() << ", not 936";
    GTEST_SKIP() << "needs the ANSI code page 936 (LC_ALL=zh_CN.UTF-8)";
  }
  pbrt::CDwLexResult r;
  ASSERT_TRUE(pbrt::LexDwExpression("name='\x81\x7E'", r)) << r.error;
  EXPECT_EQ(r.constants[0].AsString(), "\x81\x7E");
}

}  // namespace
