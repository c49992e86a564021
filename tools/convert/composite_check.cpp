#include "composite_check.h"

#include <vector>

#include "dwsyntax/dw_text.h"
#include "platform/unicode_text.h"

namespace {

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

// A text the runtime answers, for a message.
std::string Shown(const std::string& answer) { return platform::Utf8OfCodePage(answer, CP_ACP); }

struct CNestedReport {
  std::string Name;        // as the runtime answers, for Describe
  std::string DataObject;  // the same, for the library path
};

// The file of `name` in the first folder that holds it: its index, with
// the file as the runtime names it; false when none does.
bool FindReportFile(const CLibraryFolders& folders, const std::string& name, size_t& index, std::string& file) {
  for (index = 0; index < folders.Ansi.size(); ++index) {
    file = FindLibraryObject({folders.Ansi[index]}, name);
    if (!file.empty()) return true;
  }
  return false;
}

// The file as the user names it: its folder as given.
std::string ShownFile(const CLibraryFolders& folders, size_t index, const std::string& name) {
  std::string folder = folders.Given[index];
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + Shown(name) + ".srd";
}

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
                             const std::string& sourcePath, const CLibraryFolders& folders,
                             std::vector<std::string>& leftOut) {
  leftOut.clear();
  const std::string processing = describer.Describe(composite, "DataWindow.Processing");
  if (processing != "5") {
    return sourcePath + " is no composite DataWindow (its DataWindow.Processing is " + Shown(processing) +
           ", a composite's is 5); convert it without --composite";
  }
  const std::vector<CNestedReport> reports = NestedReports(describer, composite);
  if (reports.empty()) return sourcePath + " holds no nested report, so there is no sheet to write";

  std::vector<std::string> missing, broken, notSheets;
  bool anySheet = false;
  for (const CNestedReport& report : reports) {
    const std::string name = Shown(report.Name);
    if (report.DataObject.empty()) {
      broken.push_back("report " + name + " names no DataWindow object");
      continue;
    }
    size_t folder = 0;
    std::string file;
    if (!FindReportFile(folders, report.DataObject, folder, file)) {
      missing.push_back("report " + name + " needs " + Shown(report.DataObject) + ".srd");
      continue;
    }
    std::string why;
    PbObjectInstance child = session.CreateDataStoreFromFile(file, &why);
    if (child == nullptr) {
      broken.push_back("report " + name + ": " + ShownFile(folders, folder, report.DataObject) + ": " + Shown(why));
      continue;
    }
    const HWND handle = session.Handle(child);
    const std::string childProcessing = describer.Describe(handle, "DataWindow.Processing");
    const bool nests = childProcessing == "5" || describer.Describe(handle, "DataWindow.Nested") == "yes";
    session.Destroy(child);
    if ((childProcessing == "0" || childProcessing == "1") && !nests) {
      anySheet = true;
    } else {
      notSheets.push_back(
          name + (nests ? " nests reports of its own" : " has DataWindow.Processing " + Shown(childProcessing)));
    }
  }
  if (!missing.empty()) {
    const std::string where = folders.Given.empty()
                                  ? "no --lib names the folders that hold them"
                                  : "none of the --lib folders holds them (" + Joined(folders.Given, "; ") + ")";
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
