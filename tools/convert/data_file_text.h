// A --data file as the DataWindow imports it: text of the conversion's ANSI
// code page, a line per row, a tab-separated value per column. The reasons
// given do not name the file: the caller does.
#ifndef VELMORA_TOOLS_CONVERT_DATA_FILE_TEXT_H_
#define VELMORA_TOOLS_CONVERT_DATA_FILE_TEXT_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data_columns.h"

// The file's rows as text of ANSI code page `codePage`. After a byte-order
// mark the bytes are UTF-8, UTF-16LE or UTF-16BE; without one they are
// UTF-8 when they are valid UTF-8 holding a non-ASCII character, else text
// of the code page itself, taken as they are. False with the reason when
// the bytes are not text of their encoding (the line and the column of the
// first value that is not are named), when a character is one the code page
// lacks (the line and the character are named), or when the text holds a
// NUL character, which would end the rows there. `columns` name the values
// of a line, in order.
bool DecodeDataFile(std::string_view bytes, unsigned codePage, const std::vector<CDataColumn>& columns,
                    std::string& text, std::string& error);

// Calls `row` with the number (from 1) and the text of each line as the
// import reads them: ended by a line feed, the carriage return before it
// dropped; an empty line after the last line end is no row. Stops at the
// first call that answers false, and answers false then.
bool ForEachDataLine(std::string_view text, const std::function<bool(size_t, std::string_view)>& row);

// False with the reason (the line, its values and the columns) at the
// first line that holds fewer or more tab-separated values than `columns`.
bool CheckRowValueCounts(std::string_view text, long columns, std::string& error);

#endif  // VELMORA_TOOLS_CONVERT_DATA_FILE_TEXT_H_
