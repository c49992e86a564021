/*
 * Checks a composite DataWindow before conversion. It confirms Processing 5 and opens each nested
 * report's DataWindow to read its kind. It returns the first reason to refuse, or empty, with
 * reports that get no sheet listed in leftOut.
 */
#include "composite_check.h"

#include <vector>

#include "message_text.h"
#include "nested_report_files.h"

std::string CompositeRefusal(const CDataStoreDescriber& describer, pbrt::host::CPbrtSession& session, HWND composite,
                             const std::string& sourcePath, const CLibraryFolders& folders,
                             std::vector<std::string>& leftOut) {
  // Cleared first, so it holds only this call's reports, and nothing when the call refuses.
  leftOut.clear();
  const std::string processing = describer.Describe(composite, "DataWindow.Processing");
  if (processing != "5") {
    return sourcePath + " is no composite DataWindow (its DataWindow.Processing is " + ShownAnswer(processing) +
           ", a composite's is 5); convert it without --composite";
  }
  const std::vector<CNestedReport> reports = NestedReports(describer, composite);
  if (reports.empty()) return sourcePath + " holds no nested report, so there is no sheet to write";

  CReportFaults faults;
  std::vector<std::string> notSheets;
  bool anySheet = false;
  for (const CNestedReport& report : reports) {
    // A report that cannot be opened is recorded in faults and skipped. All such faults are
    // reported together after the loop.
    const PbObjectInstance child = OpenReportDataWindow(session, folders, report, ReportLabel(report, ""), faults);
    if (child == nullptr) continue;
    const HWND handle = session.Handle(child);
    const std::string childProcessing = describer.Describe(handle, "DataWindow.Processing");
    const bool nests = childProcessing == "5" || describer.Describe(handle, "DataWindow.Nested") == "yes";
    // The child is destroyed as soon as its two properties are read, before any refusal is built.
    session.Destroy(child);
    const std::string name = ShownAnswer(report.Name);
    // Only processing 0 or 1 without nested reports makes a sheet; anything else, e.g. a child
    // with Processing 5, is listed.
    if ((childProcessing == "0" || childProcessing == "1") && !nests) {
      anySheet = true;
    } else {
      notSheets.push_back(
          name + (nests ? " nests reports of its own" : " has DataWindow.Processing " + ShownAnswer(childProcessing)));
    }
  }
  // Open failures are reported before the no-sheet refusal, as an unopened report was counted
  // neither way.
  if (!faults.Empty()) return ReportFaultsRefusal(sourcePath, faults, folders);
  if (!anySheet) {
    return sourcePath + ": none of its nested reports can become a sheet, which takes a freeform or grid " +
           "DataWindow without reports of its own (" + Joined(notSheets, ", ") + ")";
  }
  for (const std::string& report : notSheets) leftOut.push_back(sourcePath + ": report " + report);
  return {};
}
