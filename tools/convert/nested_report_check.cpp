#include "nested_report_check.h"

#include <vector>

#include "convert_options.h"
#include "dwsyntax/dw_text.h"
#include "message_text.h"
#include "nested_report_files.h"
#include "platform/unicode_text.h"

namespace {

struct CReportWalk {
  const CDataStoreDescriber& Describer;
  pbrt::host::CPbrtSession& Session;
  const CLibraryFolders& Folders;
  CReportFaults Faults;
  // The DataWindow objects being looked into, the source's outermost
  // (lower case: PowerBuilder's object names ignore it).
  std::vector<std::string> Enclosing;
};

bool IsEnclosing(const CReportWalk& walk, const std::string& dataObject) {
  for (const std::string& name : walk.Enclosing) {
    if (name == dataObject) return true;
  }
  return false;
}

// The reports of `dataWindow`, whose label is `enclosing` ("" for the
// source's own), and the reports in theirs.
void LookIntoReports(CReportWalk& walk, HWND dataWindow, const std::string& enclosing) {
  for (const CNestedReport& report : NestedReports(walk.Describer, dataWindow)) {
    const std::string label = ReportLabel(report, enclosing);
    const std::string dataObject = pbrt::dwsyntax::ToLowerAscii(report.DataObject);
    if (!dataObject.empty() && IsEnclosing(walk, dataObject)) {
      walk.Faults.Broken.push_back(label + " shows " + ShownAnswer(report.DataObject) +
                                   ", a DataWindow it is nested in, which would hold itself without end");
      continue;
    }
    const PbObjectInstance child = OpenReportDataWindow(walk.Session, walk.Folders, report, label, walk.Faults);
    if (child == nullptr) continue;
    walk.Enclosing.push_back(dataObject);
    LookIntoReports(walk, walk.Session.Handle(child), label);
    walk.Enclosing.pop_back();
    walk.Session.Destroy(child);
  }
}

}  // namespace

std::string NestedReportRefusal(const CDataStoreDescriber& describer, pbrt::host::CPbrtSession& session,
                                HWND dataWindow, const std::string& sourcePath, const CLibraryFolders& folders) {
  // The source is the DataWindow object its file names, as the library path
  // finds objects (their names the runtime's text).
  const std::string name = platform::CodePageOfWideBestFit(platform::WideOfUtf8(DefaultSheetName(sourcePath)), CP_ACP);
  CReportWalk walk{describer, session, folders, {}, {pbrt::dwsyntax::ToLowerAscii(name)}};
  LookIntoReports(walk, dataWindow, "");
  return ReportFaultsRefusal(sourcePath, walk.Faults, folders);
}
