// The command line of pbrt-describe: one DataWindow source file, the folders
// of its children, and requests that are answered in the order given.
#ifndef VELMORA_PBRT_TOOLS_DESCRIBE_DESCRIBE_OPTIONS_H_
#define VELMORA_PBRT_TOOLS_DESCRIBE_DESCRIBE_OPTIONS_H_

#include <string>
#include <utility>
#include <vector>

namespace pbrt::describe {

enum class EDescribeRequestKind { Describe, Evaluate, RowCount, Syntax, Data, Modify };

struct CDescribeRequest {
  EDescribeRequestKind Kind = EDescribeRequestKind::Describe;
  std::string Text;  // the property list, the expression or the modification
  // Evaluate only: the rows, or every row when AllRows.
  std::vector<long> Rows;
  bool AllRows = false;
};

struct CDescribeOptions {
  std::string File;
  std::string LibraryPath;  // ';'-separated folders; empty when not given
  // --codepage: the ANSI code page the arguments and answers are in, which
  // the process must run under; 0 when not given (whatever it runs under).
  unsigned CodePage = 0;
  // --which-codepage: print the code page the source's text needs (as
  // velmora-convert chooses it) and answer nothing else.
  bool WhichCodePage = false;
  // --argument name=value: retrieval arguments bound before the requests.
  std::vector<std::pair<std::string, std::string>> Arguments;
  std::vector<CDescribeRequest> Requests;
};

enum class EDescribeCommand {
  Run,      // options are complete
  Help,     // --help: print the usage
  Invalid,  // a usage error, said in `error`
};

// Parses argv[1..argc-1]. An --evaluate without its own --rows is
// evaluated at row 1.
EDescribeCommand ParseDescribeOptions(int argc, const char* const* argv, CDescribeOptions& options, std::string& error);

// The usage text, ending in a line end.
const char* DescribeUsage();

}  // namespace pbrt::describe

#endif  // VELMORA_PBRT_TOOLS_DESCRIBE_DESCRIBE_OPTIONS_H_
