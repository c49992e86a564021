// velmora-convert: plays the PowerScript program that converts DataWindows
// with velmora.dll. It loads the runtime modules and the library from its
// own folder, makes one DataStore per source (with the rows of its data
// block or of a tab-separated file), calls the setters for the options
// given, then Velmora (or Report2Excel for a composite), and says what came
// of it: "saved", "cancelled" or "failed" with the reason. Exit status: 0
// saved, 1 cancelled, 2 failed, 3 usage, or refused before the library is
// called, 4 failed because the process can make no windows (a run in
// another Wine session may not meet that). What the library would refuse
// without a reason is refused here with it (sheet names, a composite's
// reports), and a DataWindow source is never taken for the output. No
// message box waits for a person: each is printed and answered.
//
// A conversion runs under one ANSI code page (--codepage, or the one the
// sources' fonts or characters ask for). The process cannot change its own,
// so it only converts when it runs under that one: ./velmora convert starts
// it in a Wine prefix of a locale with that code page.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "composite_check.h"
#include "conversion_plan.h"
#include "convert_options.h"
#include "datastore_describe.h"
#include "host/pbrt_host.h"
#include "local_files.h"
#include "message_answerer.h"
#include "process_windows.h"
#include "run_outcome.h"
#include "source_datastores.h"
#include "unconverted_styles.h"
#include "velmora_library.h"
#include "writer_errors.h"

namespace {

using pbrt::host::CPbrtRuntime;
using pbrt::host::CPbrtSession;

// Reads the command line. Ends the run with the usage text for --help, or
// with why and the usage text for a command line that is wrong; none when
// there is a conversion to run.
std::optional<int> ReadCommandLine(const std::vector<std::string>& arguments, CConvertOptions& options) {
  std::string error;
  if (!ParseConvertOptions(arguments, options, error)) {
    std::fprintf(stderr, "velmora-convert: %s\n%s", error.c_str(), ConvertUsage());
    return kExitUsage;
  }
  if (options.Help) {
    std::fputs(ConvertUsage(), stdout);
    return kExitSaved;
  }
  return std::nullopt;
}

// The runtime modules from `folder`, with the folders where child
// DataWindows are found.
bool LoadRuntime(CPbrtRuntime& runtime, const std::string& folder, const std::string& libraryPath, std::string& error) {
  if (!runtime.Load(folder)) {
    error = "the PowerBuilder runtime modules are not beside the program in " + folder;
    return false;
  }
  if (!libraryPath.empty()) runtime.SetLibraryPath(libraryPath);
  return true;
}

// Sources of a style the library leaves out get no sheet: each is told,
// and a run in which no source would get one is refused.
std::optional<int> TellUnconvertedSources(const CConvertOptions& options, const CDataStoreDescriber& describer,
                                          CPbrtSession& session, const CSourceDataStores& dataStores) {
  if (options.Composite) return std::nullopt;
  std::vector<std::string> left;
  for (std::size_t i = 0; i < options.Sources.size(); ++i) {
    const HWND handle = session.Handle(dataStores.DataStores[i]);
    const std::string style = UnconvertedStyleName(describer.Describe(handle, "DataWindow.Processing"));
    if (!style.empty())
      left.push_back(options.Sources[i].Path + " is " + style + ", which the library does not lay out");
  }
  if (!left.empty() && left.size() == options.Sources.size()) {
    std::string refusal;
    for (const std::string& one : left) refusal += (refusal.empty() ? "" : "; ") + one;
    return Refuse(refusal + ": there is no sheet to write");
  }
  for (const std::string& one : left)
    std::fprintf(stderr, "velmora-convert: warning: %s: it gets no sheet\n", one.c_str());
  return std::nullopt;
}

// A composite the library would fail on, or convert in part, without a
// reason is refused with one.
std::optional<int> RefuseComposite(const CConvertOptions& options, const CDataStoreDescriber& describer,
                                   CPbrtSession& session, const CSourceDataStores& dataStores) {
  if (!options.Composite) return std::nullopt;
  std::vector<std::string> leftOut;
  const std::string refusal = CompositeRefusal(describer, session, session.Handle(dataStores.DataStores.front()),
                                               options.Sources.front().Path, options.LibraryPath, leftOut);
  if (!refusal.empty()) return Refuse(refusal);
  for (const std::string& report : leftOut) {
    std::fprintf(stderr,
                 "velmora-convert: warning: %s: it gets no sheet (a composite's sheets are its free-form and grid "
                 "reports without reports of their own)\n",
                 report.c_str());
  }
  return std::nullopt;
}

// The conversion itself, every message box answered, and what came of it.
int Convert(CVelmoraLibrary& library, CPbrtSession& session, const CConvertOptions& options,
            const CSourceDataStores& dataStores) {
  // The library asks before it overwrites a file that opens for reading.
  const bool overwriteAsked = !options.IgnoreExists && IsExistingFile(options.Output);
  const CMessageAnswerer answerer(options.AnswerQuestionsYes);
  pbrt::host::CPbrtCallResult result;
  std::string why;
  CWriterErrorCapture writerErrors;
  const bool called = CallConverter(library, session, options, dataStores, result, why);
  const std::vector<std::string> writerMessages = writerErrors.Finish();
  if (!called) return ReportFailure(options.Output, why);
  return ReportConversionResult(options.Output, result, answerer.Answered(), overwriteAsked, writerMessages);
}

}  // namespace

int main(int argc, char** argv) {
  CConvertOptions options;
  if (const auto end = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc), options)) return *end;
  CConversionPlan plan(options);
  if (const auto end = CheckBeforeTheLibrary(plan)) return *end;
  AnnounceCodePage(plan);
  if (!CanMakeWindows()) return ReportNoWindows(options.Output);

  // Every failure from here on ends with the one result line that says why.
  const auto fail = [&](const std::string& reason) { return ReportFailure(options.Output, reason); };
  const std::string folder = CPbrtRuntime::ProgramFolder();
  std::string why;
  CPbrtRuntime runtime;
  if (!LoadRuntime(runtime, folder, options.LibraryPath, why)) return fail(why);
  CPbrtSession session(runtime);
  if (session.Context() == nullptr) return fail("the runtime could not make a context");
  const CDataStoreDescriber describer(runtime);
  CSourceDataStores dataStores;
  if (!MakeDataStores(options.Sources, describer, session, dataStores, why)) return fail(why);
  if (const auto end = TellUnconvertedSources(options, describer, session, dataStores)) return *end;
  if (const auto end = RefuseComposite(options, describer, session, dataStores)) return *end;
  CVelmoraLibrary library(session);
  if (!library.Load(folder, why) || !CallSetters(library, session, options, why)) return fail(why);
  return Convert(library, session, options, dataStores);
}
