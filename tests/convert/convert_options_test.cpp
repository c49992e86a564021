// The converter's command line: which operand is the output, options that
// apply to the next source, setter options, and the mistakes that make it a
// usage error.
#include "convert_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CConvertOptions Parse(const std::vector<std::string>& arguments) {
  CConvertOptions options;
  std::string error;
  EXPECT_TRUE(ParseConvertOptions(arguments, options, error)) << error;
  return options;
}

TEST(ConvertOptionsTest, TheOutputIsTheFirstOrLastWorkbookName) {
  const struct {
    std::vector<std::string> Arguments;
    const char* Output;  // null: refused
    std::vector<std::string> Sources;
  } cases[] = {
      {{"out.xlsx", "a.srd", "b.srd"}, "out.xlsx", {"a.srd", "b.srd"}},
      {{"examples\\sales.srd", "out.XLS"}, "out.XLS", {"examples\\sales.srd"}},
      {{"a.srd", "b.srd", "Out.XlSx"}, "Out.XlSx", {"a.srd", "b.srd"}},
      // Two workbook names: the first is the output, the other a source.
      {{"out.xlsx", "report.xls"}, "out.xlsx", {"report.xls"}},
      {{"--ignore-exists", "--sheet", "S", "a.srd", "out.xls"}, "out.xls", {"a.srd"}},
      // No operand names a workbook: nothing is taken for the output.
      {{"--ignore-exists", "a.srd", "examples/branch_staff_grid.srd"}, nullptr, {}},
      {{"a.srd"}, nullptr, {}},
      {{"out.xlsx.srd", "a.srd"}, nullptr, {}},
      {{"out.xls.bak", "a.srd", "b.xlsm"}, nullptr, {}},
      // A workbook name between the sources is neither first nor last.
      {{"a.srd", "out.xlsx", "b.srd"}, nullptr, {}},
      // An output without a source.
      {{"out.xlsx"}, nullptr, {}},
      {{}, nullptr, {}},
  };
  for (const auto& c : cases) {
    CConvertOptions options;
    std::string error;
    const bool parsed = ParseConvertOptions(c.Arguments, options, error);
    const std::string line = ::testing::PrintToString(c.Arguments);
    if (c.Output == nullptr) {
      EXPECT_FALSE(parsed) << line;
      EXPECT_FALSE(error.empty()) << line;
      continue;
    }
    ASSERT_TRUE(parsed) << line << ": " << error;
    EXPECT_EQ(options.Output, c.Output) << line;
    std::vector<std::string> sources;
    for (const CConvertSource& source : options.Sources) sources.push_back(source.Path);
    EXPECT_EQ(sources, c.Sources) << line;
  }
}

TEST(ConvertOptionsTest, ACommandLineWithoutAWorkbookNameSaysAnOutputIsNeeded) {
  CConvertOptions options;
  std::string error;
  EXPECT_FALSE(ParseConvertOptions({"--ignore-exists", "a.srd", "b.srd"}, options, error));
  EXPECT_NE(error.find("an output ending in .xls or .xlsx is needed"), std::string::npos) << error;
  EXPECT_TRUE(options.Output.empty());
}

TEST(ConvertOptionsTest, SheetAndDataBelongToTheNextSource) {
  const CConvertOptions options =
      Parse({"--lib", "C:\\lib;D:\\more", "out.xlsx", "--sheet", "Sales", "--data", "rows.tsv", "a.srd", "b.srd"});
  EXPECT_EQ(options.LibraryPath, "C:\\lib;D:\\more");
  ASSERT_EQ(options.Sources.size(), 2u);
  EXPECT_EQ(options.Sources[0].SheetName, "Sales");
  EXPECT_TRUE(options.Sources[0].SheetGiven);
  EXPECT_EQ(options.Sources[0].DataPath, "rows.tsv");
  EXPECT_EQ(options.Sources[1].SheetName, "b");
  EXPECT_FALSE(options.Sources[1].SheetGiven);
  EXPECT_EQ(options.Sources[1].DataPath, "");
}

