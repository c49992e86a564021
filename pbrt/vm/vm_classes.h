// The system classes the object runtime knows by name. A class handle
// carries the class's number in its high 16 bits and 0 in its low 16 bits,
// so callers that test the low half for a descendant never need the parent.
#ifndef VELMORA_PBRT_VM_VM_CLASSES_H_
#define VELMORA_PBRT_VM_VM_CLASSES_H_

#include <cstdint>
#include <string_view>

#include "abi/pb_handles.h"

namespace pbrt::vm {

enum class EVmClass : std::uint16_t {
  None = 0,
  PowerObject,
  NonVisualObject,
  DataStore,
  GraphicObject,
  WindowObject,
  DragObject,
  DataWindow,
  Window,
  UserObject,
  DwObject,
};

PbClassHandle ClassHandle(EVmClass cls);
EVmClass ClassOf(PbClassHandle handle);
// By name, any letter case; None for a name the runtime does not know.
EVmClass FindClass(std::string_view name);
// None for PowerObject and for unknown classes.
EVmClass ParentClass(EVmClass cls);

// Group handles of global names: the "systemfunctions" group and the one
// of the host's own global functions. They never collide with class handles.
constexpr PbGroupHandle kSystemFunctionsGroup = 0x7F010000u;
constexpr PbGroupHandle kGlobalFunctionsGroup = 0x7F020000u;

}  // namespace pbrt::vm

#endif  // VELMORA_PBRT_VM_VM_CLASSES_H_
