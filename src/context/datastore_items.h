// Reading and writing working DataStores and converted DataWindows by row
// and column through the runtime's entry points. Rows count from 1, columns
// from 1; statuses are the runtime's 16-bit values widened (-6: null item).
//
// Helpers taking a column name look it up on every call and pass the number
// on unchecked: an unknown name makes the entry point fail with its own
// status, which only the setters hand back. The getters never fail: a null
// item gives 0.0, the empty text, or a record with the null date and time.
#ifndef VELMORA_CONTEXT_DATASTORE_ITEMS_H_
#define VELMORA_CONTEXT_DATASTORE_ITEMS_H_

#include <windows.h>

#include <string>

#include "abi/dw_messages.h"
#include "abi/pb_date_time.h"

class CConverterContext;

// `text` written inside a single-quoted literal of a DataWindow expression:
// the tilde and the single quote get the runtime's escape (~~, ~'), so that
// a search for any text finds the row that holds it.
std::string DsQuoteText(const std::string& text);

// Describe of a property; the empty text when the runtime gives none.
std::string DsDescribe(HWND handle, const std::string& property);

// Inserts a row before `beforeRow` (0 appends); the new row's number.
long DsInsertRow(HWND handle, long beforeRow);

long DsRowCount(HWND handle);

// The first row from `first` to `last` (backwards when first > last) for
// which `expression` is true; 0 when none is, or when the store is empty.
long DsFind(HWND handle, const std::string& expression, long first, long last);
// Sorts by the store's own sort= order.
void DsSort(HWND handle);
void DsDeleteRow(HWND handle, long row);
void DsReset(HWND handle);
// Appends the rows of a data text (as "DataWindow.Data" gives it); the rows
// added, or -1.
long DsImportText(HWND handle, const std::string& text);

double DsGetItemNumber(HWND handle, long row, const std::string& column);
// The same by column number; isNull (when given) tells a null item.
double DsGetItemNumberAt(HWND handle, long row, short column, bool* isNull);

std::string DsGetItemStringAt(HWND handle, long row, short column);
std::string DsGetItemString(HWND handle, long row, const std::string& column);

// A runtime date/time record that the caller frees with
// ob_free_memory(context.Session, record); a null item gives year
// PbDateTimeNullYear and hour PbDateTimeNullHour. Null only when the runtime
// gives no record.
PbDateTime* DsGetItemDateTime(const CConverterContext& context, HWND handle, long row, const std::string& column);
PbDateTime* DsGetItemDateTimeAt(const CConverterContext& context, HWND handle, long row, short column);

int DsSetItemLong(HWND handle, long row, const std::string& column, long value);
int DsSetItemString(HWND handle, long row, const std::string& column, const std::string& text);

#endif  // VELMORA_CONTEXT_DATASTORE_ITEMS_H_
