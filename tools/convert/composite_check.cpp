#include "composite_check.h"

#include <vector>

#include "dwsyntax/dw_text.h"
#include "library_path.h"

namespace {

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

struct CNestedReport {
  std::string Name;
  std::string DataObject;
};

std::vector<CNestedReport> NestedReports(const CDataStoreDescriber& describer, HWND composite) {
  std::vector<CNestedReport> reports;
  for (const std::string& name : pbrt::dwsyntax::SplitTabList(describer.Describe(composite, "DataWindow.Objects"))) {
    if (describer.Describe(composite, name + ".Type") != "report") continue;
    if (!HasValue(describer.Describe(composite, name + ".Band"))) continue;
    const std::string dataObject = describer.Describe(composite, name + ".DataObject");
    reports.push_back(CNestedReport{name, HasValue(dataObject) ? dataObject : std::string()});
  }
  return reports;
}

}  // namespace

std::string CompositeRefusal(const CDataStoreDescriber& describer, pbrt::host::CPbrtSession& session, HWND composite,
                             const std::string& sourcePath, const std::string& libraryPath,
                             std::vector<std::string>& leftOut) {
  leftOut.clear();
  const std::string processing = describer.Describe(composite, "DataWindow.Processing");
  if (processing != "5") {
    return sourcePath + " is no composite DataWindow (its DataWindow.Processing is " + processing +
           ", a composite's is 5); convert it without --composite";
  }
  const std::vector<CNestedReport> reports = NestedReports(describer, composite);
  if (reports.empty()) return sourcePath + " holds no nested report, so there is no sheet to write";

  const std::vector<std::string> folders = LibraryFolders(libraryPath);
  std::vector<std::string> missing, broken, notSheets;
  bool anySheet = false;
  for (const CNestedReport& report : reports) {
    if (report.DataObject.empty()) {
      broken.push_back("report " + report.Name + " names no DataWindow object");
      continue;
    }
    const std::string file = FindLibraryObject(folders, report.DataObject);
    if (file.empty()) {
      missing.push_back("report " + report.Name + " needs " + report.DataObject + ".srd");
      continue;
    }
    std::string why;
    PbObjectInstance child = session.CreateDataStoreFromFile(file, &why);
    if (child == nullptr) {
      broken.push_back("report " + report.Name + ": " + file + ": " + why);
      continue;
    }
    const HWND handle = session.Handle(child);
    const std::string childProcessing = describer.Describe(handle, "DataWindow.Processing");
    const bool nests = childProcessing == "5" || describer.Describe(handle, "DataWindow.Nested") == "yes";
    session.Destroy(child);
    if ((childProcessing == "0" || childProcessing == "1") && !nests) {
      anySheet = true;
    } else {
      notSheets.push_back(report.Name +
                          (nests ? " nests reports of its own" : " has DataWindow.Processing " + childProcessing));
    }
  }
  if (!missing.empty()) {
    const std::string where = folders.empty() ? "no --lib names the folders that hold them"
                                              : "none of the --lib folders holds them (" + Joined(folders, "; ") + ")";
    return sourcePath + ": the DataWindows of its nested reports are not found: " + Joined(missing, ", ") + ", and " +
           where;
  }
  if (!broken.empty()) return sourcePath + ": " + Joined(broken, "; ");
  if (!anySheet) {
    return sourcePath + ": none of its nested reports can become a sheet, which takes a freeform or grid " +
           "DataWindow without reports of its own (" + Joined(notSheets, ", ") + ")";
  }
  for (const std::string& report : notSheets) leftOut.push_back(sourcePath + ": report " + report);
  return {};
}
