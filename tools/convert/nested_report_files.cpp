#include "nested_report_files.h"

#include "dwsyntax/dw_text.h"
#include "message_text.h"

namespace {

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
  return folder + ShownAnswer(name) + ".srd";
}

// Where the missing DataWindows were looked for.
std::string FoldersSearched(const CLibraryFolders& folders) {
  if (!folders.FromSources) {
    return folders.Given.empty() ? "the --lib given names no folder to find them in"
                                 : "none of the --lib folders holds them (" + Joined(folders.Given, "; ") + ")";
  }
  std::vector<std::string> said;
  if (!folders.Given.empty())
    said.push_back("none of the sources' folders holds them (" + Joined(folders.Given, "; ") + ")");
  if (!folders.Unnamed.empty()) {
    said.push_back("the runtime cannot search " + Joined(folders.Unnamed, "; ") +
                   ", as the conversion's code page has no name for it");
  }
  return Joined(said, "; ") + "; --lib names the folders that hold them";
}

}  // namespace

std::vector<CNestedReport> NestedReports(const CDataStoreDescriber& describer, HWND dataWindow) {
  std::vector<CNestedReport> reports;
  for (const std::string& name : pbrt::dwsyntax::SplitTabList(describer.Describe(dataWindow, "DataWindow.Objects"))) {
    if (describer.Describe(dataWindow, name + ".Type") != "report") continue;
    if (!HasValue(describer.Describe(dataWindow, name + ".Band"))) continue;
    const std::string dataObject = describer.Describe(dataWindow, name + ".DataObject");
    reports.push_back(CNestedReport{name, HasValue(dataObject) ? dataObject : std::string()});
  }
  return reports;
}

std::string ReportLabel(const CNestedReport& report, const std::string& enclosing) {
  return "report " + ShownAnswer(report.Name) + (enclosing.empty() ? "" : " in " + enclosing);
}

PbObjectInstance OpenReportDataWindow(pbrt::host::CPbrtSession& session, const CLibraryFolders& folders,
                                      const CNestedReport& report, const std::string& label, CReportFaults& faults) {
  if (report.DataObject.empty()) {
    faults.Broken.push_back(label + " names no DataWindow object");
    return nullptr;
  }
  size_t folder = 0;
  std::string file;
  if (!FindReportFile(folders, report.DataObject, folder, file)) {
    faults.Missing.push_back(label + " needs " + ShownAnswer(report.DataObject) + ".srd");
    return nullptr;
  }
  std::string why;
  PbObjectInstance dataWindow = session.CreateDataStoreFromFile(file, &why);
  if (dataWindow == nullptr) {
    faults.Broken.push_back(label + ": " + ShownFile(folders, folder, report.DataObject) + ": " + ShownAnswer(why));
  }
  return dataWindow;
}

std::string ReportFaultsRefusal(const std::string& sourcePath, const CReportFaults& faults,
                                const CLibraryFolders& folders) {
  std::vector<std::string> said;
  if (!faults.Missing.empty()) {
    said.push_back("the DataWindows of its nested reports are not found: " + Joined(faults.Missing, ", ") + ", and " +
                   FoldersSearched(folders));
  }
  if (!faults.Broken.empty()) said.push_back(Joined(faults.Broken, "; "));
  return said.empty() ? std::string() : sourcePath + ": " + Joined(said, "; ");
}
