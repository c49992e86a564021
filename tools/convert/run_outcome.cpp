#include "run_outcome.h"

#include <cstdio>

#include "abi/velmora_exports.h"

namespace {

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

int Refuse(const std::string& message) {
  std::fprintf(stderr, "velmora-convert: %s\n", message.c_str());
  return kExitUsage;
}

int ReportFailure(const std::string& output, const std::string& why) {
  std::printf("failed: %s was not written: %s\n", output.c_str(), why.c_str());
  return kExitFailed;
}

int ReportNoWindows(const std::string& output) {
  ReportFailure(output,
                "Wine gives this program no window, and the conversion runs in a progress dialog: the Wine "
                "session of its prefix was started without a display, or the program has none");
  return kExitNoWindows;
}

int ReportConversionResult(const std::string& output, const pbrt::host::CPbrtCallResult& result,
                           const std::vector<CAnsweredBox>& boxes, bool overwriteAsked) {
  if (!result.ValueSet) return ReportFailure(output, "the conversion gave no result");
  switch (result.Integer()) {
    case velmoraexports::kSaved:
      std::printf("saved %s\n", output.c_str());
      return kExitSaved;
    case velmoraexports::kCancelled:
      std::printf("cancelled: %s was not written\n", output.c_str());
      return kExitCancelled;
    default:  // kFailed, and any result the library does not give
      return ReportFailure(output, FailureReason(boxes, overwriteAsked));
  }
}
