// pbrt-describe's command line: runs, requests and their options, and the
// usage errors; and the frame that tells answers apart.
#include "tools/describe/describe_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/describe/describe_printer.h"

namespace pbrt::describe {
namespace {

// Maps each request kind to the word Render prints for it. "?" is reached only by a value outside
// the listed enumerators.
std::string KindName(EDescribeRequestKind kind) {
  switch (kind) {
    case EDescribeRequestKind::Describe:
      return "describe";
    case EDescribeRequestKind::Evaluate:
      return "evaluate";
    case EDescribeRequestKind::RowCount:
      return "rowcount";
    case EDescribeRequestKind::Syntax:
      return "syntax";
    case EDescribeRequestKind::Data:
      return "data";
    case EDescribeRequestKind::Modify:
      return "modify";
    case EDescribeRequestKind::Summary:
      return "summary";
  }
  return "?";
}

// The parsed command line in one line: "[cp N] [framed] | run | run ...", a
// run as "<file> [lib=<folders>] [arg <name>=<value>] [which-codepage] :
// <request> ...", a request as its kind with its text and rows in brackets.
std::string Render(const CDescribeOptions& options) {
  std::string out;
  // A zero code page is left out, so an expected string starts with "cp N" only when a nonzero
  // page was stored.
  if (options.CodePage != 0) out += "cp " + std::to_string(options.CodePage) + " ";
  if (options.Framed) out += "framed ";
  // Each run opens with "| " and closes with " " after its requests. A run with no requests
  // therefore renders as "| a.srd which-codepage : ".
  for (const auto& run : options.Runs) {
    out += "| " + run.File;
    if (!run.LibraryPath.empty()) out += " lib=" + run.LibraryPath;
    for (const auto& argument : run.Arguments) out += " arg " + argument.first + "=" + argument.second;
    if (run.WhichCodePage) out += " which-codepage";
    out += " :";
    for (const auto& request : run.Requests) {
      out += " " + KindName(request.Kind);
      if (!request.Text.empty()) out += "(" + request.Text + ")";
      // AllRows and explicit rows are rendered independently. Rows {1,3} become "@1,3": the first
      // row takes '@' and later rows take ','.
      if (request.AllRows) out += "@all";
      for (size_t i = 0; i < request.Rows.size(); ++i) out += (i == 0 ? "@" : ",") + std::to_string(request.Rows[i]);
    }
    out += " ";
  }
  return out;
}

// One command line to parse, the command it must yield, and the text that pins the result down.
struct ParseCase {
  std::vector<const char*> Args;  // after the program's name
  // Expected is compared only for Run and Invalid, so Help cases carry "".
  EDescribeCommand Command;
  // Render's text for Run; the start of the error for Invalid.
  const char* Expected;
};

// Prints only the arguments, each bracketed, so a failing case shows its command line even when an
// argument is empty or contains spaces.
std::ostream& operator<<(std::ostream& os, const ParseCase& c) {
  os << "pbrt-describe";
  for (const char* arg : c.Args) os << " [" << arg << "]";
  return os;
}

class DescribeOptionsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DescribeOptionsTest, ParsesAsExpected) {
  const ParseCase& c = GetParam();
  // argv[0] is the program name, as a real main would pass it; the parser sees the case's
  // arguments from index 1.
  std::vector<const char*> argv{"pbrt-describe"};
  argv.insert(argv.end(), c.Args.begin(), c.Args.end());
  CDescribeOptions options;
  std::string error;
  const EDescribeCommand command = ParseDescribeOptions(static_cast<int>(argv.size()), argv.data(), options, error);
  // The parser's error message is streamed along, so a wrong command shows why. The ASSERT stops
  // the test before Render runs on options for the wrong outcome.
  ASSERT_EQ(command, c.Command) << error;
  if (command == EDescribeCommand::Run) {
    EXPECT_EQ(Render(options), c.Expected);
  } else if (command == EDescribeCommand::Invalid) {
    // rfind(prefix, 0) == 0 holds only when the error starts with Expected. Only the leading words
    // of each message are pinned; anything after them is free.
    EXPECT_EQ(error.rfind(c.Expected, 0), 0u) << error;
  }
}

using Args = std::vector<const char*>;
// Short names keep the case tables below on fewer lines.
constexpr EDescribeCommand kRun = EDescribeCommand::Run;
constexpr EDescribeCommand kInvalid = EDescribeCommand::Invalid;
constexpr EDescribeCommand kHelp = EDescribeCommand::Help;

// An --evaluate without --rows gets row 1. A --rows binds only to the request just before it: a
// --rowcount in between, or a second --rows, makes it invalid. 2147483648 is one past the largest
// 32-bit int and is rejected like "1,x" and "1,". An --argument splits at its first '='
// ("as_region=East=1" gives value "East=1") and may have an empty value but not an empty name.
// Options may stand before the file, and --help wins over everything else.
INSTANTIATE_TEST_SUITE_P(
    OneRun, DescribeOptionsTest,
    ::testing::Values(
        // Without a request: the summary.
        ParseCase{Args{"a.srd"}, kRun, "| a.srd : summary "},
        ParseCase{Args{"a.srd", "--lib", "Z:\\lib;Z:\\more"}, kRun, "| a.srd lib=Z:\\lib;Z:\\more : summary "},
        // Requests in their order; an --evaluate without --rows at row 1.
        ParseCase{Args{"a.srd", "--describe", "x.Type", "--evaluate", "e", "--rows", "1,3", "--rowcount", "--evaluate",
                       "f", "--syntax", "--data", "--modify", "x.Text='a'", "--summary"},
                  kRun,
                  "| a.srd : describe(x.Type) evaluate(e)@1,3 rowcount evaluate(f)@1 syntax data "
                  "modify(x.Text='a') summary "},
        ParseCase{Args{"a.srd", "--evaluate", "e", "--rows", "all"}, kRun, "| a.srd : evaluate(e)@all "},
        ParseCase{Args{"--argument", "as_region=East=1", "a.srd", "--argument", "al_year="}, kRun,
                  "| a.srd arg as_region=East=1 arg al_year= : summary "},
        // The code page asked for answers nothing else: no summary is added.
        ParseCase{Args{"a.srd", "--which-codepage"}, kRun, "| a.srd which-codepage : "},
        ParseCase{Args{"a.srd", "--which-codepage", "--rowcount"}, kRun, "| a.srd which-codepage : rowcount "},
        ParseCase{Args{"a.srd", "--codepage", "932", "--framed"}, kRun, "cp 932 framed | a.srd : summary "},
        ParseCase{Args{"a.srd", "--rowcount", "--help"}, kHelp, ""}, ParseCase{Args{"/?"}, kHelp, ""},
        ParseCase{Args{}, kInvalid, "no source file"},
        ParseCase{Args{"a.srd", "--rows", "1"}, kInvalid, "--rows must follow an --evaluate"},
        ParseCase{Args{"a.srd", "--evaluate", "e", "--rowcount", "--rows", "1"}, kInvalid,
                  "--rows must follow an --evaluate"},
        ParseCase{Args{"a.srd", "--evaluate", "e", "--rows", "1", "--rows", "2"}, kInvalid,
                  "--rows must follow an --evaluate"},
        ParseCase{Args{"a.srd", "--evaluate", "e", "--rows", "1,x"}, kInvalid, "--rows takes \"all\""},
        ParseCase{Args{"a.srd", "--evaluate", "e", "--rows", "2147483648"}, kInvalid, "--rows takes \"all\""},
        ParseCase{Args{"a.srd", "--evaluate", "e", "--rows", "1,"}, kInvalid, "--rows takes \"all\""},
        ParseCase{Args{"a.srd", "--evaluate", "e", "--rows"}, kInvalid, "--rows takes \"all\""},
        ParseCase{Args{"a.srd", "--describe"}, kInvalid, "--describe needs a value"},
        ParseCase{Args{"a.srd", "--modify"}, kInvalid, "--modify needs a value"},
        ParseCase{Args{"--lib"}, kInvalid, "--lib needs a value"},
        ParseCase{Args{"a.srd", "--bogus"}, kInvalid, "unknown option --bogus"},
        ParseCase{Args{"a.srd", "b.srd"}, kInvalid, "one source file only (a.srd and b.srd)"},
        ParseCase{Args{"a.srd", "--argument", "=x"}, kInvalid, "--argument takes <name>=<value>"},
        ParseCase{Args{"a.srd", "--codepage", "65001"}, kInvalid, "--codepage takes 874, 932"}));

// --then closes one run and starts the next, each with its own file, library path, arguments and
// requests. Each run without requests gets its own summary unless it asks for the code page.
// --codepage and --framed apply to the whole command line: repeating the same page is accepted,
// but two different pages are invalid. --then needs a file on both sides, and a --rows after
// --then cannot bind to an --evaluate before it.
INSTANTIATE_TEST_SUITE_P(
    SeveralRuns, DescribeOptionsTest,
    ::testing::Values(
        // Each run has its own file, library path, arguments and requests.
        ParseCase{Args{"a.srd", "--lib", "Z:\\lib", "--then", "a.srd", "--describe", "x.Type", "--then", "b.srd",
                       "--argument", "n=1", "--data", "--syntax"},
                  kRun, "| a.srd lib=Z:\\lib : summary | a.srd : describe(x.Type) | b.srd arg n=1 : data syntax "},
        ParseCase{Args{"a.srd", "--which-codepage", "--then", "b.srd", "--which-codepage", "--then", "c.srd"}, kRun,
                  "| a.srd which-codepage : | b.srd which-codepage : | c.srd : summary "},
        // --codepage and --framed hold for every run, wherever they stand.
        ParseCase{Args{"a.srd", "--rowcount", "--then", "b.srd", "--framed", "--codepage", "949"}, kRun,
                  "cp 949 framed | a.srd : rowcount | b.srd : summary "},
        ParseCase{Args{"a.srd", "--codepage", "932", "--then", "b.srd", "--codepage", "932"}, kRun,
                  "cp 932 | a.srd : summary | b.srd : summary "},
        ParseCase{Args{"a.srd", "--codepage", "932", "--then", "b.srd", "--codepage", "949"}, kInvalid,
                  "one code page only (--codepage 932 and 949)"},
        // A --rows does not reach back over --then.
        ParseCase{Args{"a.srd", "--evaluate", "e", "--then", "--rows", "2", "b.srd"}, kInvalid,
                  "--rows must follow an --evaluate"},
        ParseCase{Args{"--then", "a.srd"}, kInvalid, "no source file before --then"},
        ParseCase{Args{"a.srd", "--then", "--rowcount", "--then", "b.srd"}, kInvalid, "no source file before --then"},
        ParseCase{Args{"a.srd", "--then"}, kInvalid, "no source file after --then"},
        ParseCase{Args{"a.srd", "--then", "b.srd", "c.srd"}, kInvalid, "one source file only (b.srd and c.srd)"},
        ParseCase{Args{"a.srd", "--then", "b.srd", "--help"}, kHelp, ""}));

// The frame is "[answer A.B: N bytes]\r\n" followed by the answer unchanged, where A and B are the
// first two arguments in order. N counts every byte including CRLF: "RowCount = 5" is 12 bytes
// plus 2, giving 14.
TEST(DescribeFrame, GivesThePlaceAndTheLengthInBytes) {
  EXPECT_EQ(FrameDescribeAnswer(2, 3, "RowCount = 5\r\n"), "[answer 2.3: 14 bytes]\r\nRowCount = 5\r\n");
  // An answer that holds a line like a frame's is still told by its length.
  const std::string tricky = "[answer 1.2: 0 bytes]\r\n\x82\xa0\r\n";
  // The inner 21-character header-like line plus CRLF makes 23 bytes, two raw bytes make 25, and
  // the closing CRLF makes 27. A reader that skips N bytes after the real header never takes the
  // inner line for a frame.
  EXPECT_EQ(FrameDescribeAnswer(1, 1, tricky), "[answer 1.1: 27 bytes]\r\n" + tricky);
  // An empty answer still gets a header, with 0 bytes. A two-digit first number is printed as is.
  EXPECT_EQ(FrameDescribeAnswer(12, 1, ""), "[answer 12.1: 0 bytes]\r\n");
}

}  // namespace
}  // namespace pbrt::describe
