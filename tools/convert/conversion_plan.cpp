#include "conversion_plan.h"

#include <cstdio>
#include <string>

#include "ansi_paths.h"
#include "local_files.h"
#include "platform/ansi_code_pages.h"
#include "platform/unicode_text.h"
#include "run_outcome.h"
#include "source_sniffing.h"

namespace {

// Enough of a file to tell a DataWindow source by its start.
constexpr std::size_t kSniffBytes = 64 * 1024;

// A check ends the run with an exit status, or lets it go on.
typedef std::optional<int> (*FPlanCheck)(CConversionPlan& plan);

// A source named where the output belongs would be lost.
std::optional<int> RefuseAnOutputThatIsASource(CConversionPlan& plan) {
  const std::string& output = plan.Options.Output;
  std::string start;
  if (IsExistingFile(output) && ReadFileStart(output, kSniffBytes, start) && ReadsAsDataWindowSource(start)) {
    return Refuse(output +
                  " is a DataWindow source, which the workbook would be written over; "
                  "name another output");
  }
  return std::nullopt;
}

// What each source asks for, and whether a composite is among them: one
// given alone goes through Report2Excel unless --composite says no; among
// other sources it has no way through but Velmora's one sheet, which
// --composite no asks for.
std::optional<int> ReadTheSources(CConversionPlan& plan) {
  const std::optional<bool> composite = plan.Options.Composite;
  plan.Composite = composite.value_or(false);
  for (const CConvertSource& source : plan.Options.Sources) {
    std::string bytes;
    if (!ReadWholeFile(source.Path, bytes)) continue;
    plan.Needs.push_back(ReadSourceNeed(source.Path, bytes));
    if (composite.has_value() || !IsCompositeSource(bytes, plan.Needs.back().CodePage)) continue;
    if (plan.Options.Sources.size() > 1) {
      return Refuse(source.Path +
                    " is a composite DataWindow (DataWindow.Processing 5), whose reports become sheets of a "
                    "workbook of its own: convert it alone (or give --composite no to put it on one sheet "
                    "beside the others)");
    }
    plan.Composite = plan.CompositeByStyle = true;
  }
  return std::nullopt;
}

// The code page --codepage names or the sources ask for; sources that ask
// for different ones, none holding them all, are refused. Sheet names are
// text of the conversion: their characters count where the sources leave
// the choice open.
std::optional<int> ChooseTheCodePage(CConversionPlan& plan) {
  std::vector<CSourceNeed> names;
  if (!plan.Composite) {
    for (const CConvertSource& source : plan.Options.Sources) {
      names.push_back(ReadNameNeed(source.Path, platform::WideOfUtf8(source.SheetName)));
    }
  }
  std::string error;
  if (!ChooseConversionCodePage(plan.Options.CodePage, plan.Needs, names, plan.CodePage, error)) return Refuse(error);
  return std::nullopt;
}

// --which-codepage asks for the code page alone: the run ends with it.
std::optional<int> AnswerWhichCodePage(CConversionPlan& plan) {
  if (!plan.Options.WhichCodePage) return std::nullopt;
  std::printf("%u\n", plan.CodePage);
  return kExitSaved;
}

// The process cannot change its own code page, so it converts only when it
// runs under the conversion's.
std::optional<int> RefuseAnotherProcessCodePage(CConversionPlan& plan) {
  const std::string mismatch = platform::ProcessCodePageMismatch(plan.CodePage);
  if (mismatch.empty()) return std::nullopt;
  const std::string asked =
      plan.Options.CodePage != 0
          ? "--codepage " + std::to_string(plan.CodePage)
          : "the sources ask for ANSI code page " + std::to_string(plan.CodePage) + " (--codepage names another)";
  return Refuse(asked + ", but " + mismatch + ", as ./velmora convert does");
}

// Sheet names are text of the conversion's code page: made and checked in
// it. A composite's sheets are named by the library.
std::optional<int> MakeTheSheetNames(CConversionPlan& plan) {
  if (plan.Composite) return std::nullopt;
  std::string refusal;
  if (!MakeSheetNames(plan.Options.Sources, plan.CodePage, plan.SheetNames, refusal)) return Refuse(refusal);
  return std::nullopt;
}

// The library takes the output's name, and the runtime the library path's
// folders, as text of the code page.
std::optional<int> NameTheFilesForTheLibrary(CConversionPlan& plan) {
  std::string why;
  if (!ChooseOutputTarget(plan.Options.Output, plan.CodePage, plan.Output, why)) {
    return Refuse("the output " + plan.Options.Output + " cannot be given to the library: " + why);
  }
  CLibraryFolders& folders = plan.LibraryFolders;
  folders.FromSources = !plan.Options.LibraryPath.has_value();
  std::vector<std::string> given;
  if (folders.FromSources) {
    std::vector<std::string> sources;
    for (const CConvertSource& source : plan.Options.Sources) sources.push_back(source.Path);
    given = SourceFolders(sources);
  } else {
    given = LibraryFolders(*plan.Options.LibraryPath);
  }
  for (const std::string& folder : given) {
    std::string ansi;
    if (AnsiPathOf(folder, plan.CodePage, ansi)) {
      folders.Given.push_back(folder);
      folders.Ansi.push_back(ansi);
      continue;
    }
    // A source's folder is searched on the user's behalf: one the runtime
    // cannot be given is named only where a report is not found.
    if (folders.FromSources) {
      folders.Unnamed.push_back(folder);
      continue;
    }
    const std::string codePage = std::to_string(plan.CodePage);
    return Refuse("the --lib folder " + folder + " cannot be given to the runtime: its name holds characters that " +
                  "ANSI code page " + codePage +
                  ", the conversion's, lacks, and it has no short name (does it exist?)");
  }
  return std::nullopt;
}

// In order: what depends on the code page comes after it is chosen.
constexpr FPlanCheck kChecks[] = {
    RefuseAnOutputThatIsASource,  ReadTheSources,    ChooseTheCodePage,         AnswerWhichCodePage,
    RefuseAnotherProcessCodePage, MakeTheSheetNames, NameTheFilesForTheLibrary,
};

}  // namespace

std::optional<int> CheckBeforeTheLibrary(CConversionPlan& plan) {
  for (const FPlanCheck check : kChecks) {
    if (const std::optional<int> end = check(plan)) return end;
  }
  return std::nullopt;
}

void AnnounceCodePage(const CConversionPlan& plan) {
  std::printf("converting under ANSI code page %u\n", plan.CodePage);
  if (plan.CompositeByStyle) {
    std::printf(
        "converting %s, a composite DataWindow, through Report2Excel: a sheet per report, as --composite "
        "does (--composite no puts it on one sheet)\n",
        plan.Options.Sources.front().Path.c_str());
  }
  std::fflush(stdout);
  // Told by the run that converts, not by the code-page question before it.
  for (const std::string& warning : LostCharacterWarnings(plan.Needs, plan.CodePage)) {
    std::fprintf(stderr, "velmora-convert: warning: %s\n", warning.c_str());
  }
  for (const std::string& warning : plan.SheetNames.Warnings) {
    std::fprintf(stderr, "velmora-convert: warning: %s\n", warning.c_str());
  }
}
