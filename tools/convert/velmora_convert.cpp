// velmora-convert: plays the PowerScript program that converts DataWindows
// with velmora.dll. It loads the runtime modules and the library from its
// own folder, makes one DataStore per source (with the rows of its data
// block or of a tab-separated file), calls the setters for the options
// given, then Velmora (or Report2Excel for a composite), and says what came
// of it: "saved", "cancelled" or "failed" with the reason. Exit status: 0
// saved, 1 cancelled, 2 failed, 3 usage, or refused before the library is
// called: what it would refuse without a reason is said here instead
// (sheet names, a composite's reports), and a DataWindow source is never
// taken for the output. No message box waits for a person: each is printed
// and answered.
//
// A conversion runs under one ANSI code page (--codepage, or the one the
// sources' fonts or characters ask for). The process cannot change its own,
// so it only converts when it runs under that one: ./velmora convert starts
// it in a Wine prefix of a locale with that code page.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "abi/velmora_exports.h"
#include "composite_check.h"
#include "convert_options.h"
#include "data_import.h"
#include "datastore_describe.h"
#include "host/pbrt_host.h"
#include "message_answerer.h"
#include "platform/ansi_code_pages.h"
#include "sheet_name_check.h"
#include "source_code_page.h"
#include "source_sniffing.h"

namespace {

enum ExitStatus { kSaved = 0, kCancelled = 1, kFailed = 2, kUsage = 3 };

// Enough of a file to tell a DataWindow source by its start.
constexpr std::streamsize kSniffBytes = 64 * 1024;

int Refuse(const std::string& message) {
  std::fprintf(stderr, "velmora-convert: %s\n", message.c_str());
  return kUsage;
}

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string text(path, length);
  const size_t slash = text.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

bool ReadFile(const std::string& path, std::string& bytes, std::streamsize limit = -1) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  if (limit < 0) {
    std::ostringstream text;
    text << file.rdbuf();
    bytes = text.str();
  } else {
    bytes.assign(static_cast<size_t>(limit), '\0');
    file.read(&bytes[0], limit);
    bytes.resize(static_cast<size_t>(file.gcount()));
  }
  return true;
}

