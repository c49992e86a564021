/*
 * Parses the pbrt-describe command line into one or more runs plus the process-wide code page and
 * framing flag. Arguments are read left to right: --then opens a new run, and files, request
 * options, --lib and --argument go to the newest one. After the loop every run must have a file. A
 * run with no request gets a summary, unless it only asks for its code page. An --evaluate without
 * --rows gets row 1.
 */
#include "tools/describe/describe_options.h"

#include <cstring>

#include "platform/ansi_code_pages.h"

namespace pbrt::describe {
namespace {

// Digits only, at most what a row number can be.
bool ParseRow(const std::string& text, long& row) {
  // Empty text, such as the piece between two commas, fails. Ten digits is the longest text that
  // can reach the limit below, and the cap keeps the long long accumulator from overflowing.
  if (text.empty() || text.size() > 10) return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // Ten-digit texts such as 9999999999 pass the length check and are turned away here.
  if (value > 2147483647LL) return false;
  row = static_cast<long>(value);
  return true;
}

// "all" or "1,3,5".
bool ParseRows(const std::string& text, CDescribeRequest& request) {
  // Only these three spellings mean every row; a form like "aLL" is then read as a row number and
  // fails.
  if (text == "all" || text == "ALL" || text == "All") {
    request.AllRows = true;
    return true;
  }
  // Each comma-separated piece goes through ParseRow: "1,3,5" pushes 1, 3 and 5, while "1,3,"
  // fails on its empty last piece.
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

// Ties a request option's name to its kind and says whether it takes the next argument as its
// text.
struct COptionName {
  const char* Name;
  EDescribeRequestKind Kind;
  bool TakesText;
};

const COptionName kRequestOptions[] = {
    {"--describe", EDescribeRequestKind::Describe, true},  {"--evaluate", EDescribeRequestKind::Evaluate, true},
    {"--rowcount", EDescribeRequestKind::RowCount, false}, {"--syntax", EDescribeRequestKind::Syntax, false},
    {"--data", EDescribeRequestKind::Data, false},         {"--modify", EDescribeRequestKind::Modify, true},
    {"--summary", EDescribeRequestKind::Summary, false},
};

}  // namespace

EDescribeCommand ParseDescribeOptions(int argc, const char* const* argv, CDescribeOptions& options,
                                      std::string& error) {
  options = CDescribeOptions();
  options.Runs.emplace_back();
  // Where the last --evaluate of the run is, so that a --rows right after it belongs to it.
  long pendingEvaluate = -1;
  for (int i = 1; i < argc; ++i) {
    CDescribeRun& run = options.Runs.back();
    // A null entry reads as the empty text.
    const std::string arg = argv[i] ? argv[i] : "";
    // True when a next entry exists and is not null; every option that takes a value checks this
    // before reading argv[i + 1].
    const bool hasValue = i + 1 < argc && argv[i + 1] != nullptr;
    // Returns at once, so nothing after it is looked at.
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
        // Taken as it stands, even when it starts with '-': "--describe --rowcount" describes a
        // property named --rowcount.
        request.Text = argv[++i];
      }
      run.Requests.push_back(request);
      // Remembers the index of an --evaluate so that a --rows right after it can fill its rows.
      // Any other request clears it, so "--evaluate x --rowcount --rows 2" is rejected.
      pendingEvaluate =
          request.Kind == EDescribeRequestKind::Evaluate ? static_cast<long>(run.Requests.size()) - 1 : -1;
      continue;
    }
    if (arg == "--rows") {
      if (pendingEvaluate < 0) {
        error = "--rows must follow an --evaluate";
        return EDescribeCommand::Invalid;
      }
      // ParseRows may already have pushed some rows before it fails, but the whole command is then
      // invalid.
      if (!hasValue || !ParseRows(argv[i + 1], run.Requests[pendingEvaluate])) {
        error = "--rows takes \"all\" or row numbers separated by commas";
        return EDescribeCommand::Invalid;
      }
      ++i;
      // Cleared so that a second --rows in a row is rejected.
      pendingEvaluate = -1;
      continue;
    }
    // Any other argument, a file name included, closes the window in which --rows may attach.
    pendingEvaluate = -1;
    if (arg == "--then") {
      // Only the run being closed is checked here; a last run with no file is caught after the
      // loop.
      if (run.File.empty()) {
        error = "no source file before --then";
        return EDescribeCommand::Invalid;
      }
      // The new run starts empty; the code page and framing sit on `options`, so they hold for
      // every run.
      options.Runs.emplace_back();
      continue;
    }
    if (arg == "--framed") {
      options.Framed = true;
      continue;
    }
    if (arg == "--lib") {
      if (!hasValue) {
        error = "--lib needs a value";
        return EDescribeCommand::Invalid;
      }
      run.LibraryPath = argv[++i];
      continue;
    }
    if (arg == "--codepage") {
      unsigned codePage = 0;
      if (!hasValue || !platform::ParseAnsiCodePage(argv[i + 1], codePage)) {
        error = "--codepage takes " + std::string(platform::AnsiCodePageChoices());
        return EDescribeCommand::Invalid;
      }
      // The process runs under one code page, whichever run names it.
      if (options.CodePage != 0 && options.CodePage != codePage) {
        // Naming the same page again, in the same run or another, is accepted.
        error = "one code page only (--codepage " + std::to_string(options.CodePage) + " and " +
                std::to_string(codePage) + ")";
        return EDescribeCommand::Invalid;
      }
      options.CodePage = codePage;
      ++i;
      continue;
    }
    if (arg == "--which-codepage") {
      run.WhichCodePage = true;
      continue;
    }
    if (arg == "--argument") {
      // A missing value becomes the empty text, which then fails the '=' check with the same
      // message.
      const std::string binding = hasValue ? argv[++i] : "";
      const size_t equals = binding.find('=');
      // The name must not be empty. Only the first '=' splits, so "id=a=b" binds id to "a=b", and
      // "id=" binds an empty value.
      if (equals == std::string::npos || equals == 0) {
        error = "--argument takes <name>=<value>";
        return EDescribeCommand::Invalid;
      }
      run.Arguments.emplace_back(binding.substr(0, equals), binding.substr(equals + 1));
      continue;
    }
    // A lone "-" is not an option and falls through as a file name.
    if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return EDescribeCommand::Invalid;
    }
    if (!run.File.empty()) {
      error = "one source file only (" + run.File + " and " + arg + ")";
      return EDescribeCommand::Invalid;
    }
    run.File = arg;
  }
  for (auto& run : options.Runs) {
    if (run.File.empty()) {
      error = options.Runs.size() == 1 ? "no source file" : "no source file after --then";
      return EDescribeCommand::Invalid;
    }
    // A --which-codepage run given no requests gets no default summary.
    if (run.Requests.empty() && !run.WhichCodePage) {
      run.Requests.emplace_back();
      run.Requests.back().Kind = EDescribeRequestKind::Summary;
    }
    for (auto& request : run.Requests) {
      // Rows given through --rows or "all" are kept; only a bare --evaluate defaults to row 1.
      if (request.Kind == EDescribeRequestKind::Evaluate && !request.AllRows && request.Rows.empty()) {
        request.Rows.push_back(1);
      }
    }
  }
  return EDescribeCommand::Run;
}

const char* DescribeUsage() {
  return "usage: pbrt-describe <file.srd> [--lib <folders>] [request ...] [--then <file.srd> ...]\n"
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
         "  --summary               processing, units, bands, rows and objects\n"
         "With no request it prints the summary.\n"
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
         "  --then <file.srd> ...   another run in the same process: a source loaded afresh\n"
         "                          with a command line of its own (--lib, --argument,\n"
         "                          requests); nothing of the run before carries over but\n"
         "                          --codepage and --framed, which hold for every run\n"
         "  --framed                a line \"[answer <run>.<n>: <bytes> bytes]\" before each\n"
         "                          answer, the answer's bytes after it, to split on\n"
         "\n"
         "Exit status: 0 answered, 1 the file cannot be read or does not compile (the runs\n"
         "before it answered, none after), 2 usage (a --codepage other than the one the\n"
         "program runs under included).\n";
}

}  // namespace pbrt::describe
