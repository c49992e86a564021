// Nested reports: opening the layout of a "report" object inside its parent,
// reaching the report's syntax and rows through the parent's PowerBuilder
// object, and reloading the rows of a nested report for each parent row
// that shows it again.
#include <windows.h>

#include <cstring>
#include <string>

#include "abi/pb_arrays.h"
#include "abi/pb_context_words.h"
#include "abi/pb_field_info.h"
#include "abi/pb_value.h"
#include "abi/pb_words.h"
#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/pb_invoker.h"
#include "context/text_helpers.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/dw_layout.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

// What a report object's data clause reads when the report has no rows.
constexpr const char kNoDataClause[] = "data(null ) ";

// One step down the dynamic attributes of an object: __get_attribute(name,
// flag) on `on`; false when the call fails.
bool GetAttribute(PbObThis session, PbObjectInstance on, const char* name, bool flag, PbValue& out) {
  if (on == nullptr) return false;
  CPbInvoker invoker(session, 2);
  PbValue* arguments = invoker.Arguments();
  if (arguments == nullptr || !PbStringValue(session, name, arguments[0])) return false;
  arguments[1] = PbFlagValue(flag);
  return invoker.CallObjectFunction(on, out, "__get_attribute");
}

// The attributes named in turn from `start`, each on the object the one
// before gave; the last one's value goes to out.
bool GetAttributePath(PbObThis session, PbObjectInstance start, const char* const* names, int count, PbValue& out) {
  PbObjectInstance on = start;
  for (int i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    if (!GetAttribute(session, on, names[i], last, out)) return false;
    on = PbInstanceOf(out);
  }
  return true;
}

// An array of one long holding row, as the runtime builds it for a
// subscript; false when the runtime cannot make one.
bool RowArrayValue(PbObThis session, std::int32_t row, PbValue& value) {
  if (ob_narray_create_dynamic == nullptr || ob_dynarray_grow == nullptr || ob_dynarray_index == nullptr) return false;
  PbArrayDescriptor* descriptor =
      ob_narray_create_dynamic(session, ReadContextWord(session, kPbContextArrayWord), kPbArrayItemTypeLong, 8, 0, 0, 1,
                               ob_array_item_init_callback);
  if (descriptor == nullptr || !PbWordFits(descriptor)) return false;
  std::uint32_t storageWord = 0;
  std::memcpy(&storageWord, reinterpret_cast<const char*>(descriptor) + kPbArrayStorageWord, sizeof storageWord);
  PbDynArray storage = AddressFromPbWord<PbDynArrayData>(storageWord);
  ob_dynarray_grow(session, storage, 1, 0);
  PbValue* element = ob_dynarray_index(session, storage, 0, 1);
  if (element == nullptr) return false;
  *element = PbLongValue(row);
  value = PbValue{PbWordFromAddress(descriptor), kPbInfoArray, kPbKindInteger};
  return true;
}

// Whether a band holds its objects once per group (a group header or
// trailer).
bool IsGroupBand(const std::string& band) {
  return band.find("trailer.") != std::string::npos || band.find("header.") != std::string::npos;
}

}  // namespace

bool CDwLayout::OpenNestedReport(CBandObject* object, std::int32_t left, std::int32_t top, std::int32_t right,
                                 std::int32_t bottom) {
  if (object == nullptr || object->Band == nullptr) return false;
  const std::string& band = object->Band->Name;
  std::int32_t dataRow = RowCount > 0 ? 1 : 0;
  if (band == "summary" || band == "footer" || band.find("trailer") != std::string::npos) dataRow = RowCount;

  HWND child = nullptr;
  bool temporary = GetChild(object->Name, child) != 1;
  if (!temporary) {
    // A group band shows its report once per group, so its rows are the
    // layout's own to reload; a composite's empty child is shown through
    // the report's own data instead.
    temporary =
        IsGroupBand(band) || (Describe("DataWindow.Processing") == "5" && FNX_DataWindowGetRowCount(child) == 0);
  }

  auto fail = [object] {
    if (object->NestedLayout != nullptr) object->NestedLayout->Delete();
    object->NestedLayout = nullptr;
    return false;
  };

  PbValue report = {};
  HWND store = nullptr;
  if (temporary) {
    if (dataRow == 0) return fail();
    if (GetReportObject(Object, object->Name, dataRow, report) != 1) return fail();
    std::string syntax;
    std::string data;
    if (!GetReportSyntaxAndData(report, syntax, data)) return fail();
    store = Context->CreateDataStore(data == kNoDataClause ? syntax : syntax + "\r\n" + data);
    if (store == nullptr) return fail();
    dwModify(store, "DataWindow.NoUserPrompt=\"yes\"");
  }

  if (object->NestedLayout == nullptr) object->NestedLayout = new CDwLayout(Context);
  CDwLayout* nested = object->NestedLayout;
  nested->RegionLeft = left;
  nested->RegionTop = top;
  nested->RegionRight = right;
  nested->RegionBottom = bottom;
  nested->IsNested = true;
  nested->UsesTemporaryStore = temporary;

  if (!temporary) {
    if (nested->Analyse(Object, child, Progress, Grid) != 1) return fail();
    nested->RowCount = FNX_DataWindowGetRowCount(child);
  } else {
    nested->RowCount = FNX_DataWindowGetRowCount(store);
    // A composite's report and a summary or footer report print even
    // without rows: as one empty row.
    if (nested->RowCount == 0 &&
        (ReadDecimalInt(DsDescribe(store, "DataWindow.Processing")) == 5 || band == "summary" || band == "footer")) {
      DsInsertRow(store, 0);
      nested->RowCount = 1;
    }
    dwGroupCalc(store);
    if (nested->Analyse(PbInstanceOf(report), store, Progress, Grid) != 1) return fail();
    nested->RowCount = FNX_DataWindowGetRowCount(store);
  }
  NestedObjects.push_back(object);
  return true;
}

