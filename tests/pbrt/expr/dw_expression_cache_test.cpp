/*
 * Checks that the expression cache keys compiled programs on an expression's shape and not its
 * literals. Texts that differ only in literal values, spacing, quoting or letter case share one
 * program, and their literals come back separately as Constants in order of appearance. The
 * fixture registers the core functions into one registry, and every cache in a test is built over
 * it. The tests then cover distinct shapes, most-recently-used eviction at a given capacity,
 * evicted programs staying usable by their holders, and refused texts clearing the output.
 */
#include "expr/dw_expression_cache.h"

#include <gtest/gtest.h>

namespace {

class DwExpressionCacheTest : public testing::Test {
 protected:
  DwExpressionCacheTest() { pbrt::expr::RegisterDwCoreFunctions(FunctionTable); }

  pbrt::expr::CDwExpression Compile(pbrt::expr::CDwExpressionCache& cache, const char* text) {
    pbrt::expr::CDwExpression out;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // a failed compile logs the text and error and still returns out.
    EXPECT_TRUE(cache.Compile(text, out, &error)) << text << ": " << error;
    return out;
  }

  pbrt::expr::CDwFunctionRegistry FunctionTable;
};

TEST_F(DwExpressionCacheTest, TextsThatDifferInLiteralsShareOneProgram) {
  pbrt::expr::CDwExpressionCache cache(FunctionTable);
  auto a = Compile(cache, "y1<= 80 AND y1>= 40 and name='x'");
  // Column case, blanks, quote style and the number forms -20 and 1e3 all differ, yet the very
  // same program pointer must come back.
  auto b = Compile(cache, "Y1<=-20  and Y1 >= 1e3 AND NAME=\"other\"");
  EXPECT_EQ(a.Program, b.Program);
  ASSERT_EQ(b.Constants.size(), 3u);
  EXPECT_EQ(b.Constants[0].AsNumber(), -20);
  EXPECT_EQ(b.Constants[1].AsNumber(), 1000);
  EXPECT_EQ(b.Constants[2].AsString(), "other");
}

TEST_F(DwExpressionCacheTest, DifferentShapesGetDifferentPrograms) {
  pbrt::expr::CDwExpressionCache cache(FunctionTable);
  // Each text differs from the others in one respect: column, operator, literal kind, column
  // number, connective or arithmetic.
  const char* texts[] = {"y1=1", "y2=1",         "y1<1",          "y1='1'", "#1=1",
                         "#2=1", "y1=1 or y2=1", "y1=1 and y2=1", "y1=1+2", "y1=1-2"};
  std::vector<pbrt::expr::CDwExpression> compiled;
  for (const char* t : texts) compiled.push_back(Compile(cache, t));
  for (std::size_t i = 0; i < compiled.size(); ++i) {
    for (std::size_t k = i + 1; k < compiled.size(); ++k) {
      EXPECT_NE(compiled[i].Program, compiled[k].Program) << texts[i] << " / " << texts[k];
    }
  }
}

TEST_F(DwExpressionCacheTest, KeepsTheMostRecentlyUsed) {
  pbrt::expr::CDwExpressionCache cache(FunctionTable, 2);
  auto a = Compile(cache, "x1=1");
  auto b = Compile(cache, "x2=1");
  // x1=2 reuses x1's program and leaves x2 as the least recent of the two cached shapes.
  EXPECT_EQ(Compile(cache, "x1=2").Program, a.Program);  // x1 is now the most recent
  Compile(cache, "x3=1");                                // evicts x2
  EXPECT_EQ(Compile(cache, "x1=3").Program, a.Program);
  // x2's program was evicted, so compiling x2 again builds a new one.
  EXPECT_NE(Compile(cache, "x2=3").Program, b.Program);
}

TEST_F(DwExpressionCacheTest, EvictedProgramsStayUsableByTheirHolders) {
  // Capacity 1: compiling x2 evicts x1's program, which a still holds.
  pbrt::expr::CDwExpressionCache cache(FunctionTable, 1);
  auto a = Compile(cache, "x1=1");
  Compile(cache, "x2=1");
  ASSERT_NE(a.Program, nullptr);
  EXPECT_EQ(a.Program->Columns.size(), 1u);
}

TEST_F(DwExpressionCacheTest, RefusedTextsLeaveNothingBehind) {
  pbrt::expr::CDwExpressionCache cache(FunctionTable);
  pbrt::expr::CDwExpression out = Compile(cache, "x1=1");
  std::string error;
  // out already holds a program here, so the checks below show that a refused text drops it.
  EXPECT_FALSE(cache.Compile("x1=", out, &error));
  EXPECT_EQ(out.Program, nullptr);
  EXPECT_TRUE(out.Constants.empty());
  EXPECT_FALSE(error.empty());
}

}  // namespace
