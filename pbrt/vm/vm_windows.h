// Windows and the DataWindow controls opened on them, as PowerScript makes
// them (names in any letter case):
//   system functions  Open(ref window w, "window") -> 1; w gets a new window
//                     Close(window) -> 1
//                     Handle(object) -> the window handle of a window or of a
//                     DataWindow control or store (a long), 0 for others
//   window            Resize(width, height) -> 1, or -1 for a negative size
//                     OpenUserObject(ref datawindow c, "datawindow" [, x, y])
//                     -> 1; c gets a new DataWindow control on the window
//                     CloseUserObject(control) -> 1, or -1 for an object
//                     that is not a control of this window
//   control           Resize(width, height), as for a window
// Sizes and positions are PowerBuilder units. A class that is not "window"
// (Open) or "datawindow" (OpenUserObject), or one the reference variable
// cannot hold, and Close of anything but a live window make the call fail,
// as PowerBuilder's execution errors do.
//
// A window is a real top-level window that is never shown: it stays hidden
// wherever it is put. Its controls are child windows of the DataWindow
// engine, so their handles are DataWindow handles; "create" compiles into
// a control without changing its handle. Close destroys the controls, then
// the window; the context's end closes what is left. The windows belong to
// the thread that opened them, which must also close them.
#ifndef VELMORA_PBRT_VM_VM_WINDOWS_H_
#define VELMORA_PBRT_VM_VM_WINDOWS_H_

#include <string>

#include "vm/vm_state.h"

namespace pbrt::vm {

// The system function of that (lower-cased) name; None when not one of these.
EVmRoutine FindWindowSystemRoutine(const std::string& lower);
// Runs it; 0 with the return value in *out, -1 when the call fails.
long InvokeWindowSystemRoutine(CVmContext& context, EVmRoutine routine, PbValue* args, long argCount, PbValue* out);

// Object functions of windows and controls; the same results.
long ResizeWindow(CVmObject& object, PbValue* args, long argCount, PbValue* out);
long OpenUserObject(CVmContext& context, PbObjectInstance window, PbValue* args, long argCount, PbValue* out);
long CloseUserObject(PbObjectInstance window, PbValue* args, long argCount, PbValue* out);

}  // namespace pbrt::vm

#endif  // VELMORA_PBRT_VM_VM_WINDOWS_H_
