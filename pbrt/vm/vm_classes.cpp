#include "vm/vm_classes.h"

#include <cctype>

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

bool SameNoCase(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i])) return false;
  }
  return i == a.size() && b[i] == '\0';
}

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
    if (SameNoCase(name, entry.Name)) return entry.Class;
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
