#include "source_datastores.h"

#include "data_import.h"
#include "dwsyntax/dw_source_file.h"
#include "local_files.h"
#include "platform/unicode_text.h"

bool MakeDataStores(const std::vector<CConvertSource>& sources, const CDataStoreDescriber& describer,
                    pbrt::host::CPbrtSession& session, std::vector<PbObjectInstance>& made, std::string& error) {
  for (const CConvertSource& source : sources) {
    std::string bytes, text, why;
    if (!ReadWholeFile(source.Path, bytes)) {
      error = source.Path + ": cannot open the file";
      return false;
    }
    if (!pbrt::dwsyntax::DecodeDwSource(bytes, text, why)) {
      error = source.Path + ": " + why;
      return false;
    }
    PbObjectInstance dataStore = session.CreateDataStore(text, &why);
    if (dataStore == nullptr) {
      // The compiler quotes the source: text of the process's code page.
      error = source.Path + ": " + platform::Utf8OfCodePage(why, CP_ACP);
      return false;
    }
    if (!source.DataPath.empty() && !ImportRows(describer, session.Handle(dataStore), source.DataPath, why)) {
      error = why;
      return false;
    }
    made.push_back(dataStore);
  }
  return true;
}
