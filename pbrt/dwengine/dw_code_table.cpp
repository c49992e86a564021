#include "dwengine/dw_code_table.h"

#include <cstdlib>

#include "dwengine/dw_data_window.h"
#include "expr/dw_value_compare.h"

namespace pbrt::dwengine {
namespace {

using pbrt::dwsyntax::EqualsNoCase;
using pbrt::dwsyntax::StartsWithNoCase;

bool IsYes(const dwsyntax::CDwObject& object, std::string_view property) {
  return EqualsNoCase(object.Attributes.Text(property), "yes");
}

// Whether the entry's data value stands for item.
bool Matches(const dwsyntax::CDwColumnType& type, const dwsyntax::CDwCell& item, const expr::CDwValue& itemValue,
             const std::string& data) {
  if (dwsyntax::IsNull(item)) return EqualsNoCase(data, "NULL!");
  dwsyntax::CDwCell cell;
  std::string error;
  expr::CDwValue dataValue;
  if (dwsyntax::ConvertDataValue(type, data, true, cell, error) && !dwsyntax::IsNull(cell)) {
    // Read as the column reads it, so that a real column's "0.05" is the
    // same float as its items.
    CellToValue(cell, dataValue);
  } else {
    // "1.0" in a long column: still the number 1.
    dataValue.SetString(data);
  }
  return expr::CompareDwValues(itemValue, dataValue) == expr::EDwOrder::Equal;
}

}  // namespace

std::string_view DwEditStyle(const dwsyntax::CDwObject& object) {
  static const char* const kStyles[] = {"dddw", "ddlb", "editmask", "checkbox", "radiobuttons", "edit"};
  for (const char* style : kStyles) {
    std::string prefix = std::string(style) + ".";
    for (const auto& item : object.Attributes.Items()) {
      if (StartsWithNoCase(item.Name, prefix)) return style;
    }
  }
  return {};
}

int DwObjectColumn(const dwsyntax::CDwModel& model, const dwsyntax::CDwObject& object) {
  if (object.Type != "column") return -1;
  std::string_view id = object.Attributes.Text("id");
  if (!id.empty()) {
    int n = std::atoi(std::string(id).c_str());
    if (n >= 1 && n <= static_cast<int>(model.Table.Columns.size())) return n - 1;
  }
  return model.FindColumn(object.Name());
}

int DwFocusColumn(const dwsyntax::CDwModel& model) {
  int bestColumn = 0;
  long bestOrder = 32766;
  for (const auto& object : model.Objects) {
    int column = DwObjectColumn(model, object);
    if (column < 0) continue;
    long order = std::atol(std::string(object.Attributes.Text("tabsequence", "0")).c_str());
    if (order >= 1 && order < bestOrder) {
      bestOrder = order;
      bestColumn = column + 1;
    }
  }
  return bestColumn;
}

const dwsyntax::CDwObject* FindDwColumnObject(const dwsyntax::CDwModel& model, int column) {
  for (const auto& object : model.Objects) {
    if (DwObjectColumn(model, object) == column - 1) return &object;
  }
  return nullptr;
}

const dwsyntax::CDwAttributeValue* FindDwValues(const dwsyntax::CDwModel& model, const dwsyntax::CDwObject* object,
                                                int column) {
  const dwsyntax::CDwAttributeValue* values = object != nullptr ? object->Attributes.Find("values") : nullptr;
  if (values == nullptr && column >= 1 && column <= static_cast<int>(model.Table.Columns.size())) {
    values = model.Table.Columns[column - 1].Attributes.Find("values");
  }
  return values != nullptr && !values->IsList() ? values : nullptr;
}

CDwCodeTable CDwCodeTable::ForColumn(const dwsyntax::CDwModel& model, int column) {
  CDwCodeTable table;
  const dwsyntax::CDwObject* object = FindDwColumnObject(model, column);
  if (object == nullptr) return table;
  std::string_view style = DwEditStyle(*object);
  bool usesValues = style == "ddlb" || style == "radiobuttons" || style == "checkbox" ||
                    (style == "edit" && IsYes(*object, "edit.codetable")) ||
                    (style == "editmask" && IsYes(*object, "editmask.codetable"));
  if (!usesValues) return table;
  if (const dwsyntax::CDwAttributeValue* values = FindDwValues(model, object, column)) {
    table.CodeEntries = dwsyntax::CDwTableColumn::ParseCodeTable(values->Text);
  } else if (style == "checkbox") {
    // The check box's text stands for each of its states.
    std::string text(object->Attributes.Text("checkbox.text"));
    for (const char* state : {"checkbox.on", "checkbox.off", "checkbox.other"}) {
      if (const dwsyntax::CDwAttributeValue* data = object->Attributes.Find(state)) {
        if (!data->IsList()) table.CodeEntries.push_back(CEntry{text, data->Text});
      }
    }
  }
  return table;
}

bool CDwCodeTable::Find(const dwsyntax::CDwColumnType& type, const dwsyntax::CDwCell& item,
                        std::string& display) const {
  expr::CDwValue itemValue;
  CellToValue(item, itemValue);
  for (const CEntry& entry : CodeEntries) {
    if (Matches(type, item, itemValue, entry.Data)) {
      display = entry.Display;
      return true;
    }
  }
  return false;
}

}  // namespace pbrt::dwengine
