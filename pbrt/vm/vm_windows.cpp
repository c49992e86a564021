#include "vm/vm_windows.h"

#include "vm/vm_engine.h"
#include "vm/vm_fields.h"
#include "vm/vm_objects.h"

namespace pbrt::vm {
namespace {

const char kWindowClass[] = "PbrtWindow";

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ThisModule), &module);
  return module;
}

bool RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = ThisModule();
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// Created without WS_VISIBLE and never shown; a tool window, so that not
// even a task bar button stands for it.
HWND CreateHiddenWindow() {
  if (!RegisterWindowClass()) return nullptr;
  return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kWindowClass, "",
                         WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, 0, 0,
                         EngineUnitsToPixels(kWindowWidth, true), EngineUnitsToPixels(kWindowHeight, false), nullptr,
                         nullptr, ThisModule(), nullptr);
}

// A 16-bit integer or a long.
bool NumberArg(const PbValue* args, long argCount, long index, long& number) {
  if (index >= argCount) return false;
  if (args[index].Kind == kPbKindInteger && args[index].Info != kPbInfoArray) {
    number = static_cast<std::int16_t>(args[index].Value & 0xFFFFu);
    return true;
  }
  if (args[index].Kind == kPbKindLong) {
    number = static_cast<std::int32_t>(args[index].Value);
    return true;
  }
  return false;
}

PbValue IntegerResult(short value) {
  return PbValue{static_cast<std::uint16_t>(value), kPbInfoInteger, kPbKindInteger};
}

bool IsA(EVmClass cls, EVmClass ancestor) {
  for (; cls != EVmClass::None; cls = ParentClass(cls)) {
    if (cls == ancestor) return true;
  }
  return false;
}

// The class a call opens: the named one, which the reference variable in
// args[0] (its kind word the high half of its class handle) must be able to
// hold; with no name, the variable's own class. None when neither works.
EVmClass ClassToOpen(const PbValue* args, long argCount, long nameIndex) {
  EVmClass variable = ClassOf(static_cast<PbClassHandle>(args[0].Kind) << 16);
  if (nameIndex >= argCount) return variable;
  std::string name;
  if (!StringArg(args, argCount, nameIndex, name)) return EVmClass::None;
  EVmClass named = FindClass(name);
  if (named == EVmClass::None || (variable != EVmClass::None && !IsA(named, variable))) return EVmClass::None;
  return named;
}

CVmObject* LiveObject(CVmContext& context, const PbValue& value) {
  CVmObject* object = State().FindObject(AddressFromPbWord<PbObjectInstanceData>(value.Value));
  return object != nullptr && object->Session == context.Record ? object : nullptr;
}

long Open(CVmContext& context, PbValue* args, long argCount, PbValue* out) {
  if (argCount < 1 || ClassToOpen(args, argCount, 1) != EVmClass::Window) return -1;
  HWND window = CreateHiddenWindow();
  if (window == nullptr) return -1;
  PbObjectInstance instance = State().CreateObject(context, EVmObjectKind::Window, EVmClass::Window, nullptr, false);
  CVmObject* object = State().FindObject(instance);
  if (object == nullptr) {
    DestroyWindow(window);
    return -1;
  }
  object->Window = window;
  if (!InitFields(*object, 0, 0, kWindowWidth, kWindowHeight, false)) {
    State().DestroyObject(instance);
    return -1;
  }
  args[0] = ObjectValue(instance, EVmClass::Window);
  *out = IntegerResult(1);
  return 0;
}

long Close(CVmContext& context, PbValue* args, long argCount, PbValue* out) {
  CVmObject* object = argCount >= 1 ? LiveObject(context, args[0]) : nullptr;
  if (object == nullptr || object->Kind != EVmObjectKind::Window) return -1;
  State().DestroyObject(AddressFromPbWord<PbObjectInstanceData>(args[0].Value));
  *out = IntegerResult(1);
  return 0;
}

