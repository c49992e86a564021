// The DataStores a conversion converts: one per source, made in the
// runtime as a PowerScript program makes them.
#ifndef VELMORA_TOOLS_CONVERT_SOURCE_DATASTORES_H_
#define VELMORA_TOOLS_CONVERT_SOURCE_DATASTORES_H_

#include <string>
#include <vector>

#include "convert_options.h"
#include "datastore_describe.h"
#include "host/pbrt_host.h"

// Makes each source's DataStore from its file's text (read here, so that a
// name in any script opens), with the rows of its --data file in place of
// its own where it has one, source by source. False with why (UTF-8) at
// the first source that cannot be read or does not compile, or whose rows
// cannot be imported.
bool MakeDataStores(const std::vector<CConvertSource>& sources, const CDataStoreDescriber& describer,
                    pbrt::host::CPbrtSession& session, std::vector<PbObjectInstance>& made, std::string& error);

#endif  // VELMORA_TOOLS_CONVERT_SOURCE_DATASTORES_H_