// Cut to a sheet's length in the conversion's code page, not here: see
// sheet_name_check_test.cpp.
TEST(ConvertOptionsTest, SheetNamesDefaultToTheBaseName) {
  const struct {
    const char* Path;
    const char* Expected;
  } cases[] = {
      {"Z:\\work\\d_orders.srd", "d_orders"},
      {"/tmp/report.v2.srd", "report.v2"},
      {"noextension", "noextension"},
      {"a_name_that_is_much_longer_than_thirty_one_bytes.srd", "a_name_that_is_much_longer_than_thirty_one_bytes"},
      {"Z:\\tmp\\\xE7\xA4\xBE\xE5\x93\xA1.srd", "\xE7\xA4\xBE\xE5\x93\xA1"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultSheetName(c.Path), c.Expected) << c.Path;
}

TEST(ConvertOptionsTest, SetterOptionsAreKeptOnlyWhenGiven) {
  const CConvertOptions none = Parse({"out.xlsx", "a.srd"});
  EXPECT_FALSE(none.Language.has_value());
  EXPECT_FALSE(none.FreezeTitles.has_value());
  EXPECT_FALSE(none.ShowProgress.has_value());
  EXPECT_FALSE(none.IgnoreExists);
  EXPECT_FALSE(none.AnswerQuestionsYes);

  const CConvertOptions all =
      Parse({"--language", "big5", "--company-name", "Acme Ltd", "--open-excel-file", "--show-grid-lines",
             "--start-col-b", "--freeze-titles", "no", "--write-bk-color", "--ignore-exists", "--show-progress", "yes",
             "--composite", "--answer-messages", "out.xls", "composite.srd"});
  EXPECT_EQ(all.Language, std::optional<std::string>("big5"));
  EXPECT_EQ(all.CompanyName, std::optional<std::string>("Acme Ltd"));
  EXPECT_TRUE(all.OpenExcelFile && all.ShowGridLines && all.StartColB && all.WriteBkColor && all.IgnoreExists);
  EXPECT_EQ(all.FreezeTitles, std::optional<bool>(false));
  EXPECT_EQ(all.ShowProgress, std::optional<bool>(true));
  EXPECT_EQ(all.Composite, std::optional<bool>(true));
  EXPECT_FALSE(all.AnswerQuestionsYes);
}

// Without --lib the sources' folders are searched; --lib, even an empty
// one, names the folders itself.
TEST(ConvertOptionsTest, LibIsKeptApartFromNoLib) {
  const struct {
    std::vector<std::string> Arguments;
    std::optional<std::string> LibraryPath;
  } cases[] = {
      {{"out.xlsx", "a.srd"}, std::nullopt},
      {{"--lib", "C:\\lib", "out.xlsx", "a.srd"}, std::string("C:\\lib")},
      {{"--lib", "", "out.xlsx", "a.srd"}, std::string()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(c.Arguments).LibraryPath, c.LibraryPath) << ::testing::PrintToString(c.Arguments);
  }
}

TEST(ConvertOptionsTest, CompositeTakesAnOptionalYesOrNo) {
  const struct {
    std::vector<std::string> Arguments;
    std::optional<bool> Composite;
  } cases[] = {
      {{"out.xlsx", "a.srd"}, std::nullopt},
      {{"--composite", "out.xlsx", "a.srd"}, true},
      {{"--composite", "yes", "out.xlsx", "a.srd"}, true},
      // No: a composite on one sheet, beside other sources too.
      {{"--composite", "no", "out.xlsx", "a.srd", "b.srd"}, false},
  };
  for (const auto& c : cases) {
    const CConvertOptions options = Parse(c.Arguments);
    EXPECT_EQ(options.Composite, c.Composite) << ::testing::PrintToString(c.Arguments);
    EXPECT_EQ(options.Output, "out.xlsx");
    EXPECT_EQ(options.Sources.front().Path, "a.srd");
  }
}

TEST(ConvertOptionsTest, AnswerMessagesTakesAnOptionalYesOrNo) {
  const struct {
    std::vector<std::string> Arguments;
    bool Yes;
    const char* FirstSource;
  } cases[] = {
      {{"--answer-messages", "yes", "out.xlsx", "a.srd"}, true, "a.srd"},
      {{"--answer-messages", "no", "out.xlsx", "a.srd"}, false, "a.srd"},
      // Bare, as command lines of old give it: No, and the next operand stays one.
      {{"--answer-messages", "out.xlsx", "a.srd"}, false, "a.srd"},
      {{"out.xlsx", "a.srd", "--answer-messages"}, false, "a.srd"},
      {{"--answer-messages", "yes", "--answer-messages", "out.xlsx", "a.srd"}, false, "a.srd"},
  };
  for (const auto& c : cases) {
    const CConvertOptions options = Parse(c.Arguments);
    EXPECT_EQ(options.AnswerQuestionsYes, c.Yes) << ::testing::PrintToString(c.Arguments);
    EXPECT_EQ(options.Output, "out.xlsx");
    ASSERT_EQ(options.Sources.size(), 1u);
    EXPECT_EQ(options.Sources[0].Path, c.FirstSource);
  }
}

TEST(ConvertOptionsTest, CodePageIsNamedOrLeftToTheSources) {
  const CConvertOptions none = Parse({"out.xlsx", "a.srd"});
  EXPECT_EQ(none.CodePage, 0u);
  EXPECT_FALSE(none.WhichCodePage);
  for (const char* given : {"874", "932", "936", "949", "950", "1250", "1252", "1258"}) {
    EXPECT_EQ(Parse({"--codepage", given, "out.xlsx", "a.srd"}).CodePage, std::stoul(given)) << given;
  }
  EXPECT_TRUE(Parse({"--which-codepage", "a.srd", "out.xls"}).WhichCodePage);
}

TEST(ConvertOptionsTest, MistakesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"out.xlsx", "a.srd", "--sheet"},
      {"out.xlsx", "a.srd", "--sheet", "Late"},
      {"--sheet", "Sales", "out.xlsx", "a.srd"},
      {"out.xlsx", "a.srd", "--freeze-titles", "maybe"},
      {"out.xlsx", "a.srd", "--colour"},
      {"--composite", "out.xlsx", "a.srd", "b.srd"},
      {"--composite", "yes", "out.xlsx", "a.srd", "b.srd"},
      // Code pages a PowerBuilder process does not run under, and no number.
      {"--codepage", "65001", "out.xlsx", "a.srd"},
      {"--codepage", "1249", "out.xlsx", "a.srd"},
      {"--codepage", "1259", "out.xlsx", "a.srd"},
      {"--codepage", "0", "out.xlsx", "a.srd"},
      {"--codepage", "932x", "out.xlsx", "a.srd"},
      {"--codepage", "-932", "out.xlsx", "a.srd"},
      {"--codepage", "", "out.xlsx", "a.srd"},
      {"out.xlsx", "a.srd", "--codepage"},
  };
  for (const auto& arguments : cases) {
    CConvertOptions options;
    std::string error;
    EXPECT_FALSE(ParseConvertOptions(arguments, options, error)) << arguments.size();
    EXPECT_FALSE(error.empty());
  }
}

