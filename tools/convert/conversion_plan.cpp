#include "conversion_plan.h"

#include <cstdio>
#include <string>

#include "local_files.h"
#include "platform/ansi_code_pages.h"
#include "run_outcome.h"
#include "sheet_name_check.h"
#include "source_sniffing.h"

namespace {

// Enough of a file to tell a DataWindow source by its start.
constexpr std::streamsize kSniffBytes = 64 * 1024;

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

// The code page --codepage names or the sources ask for; sources that ask
// for different ones, none holding them all, are refused.
std::optional<int> ChooseTheCodePage(CConversionPlan& plan) {
  for (const CConvertSource& source : plan.Options.Sources) {
    std::string bytes;
    if (ReadWholeFile(source.Path, bytes)) plan.Needs.push_back(ReadSourceNeed(source.Path, bytes));
  }
  std::string error;
  if (!ChooseConversionCodePage(plan.Options.CodePage, plan.Needs, plan.CodePage, error)) return Refuse(error);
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

// Sheet names are bytes of the conversion's code page: checked under it. A
// composite's sheets are named by the library.
std::optional<int> RefuseSheetNames(CConversionPlan& plan) {
  if (plan.Options.Composite) return std::nullopt;
  const std::string refusal = SheetNamesRefusal(plan.Options.Sources);
  if (refusal.empty()) return std::nullopt;
  return Refuse(refusal);
}

// In order: what depends on the code page comes after it is chosen.
constexpr FPlanCheck kChecks[] = {
    RefuseAnOutputThatIsASource, ChooseTheCodePage, AnswerWhichCodePage, RefuseAnotherProcessCodePage, RefuseSheetNames,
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
  std::fflush(stdout);
  // Told by the run that converts, not by the code-page question before it.
  for (const std::string& warning : LostCharacterWarnings(plan.Needs, plan.CodePage)) {
    std::fprintf(stderr, "velmora-convert: warning: %s\n", warning.c_str());
  }
}