bool IsExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Why the library's conversion failed: No to its question whether to
// overwrite the output, else the text of the last message it showed.
std::string FailureReason(const std::vector<CAnsweredBox>& boxes, bool overwriteAsked) {
  if (!boxes.empty() && boxes.back().Question && !boxes.back().AnsweredYes && overwriteAsked) {
    return "it exists already, and the question whether to overwrite it was answered No "
           "(--ignore-exists overwrites it)";
  }
  for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
    if (!box->Question) return box->Text;
  }
  return "the library gave no reason";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  CConvertOptions options;
  std::string error;
  if (!ParseConvertOptions(arguments, options, error)) {
    std::fprintf(stderr, "velmora-convert: %s\n%s", error.c_str(), ConvertUsage());
    return kUsage;
  }
  if (options.Help) {
    std::fputs(ConvertUsage(), stdout);
    return kSaved;
  }

  // A source named where the output belongs would be lost.
  std::string existing;
  if (IsExistingFile(options.Output) && ReadFile(options.Output, existing, kSniffBytes) &&
      ReadsAsDataWindowSource(existing)) {
    return Refuse(options.Output +
                  " is a DataWindow source, which the workbook would be written over; "
                  "name another output");
  }

  // A source that cannot be read asks for nothing here; loading it says why.
  std::vector<CSourceNeed> needs;
  for (const CConvertSource& source : options.Sources) {
    std::string bytes;
    if (ReadFile(source.Path, bytes)) needs.push_back(ReadSourceNeed(source.Path, bytes));
  }
  unsigned codePage = 0;
  if (!ChooseConversionCodePage(options.CodePage, needs, codePage, error)) return Refuse(error);
  if (options.WhichCodePage) {
    std::printf("%u\n", codePage);
    return kSaved;
  }
  const std::string mismatch = platform::ProcessCodePageMismatch(codePage);
  if (!mismatch.empty()) {
    const std::string asked = options.CodePage != 0 ? "--codepage " + std::to_string(codePage)
                                                    : "the sources ask for ANSI code page " + std::to_string(codePage) +
                                                          " (--codepage names another)";
    return Refuse(asked + ", but " + mismatch + ", as ./velmora convert does");
  }
  // Sheet names are bytes of the conversion's code page: checked under it.
  if (!options.Composite) {
    const std::string refusal = SheetNamesRefusal(options.Sources);
    if (!refusal.empty()) return Refuse(refusal);
  }
  std::printf("converting under ANSI code page %u\n", codePage);
  std::fflush(stdout);
  // Told by the run that converts, not by the code-page question before it.
  for (const std::string& warning : LostCharacterWarnings(needs, codePage)) {
    std::fprintf(stderr, "velmora-convert: warning: %s\n", warning.c_str());
  }

  // Every failure from here on ends with the one result line that says why.
  auto fail = [&](const std::string& why) {
    std::printf("failed: %s was not written: %s\n", options.Output.c_str(), why.c_str());
    return kFailed;
  };
  const std::string folder = ProgramFolder();
  pbrt::host::CPbrtRuntime runtime;
  if (!runtime.Load(folder)) return fail("the PowerBuilder runtime modules are not beside the program in " + folder);
  if (!options.LibraryPath.empty()) runtime.SetLibraryPath(options.LibraryPath);
  pbrt::host::CPbrtSession session(runtime);
  if (session.Context() == nullptr) return fail("the runtime could not make a context");
  const CDataStoreDescriber describer(runtime);

  std::vector<PbObjectInstance> dataWindows;
  std::vector<std::string> sheetNames;
  for (const CConvertSource& source : options.Sources) {
    std::string why;
    PbObjectInstance dw = session.CreateDataStoreFromFile(source.Path, &why);
    if (dw == nullptr) return fail(source.Path + ": " + why);
    if (!source.DataPath.empty() && !ImportRows(describer, session.Handle(dw), source.DataPath, why)) return fail(why);
    dataWindows.push_back(dw);
    sheetNames.push_back(source.SheetName);
  }
  if (options.Composite) {
    const std::string refusal = CompositeRefusal(describer, session, session.Handle(dataWindows.front()),
                                                 options.Sources.front().Path, options.LibraryPath);
    if (!refusal.empty()) return Refuse(refusal);
  }

  HMODULE velmora = LoadLibraryA((folder + "velmora.dll").c_str());
  if (velmora == nullptr) return fail("velmora.dll is not beside the program in " + folder);
  auto call = [&](const char* name, const std::vector<PbValue>& values, pbrt::host::CPbrtCallResult& result) {
    FARPROC function = GetProcAddress(velmora, name);
    if (function == nullptr) {
      error = "velmora.dll has no export " + std::string(name);
      return false;
    }
    result = session.Call(function, values);
    if (!result.Called) error = std::string(name) + " could not be called";
    return result.Called;
  };
  pbrt::host::CPbrtCallResult ignored;
  const struct {
    bool Given;
    const char* Name;
    PbValue Value;
  } setters[] = {
      {options.Language.has_value(), velmoraexports::kSetLanguage, session.String(options.Language.value_or(""))},
      {options.CompanyName.has_value(), velmoraexports::kSetCompanyName,
       session.String(options.CompanyName.value_or(""))},
      {options.OpenExcelFile, velmoraexports::kSetOpenExcelFile, pbrt::host::CPbrtSession::Boolean(true)},
      {options.ShowGridLines, velmoraexports::kSetShowGridLines, pbrt::host::CPbrtSession::Boolean(true)},
      {options.StartColB, velmoraexports::kSetStartColB, pbrt::host::CPbrtSession::Boolean(true)},
      {options.FreezeTitles.has_value(), velmoraexports::kSetFreezeTitles,
       pbrt::host::CPbrtSession::Boolean(options.FreezeTitles.value_or(true))},
      {options.WriteBkColor, velmoraexports::kSetWriteBkColor, pbrt::host::CPbrtSession::Boolean(true)},
      {options.IgnoreExists, velmoraexports::kSetIgnoreExists, pbrt::host::CPbrtSession::Boolean(true)},
      {options.ShowProgress.has_value(), velmoraexports::kSetShowProgress,
       pbrt::host::CPbrtSession::Boolean(options.ShowProgress.value_or(true))},
  };
  for (const auto& setter : setters) {
    if (setter.Given && !call(setter.Name, {setter.Value}, ignored)) return fail(error);
  }

  // The library asks before it overwrites a file that opens for reading.
  const bool overwriteAsked = !options.IgnoreExists && IsExistingFile(options.Output);
  const CMessageAnswerer answerer(options.AnswerQuestionsYes);
  pbrt::host::CPbrtCallResult result;
  const bool called =
      options.Composite
          ? call(velmoraexports::kReport2Excel,
                 {pbrt::host::CPbrtSession::Object(dataWindows.front()), session.String(options.Output)}, result)
          : call(velmoraexports::kVelmora,
                 {session.ObjectArray(dataWindows), session.StringArray(sheetNames), session.String(options.Output)},
                 result);
  if (!called) return fail(error);
  if (!result.ValueSet) return fail("the conversion gave no result");
  switch (result.Integer()) {
    case 1:
      std::printf("saved %s\n", options.Output.c_str());
      return kSaved;
    case 0:
      std::printf("cancelled: %s was not written\n", options.Output.c_str());
      return kCancelled;
    default:
      return fail(FailureReason(answerer.Answered(), overwriteAsked));
  }
}
