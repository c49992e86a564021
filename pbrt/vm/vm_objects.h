// The PowerScript functions of the runtime's own objects, found and run by
// name (letter case ignored):
//   datastore, DataWindow control  Create(syntax) -> 1, or -1 when the syntax
//                                  does not compile (the old DataWindow stays)
//                                  __get_attribute("object", flag) -> the object tree
//   object tree node               __get_attribute(name, flag): one link deeper;
//                                  the first link ("datawindow" or an object
//                                  name) is an object, a deeper one is the
//                                  Describe text of the path when flag is true
//                                  and an object otherwise
//   the tree's root                __get_attribute_item(report, 1, {row}, flag)
//                                  -> the nested report of that parent row
//   nested report                  __get_attribute("object", flag) -> its tree
//   window, its DataWindow controls  see vm/vm_windows.h
// Each __ name is also answered under its name without the two underscores.
// Objects made by these calls belong to the object they came from: asking
// twice gives the same instance, and they die with it.
#ifndef VELMORA_PBRT_VM_VM_OBJECTS_H_
#define VELMORA_PBRT_VM_VM_OBJECTS_H_

#include <string>

#include "vm/vm_state.h"

namespace pbrt::vm {

// The routine of that name the object answers; None when it has none (or
// the host hid the name).
EVmRoutine FindObjectRoutine(const CVmContext& context, const CVmObject& object, const std::string& name);

// Runs it; 0 on success with the return value in *out, -1 on failure.
long InvokeObjectRoutine(CVmContext& context, PbObjectInstance instance, EVmRoutine routine, PbValue* args,
                         long argCount, PbValue* out);

// An object as a PbValue: its instance in the 32-bit value.
PbValue ObjectValue(PbObjectInstance instance, EVmClass cls);

// The text of string argument `index` of a routine's arguments; false when
// there is no such argument or it is no string of this runtime.
bool StringArg(const PbValue* args, long argCount, long index, std::string& text);

// The key of host-given rows of a nested report.
std::string ReportRowsKey(HWND dw, const std::string& report, long row);

std::string LowerAscii(const std::string& text);

}  // namespace pbrt::vm

#endif  // VELMORA_PBRT_VM_VM_OBJECTS_H_
