#include "layout/band_row_store.h"

#include "context/datastore_items.h"

long CBandRowStore::Count() const {
  if (Handle == nullptr) return 0;
  const long rows = DsRowCount(Handle);
  return rows > 0 ? rows : 0;
}

std::int32_t CBandRowStore::Get(long row, const char* column) const {
  if (row < 1 || row > Count()) return 0;
  return static_cast<std::int32_t>(DsGetItemNumber(Handle, row, column));
}

void CBandRowStore::Set(long row, const char* column, std::int32_t value) {
  if (row < 1 || row > Count()) return;
  DsSetItemLong(Handle, row, column, value);
}

void CBandRowStore::Lower(long row, const char* column, std::int32_t value) {
  if (value < Get(row, column)) Set(row, column, value);
}

void CBandRowStore::Raise(long row, const char* column, std::int32_t value) {
  if (value > Get(row, column)) Set(row, column, value);
}

bool CBandRowStore::HasRule(long row, const char* column) const {
  if (row < 1 || row > Count()) return false;
  return DsGetItemString(Handle, row, column) == "1";
}

void CBandRowStore::SetRule(long row, const char* column) {
  if (row < 1 || row > Count()) return;
  DsSetItemString(Handle, row, column, "1");
}

long CBandRowStore::Insert(long beforeRow) {
  if (Handle == nullptr) return 0;
  const long row = DsInsertRow(Handle, beforeRow);
  return row > 0 ? row : 0;
}

void CBandRowStore::Reset() {
  if (Handle != nullptr) DsReset(Handle);
}

long CBandRowStore::Find(const std::string& filter) const {
  const long rows = Count();
  return rows == 0 ? 0 : DsFind(Handle, filter, 1, rows);
}

long CBandRowStore::FindLast(const std::string& filter) const {
  const long rows = Count();
  return rows == 0 ? 0 : DsFind(Handle, filter, rows, 1);
}
