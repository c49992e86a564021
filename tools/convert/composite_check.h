// A composite source checked before Report2Excel sees it: the library
// fails without a reason when the DataWindow is no composite or when none of
// its nested reports can become a sheet, and leaves out, unsaid, a report
// whose DataWindow cannot be had or is of a kind that gets no sheet. The
// converter says why instead.
#ifndef VELMORA_TOOLS_CONVERT_COMPOSITE_CHECK_H_
#define VELMORA_TOOLS_CONVERT_COMPOSITE_CHECK_H_

#include <string>
#include <vector>

#include "datastore_describe.h"
#include "host/pbrt_host.h"
#include "library_path.h"

// Empty when the composite can be converted, else why not: it is no
// composite (DataWindow.Processing is not 5), it holds no nested report, a
// report's DataWindow cannot be had (nested_report_files.h: each such
// report, its DataWindow and the folders searched are named, or why it does
// not compile), or no report is a freeform or grid DataWindow without
// reports of its own, the only kind that becomes a sheet. A composite that
// can be converted may still hold reports of other kinds, which get no
// sheet: `leftOut` names each and why (the reports nested in them are not
// looked for, as nothing of them is written). What is said is UTF-8: the
// source's path and the folders as given, the runtime's answers converted
// from the process's code page.
std::string CompositeRefusal(const CDataStoreDescriber& describer, pbrt::host::CPbrtSession& session, HWND composite,
                             const std::string& sourcePath, const CLibraryFolders& folders,
                             std::vector<std::string>& leftOut);

#endif  // VELMORA_TOOLS_CONVERT_COMPOSITE_CHECK_H_
