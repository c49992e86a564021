// Code tables: the display texts a column shows in place of its data values.
//
// A column's code table is its Values text ("display<TAB>data/display<TAB>
// data/"), used as the edit style of its column object says: always for
// ddlb and radiobuttons, for edit and editmask only with codetable=yes. A
// checkbox without Values shows its text for its on, off and other values.
// A dddw column looks its display up in its child instead
// (dw_display_value.h). Values set by Modify on the column object win over
// the table column's.
//
// An item matches an entry when the entry's data value, read as the
// column's type reads its data, equals it ("1" matches 1.0 in a number
// column; texts match case-sensitively); entries are tried in order and the
// first match wins. The data value "NULL!" matches a null item.
#ifndef VELMORA_PBRT_DWENGINE_DW_CODE_TABLE_H_
#define VELMORA_PBRT_DWENGINE_DW_CODE_TABLE_H_

#include <string>
#include <string_view>
#include <vector>

#include "dwsyntax/dw_model.h"

namespace pbrt::dwengine {

// The edit style of a column object, from the attribute families it carries:
// "dddw", "ddlb", "editmask", "checkbox", "radiobuttons" or "edit"; empty
// when it carries none.
std::string_view DwEditStyle(const dwsyntax::CDwObject& object);

// The table column (0-based) a column object shows: by id=, else by name;
// -1 for other objects and unknown columns.
int DwObjectColumn(const dwsyntax::CDwModel& model, const dwsyntax::CDwObject& object);

// The table column (1-based) whose object comes first in the tab order (the
// lowest tabsequence from 1 to 32765), where the focus is after a retrieve;
// 0 when no column object takes the focus.
int DwFocusColumn(const dwsyntax::CDwModel& model);

// The first column object that shows table column `column` (1-based); null
// when none does.
const dwsyntax::CDwObject* FindDwColumnObject(const dwsyntax::CDwModel& model, int column);

// The Values text of table column `column` (1-based): the object's own,
// else the table column's; null when neither has one. object may be null.
const dwsyntax::CDwAttributeValue* FindDwValues(const dwsyntax::CDwModel& model, const dwsyntax::CDwObject* object,
                                                int column);

class CDwCodeTable {
 public:
  using CEntry = dwsyntax::CDwTableColumn::CCodeEntry;

  // The code table table column `column` (1-based) displays through; empty
  // when the column shows its items as they are (or is a dddw column).
  static CDwCodeTable ForColumn(const dwsyntax::CDwModel& model, int column);

  bool Empty() const { return CodeEntries.empty(); }
  const std::vector<CEntry>& Entries() const { return CodeEntries; }

  // The display text of the first entry that matches item, an item of a
  // column of that type; false when none matches.
  bool Find(const dwsyntax::CDwColumnType& type, const dwsyntax::CDwCell& item, std::string& display) const;

 private:
  std::vector<CEntry> CodeEntries;
};

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_CODE_TABLE_H_
