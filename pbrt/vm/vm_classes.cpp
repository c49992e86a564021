#include "vm/vm_classes.h"

#include "dwsyntax/dw_text.h"

namespace pbrt::vm {
namespace {

struct CClassEntry {
  const char* Name;
  EVmClass Class;
  EVmClass Parent;
};

const CClassEntry kClasses[] = {
    {"powerobject", EVmClass::PowerObject, EVmClass::None},
    {"nonvisualobject", EVmClass::NonVisualObject, EVmClass::PowerObject},
    {"datastore", EVmClass::DataStore, EVmClass::NonVisualObject},
    {"graphicobject", EVmClass::GraphicObject, EVmClass::PowerObject},
    {"windowobject", EVmClass::WindowObject, EVmClass::GraphicObject},
    {"dragobject", EVmClass::DragObject, EVmClass::WindowObject},
    {"datawindow", EVmClass::DataWindow, EVmClass::DragObject},
    {"window", EVmClass::Window, EVmClass::GraphicObject},
    {"userobject", EVmClass::UserObject, EVmClass::DragObject},
    {"dwobject", EVmClass::DwObject, EVmClass::PowerObject},
};

}  // namespace

PbClassHandle ClassHandle(EVmClass cls) { return static_cast<PbClassHandle>(cls) << 16; }

EVmClass ClassOf(PbClassHandle handle) {
  if ((handle & 0xFFFFu) != 0) return EVmClass::None;
  std::uint32_t number = handle >> 16;
  for (const CClassEntry& entry : kClasses) {
    if (static_cast<std::uint32_t>(entry.Class) == number) return entry.Class;
  }
  return EVmClass::None;
}

EVmClass FindClass(std::string_view name) {
  for (const CClassEntry& entry : kClasses) {
    if (dwsyntax::EqualsNoCase(name, entry.Name)) return entry.Class;
  }
  return EVmClass::None;
}

EVmClass ParentClass(EVmClass cls) {
  for (const CClassEntry& entry : kClasses) {
    if (entry.Class == cls) return entry.Parent;
  }
  return EVmClass::None;
}

}  // namespace pbrt::vm
