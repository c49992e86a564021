// Group breaks through dwFindGroupChange on the two-level group fixture:
// level 1 by dept_id breaks at rows 1, 4, 7; level 2 by dept_id and status
// at rows 1, 3, 4, 6, 7.
#include <gtest/gtest.h>

#include "dwengine/dw_entry_points.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

// One parameterized case: the row to start from, the group level, and the row that
// dwFindGroupChange is expected to answer.
struct CGroupCase {
  long Row;
  short Level;
  long Answer;
};

std::ostream& operator<<(std::ostream& out, const CGroupCase& c) { return out << c.Row << " level " << c.Level; }

class GroupChangeTest : public testing::TestWithParam<CGroupCase> {};

// Each case runs dwGroupCalc first, which must answer 1, and then asks for the next break at or
// after Row. For example, row 5 at level 1 answers 7, the fixture's next level-1 break.
TEST_P(GroupChangeTest, AnswersTheNextBreakFromTheRow) {
  dwengine_test::CStore store = dwengine_test::CStore::FromFixture("dept_salary_group.srd");
  EXPECT_EQ(dwGroupCalc(store.Handle()), 1);
  EXPECT_EQ(dwFindGroupChange(store.Handle(), GetParam().Row, GetParam().Level), GetParam().Answer);
}

// A row that is itself a break answers itself, as row 4 does at level 1. Level 3, row 0, and row 8
// at level 1 (no break comes at or after it) all answer -1.
INSTANTIATE_TEST_SUITE_P(All, GroupChangeTest,
                         testing::Values(CGroupCase{1, 1, 1}, CGroupCase{1, 2, 1}, CGroupCase{2, 1, 4},
                                         CGroupCase{4, 1, 4}, CGroupCase{5, 1, 7}, CGroupCase{2, 2, 3},
                                         CGroupCase{3, 2, 3}, CGroupCase{5, 2, 6}, CGroupCase{7, 2, 7},
                                         CGroupCase{1, 3, -1}, CGroupCase{0, 1, -1}, CGroupCase{8, 1, -1}));

TEST(GroupChangeHandleTest, UnknownHandleAnswersNegative) {
  EXPECT_LT(dwFindGroupChange(nullptr, 1, 1), 0);
  EXPECT_LT(dwGroupCalc(nullptr), 0);
}

}  // namespace
