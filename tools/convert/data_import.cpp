#include "data_import.h"

#include <fstream>
#include <sstream>

#include "abi/dw_messages.h"
#include "data_file_text.h"

bool ImportRows(const CDataStoreDescriber& describer, HWND dataStore, const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream bytes;
  bytes << file.rdbuf();
  std::string rows, why;
  if (!DecodeDataFile(bytes.str(), GetACP(), rows, why) ||
      !CheckRowValueCounts(rows, describer.ColumnCount(dataStore), why)) {
    error = path + ": " + why;
    return false;
  }
  SendMessageA(dataStore, DwMsgReset, 0, 0);
  DwImportTextRequest request = {};
  request.Text = rows.c_str();
  request.Flags = kDwImportTextFlags;
  if (SendMessageA(dataStore, DwMsgImportText, 0, reinterpret_cast<LPARAM>(&request)) < 0) {
    error = path + ": its rows do not fit the DataWindow's columns (a value is not of its column's type)";
    return false;
  }
  return true;
}
