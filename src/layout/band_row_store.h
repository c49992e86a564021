// A band's row store (one DataStore row per sheet row of every instance of
// the band) read and written by column name: y1 and y2 bound the row's
// strip, textrect_y1 and textrect_y2 its content, topspace and bottomspace
// the empty space around that content, TopLine and BottomLine ("1" or "0")
// say whether a rule runs along its top or bottom edge, and OldRowNum and
// NewRowNum follow rows across the insertion of blank rows.
//
// Rows keep the order in which they were inserted; nothing here sorts them.
// A null handle holds no rows: reads give 0 or no rule, searches find
// nothing, writes and insertions do nothing.
#ifndef VELMORA_LAYOUT_BAND_ROW_STORE_H_
#define VELMORA_LAYOUT_BAND_ROW_STORE_H_

#include <windows.h>

#include <cstdint>
#include <string>

class CBandRowStore {
 public:
  explicit CBandRowStore(HWND handle) : Handle(handle) {}

  long Count() const;
  // A number item, truncated toward zero; 0 for a row that does not exist.
  std::int32_t Get(long row, const char* column) const;
  void Set(long row, const char* column, std::int32_t value);
  // Only a write that changes the item goes to the store.
  void Lower(long row, const char* column, std::int32_t value);
  void Raise(long row, const char* column, std::int32_t value);
  // TopLine and BottomLine: an empty item counts as no rule.
  bool HasRule(long row, const char* column) const;
  void SetRule(long row, const char* column);

  // A new row before `beforeRow` (0 appends), its columns at their initial
  // values; its number, or 0 when the store refused it.
  long Insert(long beforeRow);
  void Reset();

  // The first row from 1 to the last (FindLast: from the last back to 1)
  // for which the filter holds; 0 when none does.
  long Find(const std::string& filter) const;
  long FindLast(const std::string& filter) const;

  HWND Handle;
};

// A filter of the searches: the quoted text followed by the number.
inline std::string RowFilter(const char* text, std::int32_t value) { return text + std::to_string(value); }

#endif  // VELMORA_LAYOUT_BAND_ROW_STORE_H_
