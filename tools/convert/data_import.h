// The rows of a --data file put into a DataStore in place of its own.
#ifndef VELMORA_TOOLS_CONVERT_DATA_IMPORT_H_
#define VELMORA_TOOLS_CONVERT_DATA_IMPORT_H_

#include <windows.h>

#include <string>

#include "datastore_describe.h"

// Reads the file (`path`, UTF-8) into text of the process's ANSI code page,
// checks that every line holds one value per column of the DataStore and
// that the import reads each value as one of its column's type, then
// replaces the DataStore's rows by them. False with the reason (UTF-8),
// naming the file as given, and the DataStore untouched, when the file
// cannot be read, is no text that code page holds, has a line of too few or
// too many values, or a value that is not of its column's type (the line,
// the column's name in the DataWindow's table and why are named); also
// false when the import refuses the rows all the same (they are gone then).
bool ImportRows(const CDataStoreDescriber& describer, HWND dataStore, const std::string& path, std::string& error);

#endif  // VELMORA_TOOLS_CONVERT_DATA_IMPORT_H_
