/*
 * Checks how the lexer splits expression text into tokens and constants: when a minus joins a
 * number and when it is an operator, the D mark, keywords in any case, date and time literals, and
 * double-byte texts. Each case fills a result with Tokens ending in End, Constants in source
 * order, an Error text and a Shape. Some inputs only need to lex or fail.
 */
#include "expr/dw_expr_lexer.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>

namespace {

using pbrt::expr::EDwToken;

// Reduces a result to its token kinds, so a whole token stream can be compared in one check.
std::vector<EDwToken> Kinds(const pbrt::expr::CDwLexResult& r) {
  std::vector<EDwToken> kinds;
  for (const auto& t : r.Tokens) kinds.push_back(t.Kind);
  return kinds;
}

TEST(DwExprLexer, MinusAfterAnOperatorBelongsToTheNumber) {
  pbrt::expr::CDwLexResult r;
  // After >= or <= a minus joins the number, even across a space, so no Minus token appears and
  // the constants hold -30 and -10.
  ASSERT_TRUE(pbrt::expr::LexDwExpression("x1>=-30 AND x1<= -10", r)) << r.Error;
  EXPECT_EQ(Kinds(r), (std::vector<EDwToken>{EDwToken::Identifier, EDwToken::Ge, EDwToken::Number, EDwToken::And,
                                             EDwToken::Identifier, EDwToken::Le, EDwToken::Number, EDwToken::End}));
  ASSERT_EQ(r.Constants.size(), 2u);
  EXPECT_EQ(r.Constants[0].AsNumber(), -30);
  EXPECT_EQ(r.Constants[1].AsNumber(), -10);
}

TEST(DwExprLexer, MinusAfterAnOperandIsTheOperator) {
  pbrt::expr::CDwLexResult r;
  // After an identifier, a number or a closing parenthesis, a minus is the operator, with or
  // without spaces.
  ASSERT_TRUE(pbrt::expr::LexDwExpression("a-1 - (2)-3", r)) << r.Error;
  EXPECT_EQ(Kinds(r), (std::vector<EDwToken>{EDwToken::Identifier, EDwToken::Minus, EDwToken::Number, EDwToken::Minus,
                                             EDwToken::LParen, EDwToken::Number, EDwToken::RParen, EDwToken::Minus,
                                             EDwToken::Number, EDwToken::End}));
}

// "1.5D" is a decimal constant, as the number without its D.
TEST(DwExprLexer, DecimalMarkAfterANumber) {
  pbrt::expr::CDwLexResult plain, marked;
  ASSERT_TRUE(pbrt::expr::LexDwExpression("amount * 1.5", plain)) << plain.Error;
  ASSERT_TRUE(pbrt::expr::LexDwExpression("amount * 1.5D", marked)) << marked.Error;
  ASSERT_EQ(marked.Constants.size(), 1u);
  EXPECT_EQ(marked.Constants[0].Kind(), plain.Constants[0].Kind());
  EXPECT_EQ(marked.Constants[0].AsNumber(), 1.5);
  // An equal Shape means the D mark does not change the compiled form. D after an exponent form,
  // or followed by letters, is refused.
  EXPECT_EQ(marked.Shape, plain.Shape);
  pbrt::expr::CDwLexResult bad;
  EXPECT_FALSE(pbrt::expr::LexDwExpression("1.5Dx", bad));
  EXPECT_FALSE(pbrt::expr::LexDwExpression("1e5D", bad));
}

TEST(DwExprLexer, KeywordsInAnyLetterCase) {
  pbrt::expr::CDwLexResult r;
  ASSERT_TRUE(pbrt::expr::LexDwExpression("a AND b and c Or d NOT e android", r)) << r.Error;
  EXPECT_EQ(r.Tokens[1].Kind, EDwToken::And);
  EXPECT_EQ(r.Tokens[3].Kind, EDwToken::And);
  EXPECT_EQ(r.Tokens[5].Kind, EDwToken::Or);
  EXPECT_EQ(r.Tokens[7].Kind, EDwToken::Not);
  // "android" starts with "and" but stays one identifier; keywords are matched only as whole
  // words.
  EXPECT_EQ(r.Tokens[9].Kind, EDwToken::Identifier);  // a name that starts like a keyword
}

TEST(DwExprLexer, DateAndTimeLiteralsAreConstants) {
  pbrt::expr::CDwLexResult r;
  // Date and time literals both get the Date token, while the constant's kind tells Date from
  // Time. A .5 second fraction is 500000 microseconds, and the seconds may be left out.
  ASSERT_TRUE(pbrt::expr::LexDwExpression("d >= 2005-01-31 and t < 19:01:31.5 and u = 7:05", r)) << r.Error;
  EXPECT_EQ(Kinds(r), (std::vector<EDwToken>{EDwToken::Identifier, EDwToken::Ge, EDwToken::Date, EDwToken::And,
                                             EDwToken::Identifier, EDwToken::Lt, EDwToken::Date, EDwToken::And,
                                             EDwToken::Identifier, EDwToken::Eq, EDwToken::Date, EDwToken::End}));
  ASSERT_EQ(r.Constants.size(), 3u);
  EXPECT_EQ(r.Constants[0].Kind(), pbrt::expr::EDwValueKind::Date);
  EXPECT_EQ(r.Constants[0].AsDateTime().Date.Day, 31);
  EXPECT_EQ(r.Constants[1].Kind(), pbrt::expr::EDwValueKind::Time);
  EXPECT_EQ(r.Constants[1].AsDateTime().Time.Microsecond, 500000);
  EXPECT_EQ(r.Constants[2].AsDateTime().Time.Hour, 7);
  EXPECT_EQ(r.Constants[2].AsDateTime().Time.Minute, 5);
}

TEST(DwExprLexer, OnlyTheExactDateShapeIsADate) {
  pbrt::expr::CDwLexResult r;
  // Not dates: short fields, an impossible day, more digits: they stay arithmetic.
  for (const char* text : {"2005-1-31", "2005-02-30", "20050-01-31", "2005-01-311"}) {
    ASSERT_TRUE(pbrt::expr::LexDwExpression(text, r)) << text << ": " << r.Error;
    EXPECT_EQ(r.Tokens[0].Kind, EDwToken::Number) << text;
  }
  // "12:3" has a one-digit minute and 25 is no hour, so with no other use for a colon the lex
  // fails.
  EXPECT_FALSE(pbrt::expr::LexDwExpression("12:3", r));  // a colon means nothing else
  EXPECT_FALSE(pbrt::expr::LexDwExpression("25:00", r));
}

TEST(DwExprLexer, ChineseTextsStayWhole) {
  pbrt::expr::CDwLexResult r;
  // "宋体" in code page 936
  ASSERT_TRUE(pbrt::expr::LexDwExpression("name='\xCB\xCE\xCC\xE5' and size=-12", r)) << r.Error;
  EXPECT_EQ(r.Constants[0].AsString(), "\xCB\xCE\xCC\xE5");
}

TEST(DwExprLexer, TildeAsTheSecondByteOfACharacterIsNoEscape) {
  // The second byte of this double-byte character is the tilde, which must not start an escape.
  // When the variable is set, a wrong code page fails instead of skipping.
  if (GetACP() != 936) {
    // The ctest run made for this case says so, and must not pass by skipping.
    ASSERT_EQ(std::getenv("PBRT_EXPR_WANTS_CP936"), nullptr) << "the code page is " << GetACP() << ", not 936";
    GTEST_SKIP() << "needs the ANSI code page 936 (LC_ALL=zh_CN.UTF-8)";
  }
  pbrt::expr::CDwLexResult r;
  ASSERT_TRUE(pbrt::expr::LexDwExpression("name='\x81\x7E'", r)) << r.Error;
  EXPECT_EQ(r.Constants[0].AsString(), "\x81\x7E");
}

}  // namespace
