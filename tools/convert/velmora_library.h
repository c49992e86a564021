// velmora.dll as a PowerScript program reaches it: loaded from the
// program's folder, its exports called by name through the runtime session.
#ifndef VELMORA_TOOLS_CONVERT_VELMORA_LIBRARY_H_
#define VELMORA_TOOLS_CONVERT_VELMORA_LIBRARY_H_

#include <windows.h>

#include <string>
#include <vector>

#include "convert_options.h"
#include "host/pbrt_host.h"

class CVelmoraLibrary {
 public:
  explicit CVelmoraLibrary(pbrt::host::CPbrtSession& session) : Session(session) {}

  // Loads folder\velmora.dll, which stays loaded for the process; false,
  // with why, when it cannot.
  bool Load(const std::string& folder, std::string& error);

  // Calls the export `name` with `values`; false, with why, when the
  // library has no such export or it could not be called.
  bool Call(const char* name, const std::vector<PbValue>& values, pbrt::host::CPbrtCallResult& result,
            std::string& error);

 private:
  pbrt::host::CPbrtSession& Session;
  HMODULE Module = nullptr;
};

// Calls the setter of each option given, in the order of the setters'
// table, texts in the process's code page; options not given leave the
// library's defaults. False, with why, at the first setter that cannot be
// called.
bool CallSetters(CVelmoraLibrary& library, pbrt::host::CPbrtSession& session, const CConvertOptions& options,
                 std::string& error);

// Calls Velmora with the DataStores and their sheet names, or Report2Excel
// with the one composite (`composite`), to write `output`; the names are
// text of the process's code page, as the library takes them. False, with
// why, when it cannot be called.
bool CallConverter(CVelmoraLibrary& library, pbrt::host::CPbrtSession& session, bool composite,
                   const std::vector<PbObjectInstance>& dataStores, const std::vector<std::string>& sheetNames,
                   const std::string& output, pbrt::host::CPbrtCallResult& result, std::string& error);

#endif  // VELMORA_TOOLS_CONVERT_VELMORA_LIBRARY_H_
