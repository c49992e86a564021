#include "vm/vm_fields.h"

#include "dwsyntax/dw_text.h"
#include "vm/vm_engine.h"

namespace pbrt::vm {
namespace {

enum class EFieldType { Integer, Boolean };

struct CFieldRecord {
  PbFieldInfo Info;  // first: callers read the id at the record's address
  EFieldType Type;
  const char* Name;
};

CFieldRecord g_windowFields[] = {
    {{kFieldX}, EFieldType::Integer, "x"},
    {{kFieldY}, EFieldType::Integer, "y"},
    {{kFieldWidth}, EFieldType::Integer, "width"},
    {{kFieldHeight}, EFieldType::Integer, "height"},
    {{kFieldVisible}, EFieldType::Boolean, "visible"},
    {{kFieldEnabled}, EFieldType::Boolean, "enabled"},
};

constexpr std::size_t kFieldCount = sizeof(g_windowFields) / sizeof(g_windowFields[0]);

bool HasFields(EVmObjectKind kind) {
  return kind == EVmObjectKind::Window || kind == EVmObjectKind::WindowControl ||
         kind == EVmObjectKind::DataWindowControl;
}

const CFieldRecord* Record(PbFieldId field) {
  return field >= 1 && field <= kFieldCount ? &g_windowFields[field - 1] : nullptr;
}

PbValue IntegerValue(long value) {
  return PbValue{static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), kPbInfoInteger, kPbKindInteger};
}

PbValue BooleanValue(bool value) { return PbValue{value ? 1u : 0u, kPbInfoInteger, kPbKindBoolean}; }

}  // namespace

PbFieldInfo* FindField(EVmObjectKind kind, std::string_view name) {
  if (!HasFields(kind)) return nullptr;
  for (CFieldRecord& record : g_windowFields) {
    if (dwsyntax::EqualsNoCase(name, record.Name)) return &record.Info;
  }
  return nullptr;
}

bool InitFields(CVmObject& object, long x, long y, long width, long height, bool visible) {
  if (!HasFields(object.Kind)) return false;
  try {
    object.Fields.assign(kFieldCount, PbValue{});
  } catch (...) {
    return false;
  }
  object.Fields[kFieldX - 1] = IntegerValue(x);
  object.Fields[kFieldY - 1] = IntegerValue(y);
  object.Fields[kFieldWidth - 1] = IntegerValue(width);
  object.Fields[kFieldHeight - 1] = IntegerValue(height);
  object.Fields[kFieldVisible - 1] = BooleanValue(visible);
  object.Fields[kFieldEnabled - 1] = BooleanValue(true);
  return true;
}

PbValue* FieldSlot(CVmObject& object, PbFieldId field) {
  if (field < 1 || field > object.Fields.size()) return nullptr;
  return &object.Fields[field - 1];
}

long FieldInteger(const CVmObject& object, PbFieldId field) {
  if (field < 1 || field > object.Fields.size()) return 0;
  return static_cast<std::int16_t>(object.Fields[field - 1].Value & 0xFFFFu);
}

bool AssignIntegerField(CVmObject& object, PbFieldId field, long value) {
  const CFieldRecord* record = Record(field);
  PbValue* slot = FieldSlot(object, field);
  if (record == nullptr || slot == nullptr || record->Type != EFieldType::Integer) return false;
  *slot = IntegerValue(value);
  PlaceWindow(object);
  return true;
}

void PlaceWindow(const CVmObject& object) {
  HWND window = object.Kind == EVmObjectKind::Window          ? object.Window
                : object.Kind == EVmObjectKind::WindowControl ? object.Dw
                                                              : nullptr;
  if (window == nullptr) return;
  SetWindowPos(window, nullptr, EngineUnitsToPixels(FieldInteger(object, kFieldX), true),
               EngineUnitsToPixels(FieldInteger(object, kFieldY), false),
               EngineUnitsToPixels(FieldInteger(object, kFieldWidth), true),
               EngineUnitsToPixels(FieldInteger(object, kFieldHeight), false),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

}  // namespace pbrt::vm
