// A DataWindow converted onto a sheet of its own (through Velmora) shows its
// nested reports where their objects stand, and the reports nested in
// those. A report whose DataWindow cannot be had would be written empty
// without a word (nested_report_files.h), so the converter refuses the
// source first, and says why.
#ifndef VELMORA_TOOLS_CONVERT_NESTED_REPORT_CHECK_H_
#define VELMORA_TOOLS_CONVERT_NESTED_REPORT_CHECK_H_

#include <string>

#include "datastore_describe.h"
#include "host/pbrt_host.h"
#include "library_path.h"

// Empty when the DataWindow of every report of `dataWindow` can be had, and
// of every report nested in those, all the way down; else why not, as
// ReportFaultsRefusal says it for `sourcePath`: each report (with the
// reports it is nested in), the DataWindow it names and the folders
// searched, or why its file does not compile. A report whose DataWindow is
// the source's own (the object its file names) or that of a report it is
// nested in would hold itself, and is refused too: there is no end to
// laying it out.
std::string NestedReportRefusal(const CDataStoreDescriber& describer, pbrt::host::CPbrtSession& session,
                                HWND dataWindow, const std::string& sourcePath, const CLibraryFolders& folders);

#endif  // VELMORA_TOOLS_CONVERT_NESTED_REPORT_CHECK_H_
