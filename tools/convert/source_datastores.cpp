#include "source_datastores.h"

#include "data_import.h"

bool MakeDataStores(const std::vector<CConvertSource>& sources, const CDataStoreDescriber& describer,
                    pbrt::host::CPbrtSession& session, CSourceDataStores& made, std::string& error) {
  for (const CConvertSource& source : sources) {
    std::string why;
    PbObjectInstance dataStore = session.CreateDataStoreFromFile(source.Path, &why);
    if (dataStore == nullptr) {
      error = source.Path + ": " + why;
      return false;
    }
    if (!source.DataPath.empty() && !ImportRows(describer, session.Handle(dataStore), source.DataPath, why)) {
      error = why;
      return false;
    }
    made.DataStores.push_back(dataStore);
    made.SheetNames.push_back(source.SheetName);
  }
  return true;
}
