#include "context/text_helpers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

struct TrimCase {
  const char* Text;
  const char* Expected;
};

TEST(TrimTest, RemovesBlanksOnlyAtTheEnds) {
  const TrimCase cases[] = {
      {"  a b  ", "a b"}, {"", ""}, {"   ", ""}, {"\tx ", "\tx"}, {"x\r\n", "x\r\n"}, {"abc", "abc"},
  };
  for (const TrimCase& c : cases) EXPECT_EQ(Trim(c.Text), c.Expected) << '"' << c.Text << '"';
}

struct SplitCase {
  const char* Text;
  const char* Delimiter;
  std::vector<std::string> Pieces;
};

TEST(SplitTest, CutsAtEveryDelimiterAndKeepsEmptyPieces) {
  const SplitCase cases[] = {
      {"a,,b", ",", {"a", "", "b"}},      {"a,", ",", {"a", ""}},   {"a", ",", {"a"}}, {",", ",", {"", ""}},
      {"x~ty~tz", "~t", {"x", "y", "z"}}, {"aaa", "aa", {"", "a"}},
  };
  for (const SplitCase& c : cases) {
    std::vector<std::string> pieces;
    EXPECT_EQ(Split(c.Text, c.Delimiter, pieces), static_cast<int>(c.Pieces.size())) << c.Text;
    EXPECT_EQ(pieces, c.Pieces) << c.Text;
  }
}

TEST(SplitTest, AppendsToTheCallersListAndGivesNothingForEmptyText) {
  std::vector<std::string> pieces = {"kept"};
  EXPECT_EQ(Split("", ",", pieces), 0);
  EXPECT_EQ(pieces, std::vector<std::string>{"kept"});
  EXPECT_EQ(Split("p/q", "/", pieces), 2);
  EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "p", "q"}));
}

struct ReplaceCase {
  const char* Text;
  const char* Search;
  const char* Replacement;
  const char* Expected;
};

TEST(ReplaceAllTest, ReplacesLeftToRightWithoutRescanningReplacements) {
  const ReplaceCase cases[] = {
      {"if(a='x','y')", "'", "\"", "if(a=\"x\",\"y\")"},
      {"no quotes", "'", "\"", "no quotes"},
      {"aa", "a", "aa", "aaaa"},
      {"abcabc", "abc", "", ""},
      {"", "x", "y", ""},
  };
  for (const ReplaceCase& c : cases) EXPECT_EQ(ReplaceAll(c.Text, c.Search, c.Replacement), c.Expected) << c.Text;
}

TEST(IsNumericTest, AcceptsOneNeutralLocaleNumberWithWhiteSpaceAround) {
  const struct {
    const char* Text;
    bool Expected;
  } cases[] = {
      {"12", true},   {" -3.5 ", true}, {"1e5", true},    {" 7 ", true}, {"+.5", true},
      {"", false},    {"  ", false},    {"12abc", false}, {"7x", false}, {"1,000", false},
      {"1,5", false}, {"abc", false},   {"1 2", false},   {"-", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNumeric(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(DoubleToStringTest, WritesSixSignificantDigitsInGeneralNotation) {
  const struct {
    double Value;
    const char* Expected;
  } cases[] = {
      {100, "100"},        {0.5, "0.5"}, {0.1, "0.1"},       {1234567, "1.23457e+06"}, {1e21, "1e+21"},
      {-2.25, "-2.25"},    {0, "0"},     {0.0001, "0.0001"}, {0.00001, "1e-05"},       {123456, "123456"},
      {1.5e-7, "1.5e-07"},
  };
  for (const auto& c : cases) EXPECT_EQ(DoubleToString(c.Value), c.Expected) << c.Value;
}

// Stand-ins for the runtime's entry points, installed into the table.
short __stdcall RunningAsExe() { return 1; }
short __stdcall RunningInDevelopment() { return 0; }

class AppDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SavedRunningExe = rt_is_running_exe;
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    SavedDirectory = current;
  }
  void TearDown() override {
    rt_is_running_exe = SavedRunningExe;
    SetCurrentDirectoryA(SavedDirectory.c_str());
  }
  PbFn_rt_is_running_exe SavedRunningExe = nullptr;
  std::string SavedDirectory;
};

TEST_F(AppDirectoryTest, CompiledHostGivesTheExecutablesDirectory) {
  rt_is_running_exe = &RunningAsExe;
  EXPECT_EQ(GetAppDirectory(), testsupport::ProgramDirectory());
}

TEST_F(AppDirectoryTest, DevelopmentEnvironmentGivesTheCurrentDirectoryWithOneBackslash) {
  rt_is_running_exe = &RunningInDevelopment;
  const std::string temp = testsupport::MakeTempDirectory();
  ASSERT_FALSE(temp.empty());
  ASSERT_TRUE(SetCurrentDirectoryA(temp.c_str()));
  EXPECT_EQ(GetAppDirectory(), temp);

  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  EXPECT_EQ(GetAppDirectory(), "C:\\");
  SetCurrentDirectoryA(SavedDirectory.c_str());
  testsupport::RemoveTree(temp);
}

// The runtime's formatter, faked: records the sizes it was given and writes
// the mask and the year back.
long compiledSize = 0;
long outputSize = 0;
PbStatus __stdcall FakeCompileMask(void* compiled, const char* mask, long size) {
  compiledSize = size;
  std::strcpy(static_cast<char*>(compiled), mask);
  return 0;
}
PbStatus __stdcall FakeFormatDateTime(char* out, long size, const void* compiled, const PbDateTime* value, long) {
  outputSize = size;
  std::snprintf(out, size, "%s|%d", static_cast<const char*>(compiled), value->Year + 1900);
  return 0;
}

TEST(FormatDateTimeTest, CompilesTheMaskThenFormatsTheRecord) {
  auto savedCompile = shformatCmplDateTimeMask;
  auto savedFormat = shformatDateTime;
  shformatCmplDateTimeMask = &FakeCompileMask;
  shformatDateTime = &FakeFormatDateTime;
  PbDateTime value = {};
  value.Year = 124;
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", &value), "yyyy-mm-dd|2024");
  EXPECT_EQ(compiledSize, 256);
  EXPECT_EQ(outputSize, 128);
  shformatCmplDateTimeMask = savedCompile;
  shformatDateTime = savedFormat;
}

}  // namespace
