// The DataWindows of a DataWindow's nested reports, found as the stand-in
// runtime finds them: the report object's dataobject named <name>.srd in the
// first folder of the library path that has one. PowerBuilder creates a
// DataWindow whose report's DataWindow cannot be had without a word, and
// the library then leaves the report empty, also without one: the
// converter looks for each itself and says what stands in the way.
#ifndef VELMORA_TOOLS_CONVERT_NESTED_REPORT_FILES_H_
#define VELMORA_TOOLS_CONVERT_NESTED_REPORT_FILES_H_

#include <string>
#include <vector>

#include "datastore_describe.h"
#include "host/pbrt_host.h"
#include "library_path.h"

// A report object, by the runtime's answers (text of the process's code
// page): its name and its DataWindow object's, empty where it names none.
struct CNestedReport {
  std::string Name;
  std::string DataObject;
};

// The DataWindow's report objects that stand in a band, in the order of
// its DataWindow.Objects.
std::vector<CNestedReport> NestedReports(const CDataStoreDescriber& describer, HWND dataWindow);

// What keeps reports' DataWindows from being had, as the user is told it
// (UTF-8): each entry begins with the report's label.
struct CReportFaults {
  std::vector<std::string> Missing;  // found in no folder: "<label> needs <name>.srd"
  std::vector<std::string> Broken;   // names no DataWindow, or its file does not compile: "<label>...: why"
  bool Empty() const { return Missing.empty() && Broken.empty(); }
};

// "report <name>", and where it is nested in another report, " in report
// <that one>", and so on out to the source's own.
std::string ReportLabel(const CNestedReport& report, const std::string& enclosing);

// The report's DataWindow as a DataStore made from its file, which the
// caller destroys; null where it names none, no folder holds it, or it does
// not compile, the fault noted under `label`.
PbObjectInstance OpenReportDataWindow(pbrt::host::CPbrtSession& session, const CLibraryFolders& folders,
                                      const CNestedReport& report, const std::string& label, CReportFaults& faults);

// Why `sourcePath` is refused for `faults`: the reports whose DataWindows
// are found in none of the folders, and the folders searched (where they
// are the sources' own, that --lib names others), then the ones that name
// none or do not compile. Empty where there are no faults.
std::string ReportFaultsRefusal(const std::string& sourcePath, const CReportFaults& faults,
                                const CLibraryFolders& folders);

#endif  // VELMORA_TOOLS_CONVERT_NESTED_REPORT_FILES_H_
