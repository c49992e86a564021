#include "tools/describe/describe_options.h"

#include <cstring>

#include "platform/ansi_code_pages.h"

namespace pbrt::describe {
namespace {

// Digits only, at most what a row number can be.
bool ParseRow(const std::string& text, long& row) {
  if (text.empty() || text.size() > 10) return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > 2147483647LL) return false;
  row = static_cast<long>(value);
  return true;
}

// "all" or "1,3,5".
bool ParseRows(const std::string& text, CDescribeRequest& request) {
  if (text == "all" || text == "ALL" || text == "All") {
    request.AllRows = true;
    return true;
  }
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    long row = 0;
    if (!ParseRow(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), row)) {
      return false;
    }
    request.Rows.push_back(row);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

struct COptionName {
  const char* Name;
  EDescribeRequestKind Kind;
  bool TakesText;
};

const COptionName kRequestOptions[] = {
    {"--describe", EDescribeRequestKind::Describe, true},  {"--evaluate", EDescribeRequestKind::Evaluate, true},
    {"--rowcount", EDescribeRequestKind::RowCount, false}, {"--syntax", EDescribeRequestKind::Syntax, false},
    {"--data", EDescribeRequestKind::Data, false},         {"--modify", EDescribeRequestKind::Modify, true},
};

}  // namespace

EDescribeCommand ParseDescribeOptions(int argc, const char* const* argv, CDescribeOptions& options,
                                      std::string& error) {
  options = CDescribeOptions();
  // Where the last --evaluate is, so that a --rows right after it belongs to it.
  long pendingEvaluate = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    const bool hasValue = i + 1 < argc && argv[i + 1] != nullptr;
    if (arg == "--help" || arg == "-h" || arg == "/?") return EDescribeCommand::Help;

    const COptionName* requestOption = nullptr;
    for (const auto& option : kRequestOptions) {
      if (arg == option.Name) requestOption = &option;
    }
    if (requestOption != nullptr) {
      CDescribeRequest request;
      request.Kind = requestOption->Kind;
      if (requestOption->TakesText) {
        if (!hasValue) {
          error = arg + " needs a value";
          return EDescribeCommand::Invalid;
        }
        request.Text = argv[++i];
      }
      options.Requests.push_back(request);
      pendingEvaluate =
          request.Kind == EDescribeRequestKind::Evaluate ? static_cast<long>(options.Requests.size()) - 1 : -1;
      continue;
    }
    if (arg == "--rows") {
      if (pendingEvaluate < 0) {
        error = "--rows must follow an --evaluate";
        return EDescribeCommand::Invalid;
      }
      if (!hasValue || !ParseRows(argv[i + 1], options.Requests[pendingEvaluate])) {
        error = "--rows takes \"all\" or row numbers separated by commas";
        return EDescribeCommand::Invalid;
      }
      ++i;
      pendingEvaluate = -1;
      continue;
    }
    pendingEvaluate = -1;
    if (arg == "--lib") {
      if (!hasValue) {
        error = "--lib needs a value";
        return EDescribeCommand::Invalid;
      }
      options.LibraryPath = argv[++i];
      continue;
    }
    if (arg == "--codepage") {
      if (!hasValue || !platform::ParseAnsiCodePage(argv[i + 1], options.CodePage)) {
        error = "--codepage takes " + std::string(platform::AnsiCodePageChoices());
        return EDescribeCommand::Invalid;
      }
      ++i;
      continue;
    }
    if (arg == "--which-codepage") {
      options.WhichCodePage = true;
      continue;
    }
    if (arg == "--argument") {
      const std::string binding = hasValue ? argv[++i] : "";
      const size_t equals = binding.find('=');
      if (equals == std::string::npos || equals == 0) {
        error = "--argument takes <name>=<value>";
        return EDescribeCommand::Invalid;
      }
      options.Arguments.emplace_back(binding.substr(0, equals), binding.substr(equals + 1));
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return EDescribeCommand::Invalid;
    }
    if (!options.File.empty()) {
      error = "one source file only (" + options.File + " and " + arg + ")";
      return EDescribeCommand::Invalid;
    }
    options.File = arg;
  }
  if (options.File.empty()) {
    error = "no source file";
    return EDescribeCommand::Invalid;
  }
  for (auto& request : options.Requests) {
    if (request.Kind == EDescribeRequestKind::Evaluate && !request.AllRows && request.Rows.empty()) {
      request.Rows.push_back(1);
    }
  }
  return EDescribeCommand::Run;
}

const char* DescribeUsage() {
  return "usage: pbrt-describe <file.srd> [--lib <folders>] [request ...]\n"
         "\n"
         "Loads a DataWindow source (UTF-8, UTF-16LE or ANSI) into the stand-in engine and\n"
         "prints the answers to the requests, in the order given:\n"
         "  --describe <property>   Describe(property), printed as <property> = <answer>\n"
         "  --evaluate <expr>       Evaluate the expression through Describe at row 1, or at\n"
         "    [--rows <list|all>]   the rows given (1,3,5) or at every row\n"
         "  --rowcount              the number of rows\n"
         "  --syntax                the regenerated DataWindow.Syntax\n"
         "  --data                  the rows as tab-separated text\n"
         "  --modify <text>         applies a Modify and prints its answer (empty when accepted)\n"
         "With no request it prints a summary: processing, units, bands, rows and objects.\n"
         "  --argument <name>=<value>  binds a retrieval argument, read as its declared type,\n"
         "                          before the requests\n"
         "  --lib <folders>         ';'-separated folders holding <name>.srd for report and\n"
         "                          drop-down children\n"
         "  --codepage <n>          the ANSI code page of the source's text, the arguments and\n"
         "                          the answers (874, 932, 936, 949, 950 or 1250 to 1258); the\n"
         "                          program must run under it (a Wine prefix of its locale)\n"
         "  --which-codepage        prints the ANSI code page the source's text needs (that of\n"
         "                          its fonts' script, else one that holds its characters, else\n"
         "                          1252) and answers nothing else\n"
         "\n"
         "Exit status: 0 answered, 1 the file cannot be read or does not compile, 2 usage (a\n"
         "--codepage other than the one the program runs under included).\n";
}

}  // namespace pbrt::describe