// The messages are the tool's own words, printed as they are: each kind of
// mistake says which option and which value.
TEST(ConvertOptionsTest, MistakesSayWhatIsWrong) {
  const struct {
    std::vector<std::string> Arguments;
    const char* Error;
  } cases[] = {
      {{"out.xlsx", "a.srd", "--lib"}, "--lib needs a value"},
      {{"out.xlsx", "a.srd", "--data"}, "--data needs a value"},
      {{"out.xlsx", "a.srd", "--show-progress"}, "--show-progress needs a value"},
      {{"--freeze-titles", "Yes", "out.xlsx", "a.srd"}, "--freeze-titles takes yes or no, not \"Yes\""},
      {{"--show-progress", "", "out.xlsx", "a.srd"}, "--show-progress takes yes or no, not \"\""},
      {{"--codepage", "65001", "out.xlsx", "a.srd"},
       "--codepage takes 874, 932, 936, 949, 950 or 1250 to 1258, not \"65001\""},
      {{"out.xlsx", "--", "a.srd"}, "unknown option --"},
      {{"out.xlsx", "a.srd", "--data", "rows.tsv"}, "--sheet and --data must come before the source they belong to"},
      {{"--sheet", "S", "out.xlsx", "a.srd"}, "--sheet and --data belong to a source, not to the output"},
      {{"a.srd", "--data", "rows.tsv", "out.xlsx"}, "--sheet and --data belong to a source, not to the output"},
      {{"out.xlsx"}, "at least one DataWindow source is needed besides the output out.xlsx"},
      {{"a.srd", "out.xlsx", "b.srd"}, "the output workbook comes first or last, not between the sources: out.xlsx"},
      {{"--composite", "out.xlsx", "a.srd", "b.srd"}, "--composite converts exactly one source"},
  };
  for (const auto& c : cases) {
    CConvertOptions options;
    std::string error;
    EXPECT_FALSE(ParseConvertOptions(c.Arguments, options, error)) << ::testing::PrintToString(c.Arguments);
    EXPECT_EQ(error, c.Error) << ::testing::PrintToString(c.Arguments);
  }
}

TEST(ConvertOptionsTest, HelpNeedsNothingElse) {
  EXPECT_TRUE(Parse({"--help"}).Help);
  EXPECT_TRUE(Parse({"-h"}).Help);
  // Nothing after it is read: not even a mistake.
  EXPECT_TRUE(Parse({"out.xlsx", "--help", "--colour"}).Help);
  EXPECT_NE(std::string(ConvertUsage()).find("--composite"), std::string::npos);
}

}  // namespace
