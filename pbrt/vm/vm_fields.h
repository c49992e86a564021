// The instance fields the runtime's objects offer by name (ob_named_field_info)
// and by id (ob_instance_lv, field update packets): those of PowerBuilder's
// window and DataWindow control that the stand-in keeps.
//
//   window, DataWindow control   x, y, width, height  integer, PowerBuilder units
//                                visible, enabled     boolean
//
// A window starts at 0, 0, 1600 x 1200 units, a control opened on it at the
// x, y it was opened at, 800 x 600 units. Assigning x, y, width or height
// moves or sizes the real window; visible and enabled are read-only here.
// A window is never shown, so its visible field is false (PowerBuilder's
// would be true); a control is visible inside its hidden window.
//
// A DataWindow's `Object` is no field: as for PowerScript's own dw.Object,
// it is reached through the dynamic attribute call "__get_attribute"
// (vm/vm_objects.h). DataStores and the objects of a DataWindow's object
// tree have no fields either.
#ifndef VELMORA_PBRT_VM_VM_FIELDS_H_
#define VELMORA_PBRT_VM_VM_FIELDS_H_

#include <string_view>

#include "abi/pb_field_info.h"
#include "vm/vm_state.h"

namespace pbrt::vm {

constexpr long kWindowWidth = 1600;
constexpr long kWindowHeight = 1200;
constexpr long kControlWidth = 800;
constexpr long kControlHeight = 600;

// The field record of that name (any letter case) of an object of that
// kind; null when it has none. Records live as long as the module.
PbFieldInfo* FindField(EVmObjectKind kind, std::string_view name);

// Gives the object its fields with these starting values; false when out
// of memory or when the kind has no fields.
bool InitFields(CVmObject& object, long x, long y, long width, long height, bool visible);

// The slot of a field of the object; null when it has no such field.
PbValue* FieldSlot(CVmObject& object, PbFieldId field);

// The integer field's value (0 when the object has no such field).
long FieldInteger(const CVmObject& object, PbFieldId field);

// Assigns an integer field and moves or sizes the window to match; false
// for a field that is not an integer one.
bool AssignIntegerField(CVmObject& object, PbFieldId field, long value);

// Puts the object's window where its x, y, width and height say, without
// showing it.
void PlaceWindow(const CVmObject& object);

enum EVmField : PbFieldId {
  kFieldX = 1,
  kFieldY,
  kFieldWidth,
  kFieldHeight,
  kFieldVisible,
  kFieldEnabled,
};

}  // namespace pbrt::vm

#endif  // VELMORA_PBRT_VM_VM_FIELDS_H_