long Handle(CVmContext& context, PbValue* args, long argCount, PbValue* out) {
  if (argCount < 1) return -1;
  CVmObject* object = LiveObject(context, args[0]);
  HWND handle = object == nullptr                       ? nullptr
                : object->Kind == EVmObjectKind::Window ? object->Window
                : object->Kind == EVmObjectKind::DwNode ? nullptr
                                                        : object->Dw;
  *out = PbValue{PbWordFromHandle(handle), kPbInfoLong, kPbKindLong};
  return 0;
}

}  // namespace

EVmRoutine FindWindowSystemRoutine(const std::string& lower) {
  if (lower == "open") return EVmRoutine::Open;
  if (lower == "close") return EVmRoutine::Close;
  if (lower == "handle") return EVmRoutine::Handle;
  return EVmRoutine::None;
}

long InvokeWindowSystemRoutine(CVmContext& context, EVmRoutine routine, PbValue* args, long argCount, PbValue* out) {
  if ((argCount > 0 && args == nullptr) || out == nullptr) return -1;
  switch (routine) {
    case EVmRoutine::Open:
      return Open(context, args, argCount, out);
    case EVmRoutine::Close:
      return Close(context, args, argCount, out);
    case EVmRoutine::Handle:
      return Handle(context, args, argCount, out);
    default:
      return -1;
  }
}

long ResizeWindow(CVmObject& object, PbValue* args, long argCount, PbValue* out) {
  long width = 0;
  long height = 0;
  if (!NumberArg(args, argCount, 0, width) || !NumberArg(args, argCount, 1, height)) return -1;
  if (width < 0 || height < 0 || width > 0x7FFF || height > 0x7FFF) {
    *out = IntegerResult(-1);
    return 0;
  }
  AssignIntegerField(object, kFieldWidth, width);
  AssignIntegerField(object, kFieldHeight, height);
  *out = IntegerResult(1);
  return 0;
}

long OpenUserObject(CVmContext& context, PbObjectInstance window, PbValue* args, long argCount, PbValue* out) {
  CVmObject* owner = State().FindObject(window);
  if (owner == nullptr || owner->Kind != EVmObjectKind::Window || argCount < 2) return -1;
  if (ClassToOpen(args, argCount, 1) != EVmClass::DataWindow) return -1;
  long x = 0;
  long y = 0;
  if ((argCount > 2 && !NumberArg(args, argCount, 2, x)) || (argCount > 3 && !NumberArg(args, argCount, 3, y))) {
    return -1;
  }
  HWND control =
      EngineCreateControl(owner->Window, EngineUnitsToPixels(x, true), EngineUnitsToPixels(y, false),
                          EngineUnitsToPixels(kControlWidth, true), EngineUnitsToPixels(kControlHeight, false));
  if (control == nullptr) return -1;
  std::string key = "userobject|" + std::to_string(reinterpret_cast<std::uintptr_t>(control));
  PbObjectInstance instance =
      State().CreateObject(context, EVmObjectKind::WindowControl, EVmClass::DataWindow, control, true, window, key);
  CVmObject* object = State().FindObject(instance);
  if (object == nullptr) {
    EngineDestroyDataStore(control);
    return -1;
  }
  if (!InitFields(*object, x, y, kControlWidth, kControlHeight, true)) {
    State().DestroyObject(instance);
    return -1;
  }
  args[0] = ObjectValue(instance, EVmClass::DataWindow);
  *out = IntegerResult(1);
  return 0;
}

long CloseUserObject(PbObjectInstance window, PbValue* args, long argCount, PbValue* out) {
  if (argCount < 1) return -1;
  PbObjectInstance instance = AddressFromPbWord<PbObjectInstanceData>(args[0].Value);
  CVmObject* control = State().FindObject(instance);
  if (control == nullptr || control->Kind != EVmObjectKind::WindowControl || control->Parent != window) {
    *out = IntegerResult(-1);
    return 0;
  }
  State().DestroyObject(instance);
  *out = IntegerResult(1);
  return 0;
}

}  // namespace pbrt::vm
