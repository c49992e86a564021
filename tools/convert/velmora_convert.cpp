// velmora-convert: plays the PowerScript program that converts DataWindows
// with velmora.dll. It loads the runtime modules and the library from its
// own folder, makes one DataStore per source (with the rows of its data
// block or of a tab-separated file), calls the setters for the options
// given, then Velmora (or Report2Excel for a composite), and says what came
// of it: "saved", "cancelled" or "failed" with the reason. Exit status: 0
// saved, 1 cancelled, 2 failed, 3 usage, or refused before the library is
// called, 4 failed because the process can make no windows (a run in
// another Wine session may not meet that). What the library would refuse
// or leave out without a reason is refused here with it (sheet names, a
// composite's reports, nested reports whose DataWindows cannot be had), and
// a DataWindow source is never taken for the output. No message box waits
// for a person: each is printed and answered.
//
// A conversion runs under one ANSI code page (--codepage, or the one the
// sources' fonts or characters ask for). The process cannot change its own,
// so it only converts when it runs under that one: ./velmora convert starts
// it in a Wine prefix of a locale with that code page.
//
// Names and text: the command line is read as Unicode and files are opened
// by their Unicode names, so a name in any script works under any code
// page; the library and the runtime are given text of the process's code
// page (names it lacks a character of go through names it holds: see
// output_target.h); every line the program prints is UTF-8.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "abi/velmora_exports.h"
#include "composite_check.h"
#include "conversion_plan.h"
#include "convert_options.h"
#include "datastore_describe.h"
#include "host/pbrt_host.h"
#include "local_files.h"
#include "message_answerer.h"
#include "message_text.h"
#include "nested_report_check.h"
#include "open_offer.h"
#include "platform/exit_status_note.h"
#include "platform/unicode_text.h"
#include "process_windows.h"
#include "run_outcome.h"
#include "source_datastores.h"
#include "unconverted_styles.h"
#include "velmora_library.h"
#include "writer_errors.h"

namespace {

using pbrt::host::CPbrtRuntime;
using pbrt::host::CPbrtSession;

// The arguments after the program's name, from the wide command line, in
// UTF-8: main's are in the process's code page, which may lack a character
// of a name.
std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(platform::Utf8OfWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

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
    error =
        "the PowerBuilder runtime modules are not beside the program in " + platform::Utf8OfCodePage(folder, CP_ACP);
    return false;
  }
  if (!libraryPath.empty()) runtime.SetLibraryPath(libraryPath);
  return true;
}

// Sources of a style the library leaves out get no sheet: each is told,
// and a run in which no source would get one is refused.
std::optional<int> TellUnconvertedSources(const CConversionPlan& plan, const CDataStoreDescriber& describer,
                                          CPbrtSession& session, const std::vector<PbObjectInstance>& dataStores) {
  const CConvertOptions& options = plan.Options;
  if (plan.Composite) return std::nullopt;
  std::vector<std::string> left;
  for (std::size_t i = 0; i < options.Sources.size(); ++i) {
    const HWND handle = session.Handle(dataStores[i]);
    const std::string style = UnconvertedStyleName(describer.Describe(handle, "DataWindow.Processing"));
    if (!style.empty())
      left.push_back(options.Sources[i].Path + " is " + style + ", which the library does not lay out");
  }
  if (!left.empty() && left.size() == options.Sources.size()) {
    return Refuse(Joined(left, "; ") + ": there is no sheet to write");
  }
  for (const std::string& one : left)
    std::fprintf(stderr, "velmora-convert: warning: %s: it gets no sheet\n", one.c_str());
  return std::nullopt;
}

// A nested report the library would write empty, without a word, where its
// DataWindow cannot be had: each source laid out on a sheet is refused for
// it (a composite's own reports are the composite check's).
std::optional<int> RefuseUnreachableReports(const CConversionPlan& plan, const CDataStoreDescriber& describer,
                                            CPbrtSession& session, const std::vector<PbObjectInstance>& dataStores) {
  if (plan.Composite) return std::nullopt;
  std::vector<std::string> refusals;
  for (std::size_t i = 0; i < plan.Options.Sources.size(); ++i) {
    const HWND handle = session.Handle(dataStores[i]);
    // A source the library does not lay out shows none of its reports.
    if (!UnconvertedStyleName(describer.Describe(handle, "DataWindow.Processing")).empty()) continue;
    const std::string refusal =
        NestedReportRefusal(describer, session, handle, plan.Options.Sources[i].Path, plan.LibraryFolders);
    if (!refusal.empty()) refusals.push_back(refusal);
  }
  if (refusals.empty()) return std::nullopt;
  // A line for each source.
  for (std::size_t i = 0; i + 1 < refusals.size(); ++i) Refuse(refusals[i]);
  return Refuse(refusals.back());
}

