// The command line of pbrt-describe: one or more runs, each a DataWindow
// source file loaded afresh with the folders of its children, its retrieval
// arguments and requests that are answered in the order given; runs are
// separated by --then and answered in order, all in one process.
#ifndef VELMORA_PBRT_TOOLS_DESCRIBE_DESCRIBE_OPTIONS_H_
#define VELMORA_PBRT_TOOLS_DESCRIBE_DESCRIBE_OPTIONS_H_

#include <string>
#include <utility>
#include <vector>

namespace pbrt::describe {

enum class EDescribeRequestKind { Describe, Evaluate, RowCount, Syntax, Data, Modify, Summary };

struct CDescribeRequest {
  EDescribeRequestKind Kind = EDescribeRequestKind::Describe;
  std::string Text;  // the property list, the expression or the modification
  // Evaluate only: the rows, or every row when AllRows.
  std::vector<long> Rows;
  bool AllRows = false;
};

// One load of a source and what is asked of it; nothing of one run (a
// Modify, the library path, an argument) reaches the next.
struct CDescribeRun {
  std::string File;
  std::string LibraryPath;  // ';'-separated folders; empty when not given
  // --which-codepage: print the code page the source's text needs (as
  // velmora-convert chooses it) and answer nothing else in this run.
  bool WhichCodePage = false;
  // --argument name=value: retrieval arguments bound before the requests.
  std::vector<std::pair<std::string, std::string>> Arguments;
  // Never empty unless WhichCodePage: a run that asks nothing asks for the
  // summary.
  std::vector<CDescribeRequest> Requests;
};

struct CDescribeOptions {
  // --codepage, for the whole process: the ANSI code page the arguments and
  // answers are in, which the process must run under; 0 when not given
  // (whatever it runs under).
  unsigned CodePage = 0;
  // --framed: each answer comes after a header line that gives its place and
  // length (FrameDescribeAnswer), so that answers holding any text can be
  // told apart.
  bool Framed = false;
  std::vector<CDescribeRun> Runs;  // at least one
};

enum class EDescribeCommand {
  Run,      // options are complete
  Help,     // --help: print the usage
  Invalid,  // a usage error, said in `error`
};

// Parses argv[1..argc-1]. An --evaluate without its own --rows is
// evaluated at row 1. --codepage and --framed may stand in any run; a
// second --codepage must name the same code page.
EDescribeCommand ParseDescribeOptions(int argc, const char* const* argv, CDescribeOptions& options, std::string& error);

// The usage text, ending in a line end.
const char* DescribeUsage();

}  // namespace pbrt::describe

#endif  // VELMORA_PBRT_TOOLS_DESCRIBE_DESCRIBE_OPTIONS_H_