int CDwLayout::GetReportObject(PbObjectInstance dataWindow, const std::string& reportName, std::int32_t row,
                               PbValue& report) const {
  PbObThis session = Context->Session;
  if (dataWindow == nullptr) return 0;
  // The DataWindow's "object" property: its instance field when the
  // runtime has one, else the dynamic attribute.
  PbValue objectValue = {};
  PbFieldInfo* field = ob_named_field_info != nullptr ? ob_named_field_info(session, dataWindow, "object") : nullptr;
  PbValue* fieldValue =
      field != nullptr && ob_instance_lv != nullptr ? ob_instance_lv(session, dataWindow, field->FieldId) : nullptr;
  if (fieldValue != nullptr) {
    objectValue = *fieldValue;
  } else if (!GetAttribute(session, dataWindow, "object", false, objectValue)) {
    return 0;
  }

  CPbInvoker invoker(session, 4);
  PbValue* arguments = invoker.Arguments();
  if (arguments == nullptr || !PbStringValue(session, reportName.c_str(), arguments[0])) return 0;
  arguments[1] = PbValue{1, kPbInfoInteger, 9};
  if (!RowArrayValue(session, row, arguments[2])) return 0;
  arguments[3] = PbFlagValue(true);
  return invoker.CallObjectFunction(PbInstanceOf(objectValue), report, "__get_attribute_item") ? 1 : 0;
}

bool CDwLayout::GetReportSyntaxAndData(const PbValue& report, std::string& syntax, std::string& data) const {
  PbObThis session = Context->Session;
  if (ot_assign_lvalue_obinst == nullptr || ot_free_out_node == nullptr || ot_get_valptr == nullptr ||
      ot_get_string_value == nullptr) {
    return false;
  }
  PbValue lvalue = {};
  ot_assign_lvalue_obinst(session, &lvalue, PbInstanceOf(report), 0);
  PbValue tree = {};
  const bool haveTree = GetAttribute(session, PbInstanceOf(lvalue), "object", true, tree);
  ot_free_out_node(session, &lvalue);
  if (!haveTree) return false;

  PbValue value = {};
  const char* const syntaxPath[] = {"object", "datawindow", "syntax"};
  if (!GetAttributePath(session, PbInstanceOf(report), syntaxPath, 3, value)) return false;
  const char* text = ot_get_valptr(session, &value);
  syntax = text != nullptr ? text : "";

  const char* const dataPath[] = {"datawindow", "syntax", "data"};
  if (!GetAttributePath(session, PbInstanceOf(tree), dataPath, 3, value)) return false;
  text = ot_get_string_value(session, &value);
  data = text != nullptr ? text : "";
  return true;
}

bool CDwLayout::GetReportData(const PbValue& report, std::string& data) const {
  PbObThis session = Context->Session;
  if (ot_get_string_value == nullptr) return false;
  PbValue value = {};
  const char* const dataPath[] = {"object", "datawindow", "data"};
  if (!GetAttributePath(session, PbInstanceOf(report), dataPath, 3, value)) return false;
  const char* text = ot_get_string_value(session, &value);
  data = text != nullptr ? text : "";
  return true;
}

void CDwLayout::ReloadNestedData(CBand* band, std::int32_t row) {
  if (band == nullptr) return;
  for (CBandObject* object : band->Objects) {
    CDwLayout* nested = object->NestedLayout;
    // Only rows the layout made itself are replaced, never a DataWindow of
    // the caller.
    if (nested == nullptr || !nested->UsesTemporaryStore || nested->Handle == nullptr) continue;
    PbValue report = {};
    if (GetReportObject(Object, object->Name, row, report) != 1) continue;
    std::string data;
    if (!GetReportData(report, data)) continue;
    DsReset(nested->Handle);
    DsImportText(nested->Handle, data);
    // The nested report is written over its rows and shows their values:
    // both follow the rows just loaded.
    dwGroupCalc(nested->Handle);
    nested->RowCount = FNX_DataWindowGetRowCount(nested->Handle);
    nested->CachedRow = 0;
  }
}
