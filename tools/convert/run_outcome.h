// How a run of the converter ends: its exit status, and the line that says
// what came of it.
#ifndef VELMORA_TOOLS_CONVERT_RUN_OUTCOME_H_
#define VELMORA_TOOLS_CONVERT_RUN_OUTCOME_H_

#include <string>
#include <vector>

#include "host/pbrt_host.h"
#include "message_answerer.h"

// The exit statuses; kExitUsage also for a conversion refused before the
// library converts. kExitNoWindows is a failure that another run may not
// meet: the process could make no windows (see process_windows.h).
enum EExitStatus { kExitSaved = 0, kExitCancelled = 1, kExitFailed = 2, kExitUsage = 3, kExitNoWindows = 4 };

// Says why the conversion is refused ("velmora-convert: <message>" on
// standard error); kExitUsage.
int Refuse(const std::string& message);

// Says why `output` was not written ("failed: <output> was not written:
// <why>" on standard output); kExitFailed.
int ReportFailure(const std::string& output, const std::string& why);

// Says that `output` was not written because the process can make no
// windows, and why that is likely; kExitNoWindows.
int ReportNoWindows(const std::string& output);

// Says what the converter's result means: "saved <output>" (kExitSaved),
// "cancelled: <output> was not written" (kExitCancelled), or the failure
// (kExitFailed) with its reason: the converter gave no result, or the
// question whether to overwrite `output` (when `overwriteAsked`) was
// answered No, or else the text of the last message box it showed, or else
// the last of `writerMessages` (writer_errors.h). The writer's messages of
// a run that did not fail are told as warnings.
int ReportConversionResult(const std::string& output, const pbrt::host::CPbrtCallResult& result,
                           const std::vector<CAnsweredBox>& boxes, bool overwriteAsked,
                           const std::vector<std::string>& writerMessages);

#endif  // VELMORA_TOOLS_CONVERT_RUN_OUTCOME_H_
