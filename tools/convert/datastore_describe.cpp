#include "datastore_describe.h"

#include <cctype>
#include <cstdlib>

CDataStoreDescriber::CDataStoreDescriber(const pbrt::host::CPbrtRuntime& runtime)
    : DescribeFn(runtime.Get<PbFn_dwDescribe>("dwDescribe")), FreeFn(runtime.Get<PbFn_dwStgFree>("dwStgFree")) {}

std::string CDataStoreDescriber::Describe(HWND dataStore, const std::string& property) const {
  if (DescribeFn == nullptr || FreeFn == nullptr) return "!";
  char* answer = DescribeFn(dataStore, property.c_str());
  if (answer == nullptr) return "!";
  std::string text = answer;
  FreeFn(dataStore, answer);
  return text;
}

long CDataStoreDescriber::ColumnCount(HWND dataStore) const {
  const std::string count = Describe(dataStore, "DataWindow.Column.Count");
  bool digits = !count.empty() && count.size() < 10;
  for (char c : count) digits = digits && std::isdigit(static_cast<unsigned char>(c));
  if (digits) return std::strtol(count.c_str(), nullptr, 10);
  long columns = 0;
  while (HasValue(Describe(dataStore, "#" + std::to_string(columns + 1) + ".ColType"))) ++columns;
  return columns;
}

bool HasValue(const std::string& answer) { return !answer.empty() && answer != "!" && answer != "?"; }
