// pbrt-describe: loads DataWindow sources into the stand-in engine and
// prints the engine's answers (see DescribeUsage), run after run in one
// process: under Wine a start costs far more than the answers.
#include <fcntl.h>
#include <io.h>

#include <cstddef>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "codepage/source_code_page.h"
#include "dwengine/dw_host.h"
#include "dwsyntax/dw_source_file.h"
#include "platform/ansi_code_pages.h"
#include "platform/exit_status_note.h"
#include "tools/describe/describe_options.h"
#include "tools/describe/describe_printer.h"

namespace {

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

int Fail(const std::string& message) {
  std::fprintf(stderr, "pbrt-describe: %s\n", message.c_str());
  return 1;
}

bool ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  bytes = content.str();
  return !file.bad();
}

// Answers one run: its source loaded afresh, with its own library path and
// arguments. `runIndex` counts runs from 1, for the frames.
int Answer(const pbrt::describe::CDescribeRun& run, size_t runIndex, bool framed) {
  size_t answers = 0;
  auto print = [&](const std::string& answer) {
    Print(framed ? pbrt::describe::FrameDescribeAnswer(runIndex, ++answers, answer) : answer);
  };
  if (run.WhichCodePage) {
    std::string bytes;
    if (!ReadBytes(run.File, bytes)) return Fail(run.File + ": cannot open the file");
    print(std::to_string(SourceCodePage(bytes)) + "\r\n");
    return 0;
  }
  pbrt::dwengine::SetDwHostLibraryPath(run.LibraryPath);
  std::string text, error;
  if (!pbrt::dwsyntax::LoadDwSourceFile(run.File, text, error)) {
    return Fail(run.File + ": " + error);
  }
  HWND store = pbrt::dwengine::CreateDwDataStore(text, &error);
  if (store == nullptr) return Fail(run.File + " does not compile: " + error);
  for (const auto& argument : run.Arguments) {
    if (!pbrt::dwengine::SetDwRetrievalArgument(store, argument.first, argument.second)) {
      pbrt::dwengine::DestroyDwDataStore(store);
      return Fail("no retrieval argument " + argument.first + " that takes \"" + argument.second + "\"");
    }
  }
  for (const auto& request : run.Requests) print(pbrt::describe::PrintDescribeRequest(store, run.File, request));
  pbrt::dwengine::DestroyDwDataStore(store);
  return 0;
}

int Run(const pbrt::describe::CDescribeOptions& options) {
  for (size_t i = 0; i < options.Runs.size(); ++i) {
    const int status = Answer(options.Runs[i], i + 1, options.Framed);
    // What was answered goes out before the reason the rest is not.
    std::fflush(stdout);
    if (status != 0) return status;
  }
  return 0;
}

int Describe(int argc, char** argv) {
  // Answers go out byte for byte: their CR LF must not become CR CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  try {
    pbrt::describe::CDescribeOptions options;
    std::string error;
    switch (pbrt::describe::ParseDescribeOptions(argc, argv, options, error)) {
      case pbrt::describe::EDescribeCommand::Help:
        std::fputs(pbrt::describe::DescribeUsage(), stderr);
        return 2;
      case pbrt::describe::EDescribeCommand::Invalid:
        std::fprintf(stderr, "pbrt-describe: %s\n%s", error.c_str(), pbrt::describe::DescribeUsage());
        return 2;
      case pbrt::describe::EDescribeCommand::Run:
        break;
    }
    // The arguments arrived, and the answers leave, in the process's code page.
    if (options.CodePage != 0) {
      const std::string mismatch = platform::ProcessCodePageMismatch(options.CodePage);
      if (!mismatch.empty()) {
        std::fprintf(stderr, "pbrt-describe: --codepage %u: %s\n", options.CodePage, mismatch.c_str());
        return 2;
      }
    }
    return Run(options);
  } catch (const std::exception& e) {
    return Fail(std::string("stopped: ") + e.what());
  }
}

}  // namespace

int main(int argc, char** argv) { return platform::NoteExitStatus(Describe(argc, argv)); }
