// What the converter asks its DataStores, as a PowerScript program would
// with Describe, through the runtime's entry points.
#ifndef VELMORA_TOOLS_CONVERT_DATASTORE_DESCRIBE_H_
#define VELMORA_TOOLS_CONVERT_DATASTORE_DESCRIBE_H_

#include <string>

#include "host/pbrt_host.h"

class CDataStoreDescriber {
 public:
  explicit CDataStoreDescriber(const pbrt::host::CPbrtRuntime& runtime);

  // The runtime's answer: "!" for an invalid property (also when the
  // runtime cannot be asked), "?" for one without a value.
  std::string Describe(HWND dataStore, const std::string& property) const;

  // The columns of the DataStore's table: its DataWindow.Column.Count, or,
  // where the runtime does not answer that, how many numbered columns
  // (#1, #2, ...) have a type.
  long ColumnCount(HWND dataStore) const;

 private:
  PbFn_dwDescribe DescribeFn = nullptr;
  PbFn_dwStgFree FreeFn = nullptr;
};

// True for an answer that holds a value: neither empty, "!" nor "?".
bool HasValue(const std::string& answer);

#endif  // VELMORA_TOOLS_CONVERT_DATASTORE_DESCRIBE_H_