// A composite the library would fail on, or convert in part, without a
// reason is refused with one.
std::optional<int> RefuseComposite(const CConversionPlan& plan, const CDataStoreDescriber& describer,
                                   CPbrtSession& session, const std::vector<PbObjectInstance>& dataStores) {
  if (!plan.Composite) return std::nullopt;
  std::vector<std::string> leftOut;
  const std::string refusal = CompositeRefusal(describer, session, session.Handle(dataStores.front()),
                                               plan.Options.Sources.front().Path, plan.LibraryFolders, leftOut);
  if (!refusal.empty()) return Refuse(refusal);
  for (const std::string& report : leftOut) {
    std::fprintf(stderr,
                 "velmora-convert: warning: %s: it gets no sheet (a composite's sheets are its free-form and grid "
                 "reports without reports of their own)\n",
                 report.c_str());
  }
  return std::nullopt;
}

// The conversion itself, every message box answered, and what came of it;
// a workbook the library writes under a staging name is moved to the
// output's own once saved (see output_target.h).
int Convert(CVelmoraLibrary& library, CPbrtSession& session, const CConversionPlan& plan,
            const std::vector<PbObjectInstance>& dataStores) {
  COutputTarget output = plan.Output;
  // The library asks before it overwrites a file that opens for reading.
  const bool overwriteAsked = !plan.Options.IgnoreExists && IsExistingFile(output.Path);
  std::string why;
  if (!StageExistingWorkbook(output, why)) return ReportFailure(output.Path, why);
  const CMessageAnswerer answerer(plan.Options.AnswerQuestionsYes);
  pbrt::host::CPbrtCallResult result;
  CWriterErrorCapture writerErrors;
  const bool called = CallConverter(library, session, plan.Composite, dataStores, plan.SheetNames.Names,
                                    output.LibraryName, result, why);
  std::vector<std::string> writerMessages = writerErrors.Finish();
  // The writer names files as the library has them: text of the code page.
  for (std::string& message : writerMessages) message = platform::Utf8OfCodePage(message, CP_ACP);
  const bool saved = called && result.ValueSet && result.Integer() == velmoraexports::kSaved;
  std::string unplaced;
  if (!FinishStagedWorkbook(output, saved, unplaced)) return ReportFailure(output.Path, unplaced);
  if (!called) return ReportFailure(output.Path, why);
  // Where the library would have offered the staging file, the workbook is
  // offered at its own name, as the library offers one before it returns.
  if (saved && ConverterOffersToOpen(plan.Options, output) && !OfferToOpen(output.Path, plan.Options.Language, why)) {
    std::fprintf(stderr, "velmora-convert: warning: %s was not opened: %s\n", output.Path.c_str(), why.c_str());
  }
  return ReportConversionResult(output.Path, result, answerer.Answered(), overwriteAsked, writerMessages);
}

int RunConverter() {
  CConvertOptions options;
  if (const auto end = ReadCommandLine(CommandLineArguments(), options)) return *end;
  CConversionPlan plan(options);
  if (const auto end = CheckBeforeTheLibrary(plan)) return *end;
  AnnounceCodePage(plan);
  if (!CanMakeWindows()) return ReportNoWindows(plan.Output.Path);

  // Every failure from here on ends with the one result line that says why.
  const auto fail = [&](const std::string& reason) { return ReportFailure(plan.Output.Path, reason); };
  const std::string folder = CPbrtRuntime::ProgramFolder();
  std::string why, libraryPath;
  for (const std::string& libraryFolder : plan.LibraryFolders.Ansi)
    libraryPath += (libraryPath.empty() ? "" : ";") + libraryFolder;
  CPbrtRuntime runtime;
  if (!LoadRuntime(runtime, folder, libraryPath, why)) return fail(why);
  CPbrtSession session(runtime);
  if (session.Context() == nullptr) return fail("the runtime could not make a context");
  const CDataStoreDescriber describer(runtime);
  std::vector<PbObjectInstance> dataStores;
  if (!MakeDataStores(options.Sources, describer, session, dataStores, why)) return fail(why);
  if (const auto end = TellUnconvertedSources(plan, describer, session, dataStores)) return *end;
  if (const auto end = RefuseComposite(plan, describer, session, dataStores)) return *end;
  if (const auto end = RefuseUnreachableReports(plan, describer, session, dataStores)) return *end;
  CVelmoraLibrary library(session);
  // The library offers to open the file it writes; a staging file is the
  // converter's to offer, once it is at the output's name.
  CConvertOptions setters = options;
  setters.OpenExcelFile = options.OpenExcelFile && !ConverterOffersToOpen(options, plan.Output);
  if (!library.Load(folder, why) || !CallSetters(library, session, setters, why)) return fail(why);
  return Convert(library, session, plan, dataStores);
}

}  // namespace

int main() { return platform::NoteExitStatus(RunConverter()); }
