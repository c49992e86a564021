#include "run_outcome.h"

#include <cstdio>

#include "abi/velmora_exports.h"

namespace {

// Why the library's conversion failed: No to its question whether to
// overwrite the output, else the text of the last message it showed, else
// what its workbook writer said last.
std::string FailureReason(const std::vector<CAnsweredBox>& boxes, bool overwriteAsked,
                          const std::vector<std::string>& writerMessages) {
  if (!boxes.empty() && boxes.back().Question && !boxes.back().AnsweredYes && overwriteAsked) {
    return "it exists already, and the question whether to overwrite it was answered No "
           "(--ignore-exists overwrites it)";
  }
  for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
    if (!box->Question) return box->Text;
  }
  if (!writerMessages.empty()) return "the workbook writer failed: " + writerMessages.back();
  return "the library gave no reason";
}

void WarnOfWriterMessages(const std::vector<std::string>& writerMessages) {
  for (const std::string& message : writerMessages) {
    std::fprintf(stderr, "velmora-convert: warning: the workbook writer said: %s\n", message.c_str());
  }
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
                           const std::vector<CAnsweredBox>& boxes, bool overwriteAsked,
                           const std::vector<std::string>& writerMessages) {
  if (!result.ValueSet) return ReportFailure(output, "the conversion gave no result");
  switch (result.Integer()) {
    case velmoraexports::kSaved:
      WarnOfWriterMessages(writerMessages);
      std::printf("saved %s\n", output.c_str());
      return kExitSaved;
    case velmoraexports::kCancelled:
      WarnOfWriterMessages(writerMessages);
      std::printf("cancelled: %s was not written\n", output.c_str());
      return kExitCancelled;
    default:  // kFailed, and any result the library does not give
      return ReportFailure(output, FailureReason(boxes, overwriteAsked, writerMessages));
  }
}
