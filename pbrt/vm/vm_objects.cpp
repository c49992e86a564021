/*
 * Runs the PowerScript routines of the runtime's own objects: DataStores, DataWindow controls, the
 * object tree hung off them and nested reports. FindObjectRoutine maps a name to an EVmRoutine for
 * an object kind, and InvokeObjectRoutine dispatches it. Every object these routines create is
 * registered in its owner's Children under a key (the tree path, or "report|name|row"), so a
 * repeated request returns the same instance. The shared state reached through State() holds the
 * objects and strings.
 */
#include "vm/vm_objects.h"

#include <cctype>

#include "vm/vm_engine.h"
#include "vm/vm_low_heap.h"
#include "vm/vm_windows.h"

namespace pbrt::vm {
namespace {

bool FlagArg(const PbValue* args, long argCount, long index) {
  // A flag is set only for a boolean argument whose low 16 bits are non-zero; a missing argument
  // reads as false.
  return index < argCount && args[index].Kind == kPbKindBoolean && (args[index].Value & 0xFFFFu) != 0;
}

// Element 0 of an array argument as a long: the parent row.
bool RowArg(const PbValue* args, long argCount, long index, long& row) {
  if (index >= argCount) return false;
  // The descriptor and its storage are both checked against the state's registries before any
  // element is read.
  CVmArrayDescriptor* descriptor = State().FindDescriptor(AddressFromPbWord<void>(args[index].Value));
  CVmArrayStorage* storage = descriptor ? State().FindStorage(descriptor->Storage) : nullptr;
  if (storage == nullptr || storage->Count < 1) return false;
  const PbValue& element = static_cast<const PbValue*>(AddressFromPbWord<void>(storage->Items))[0];
  // The element's 32-bit value is sign-extended, so 0xFFFFFFFF gives row -1.
  row = static_cast<long>(static_cast<std::int32_t>(element.Value));
  return true;
}

bool ReturnString(CVmContext& context, const std::string& text, PbValue* out) {
  // The copy is recorded with the context, so it is freed when the context is destroyed.
  char* copy = State().DupString(context, text.data(), text.size());
  if (copy == nullptr) return false;
  *out = PbValue{PbWordFromAddress(copy), kPbInfoString, kPbKindString};
  return true;
}

// The child made under `key`, made by `make` on the first request.
template <typename F>
PbObjectInstance Child(CVmObject& object, const std::string& key, F make) {
  // Child does not insert into Children itself: make calls CreateObject with this object as parent
  // and the same key, and CreateObject records the new instance there.
  auto it = object.Children.find(key);
  if (it != object.Children.end()) return it->second;
  return make();
}

long Create(CVmContext& context, PbObjectInstance instance, CVmObject& object, PbValue* args, long argCount,
            PbValue* out) {
  std::string syntax;
  // Tree nodes and nested reports have no Create.
  if (object.Kind == EVmObjectKind::DwNode || object.Kind == EVmObjectKind::Report) return -1;
  if (!StringArg(args, argCount, 0, syntax)) return -1;
  std::int16_t result = -1;
  std::string error;
  // A pending "create" failure is used up here even when the syntax would compile.
  bool refused = State().TakeFailure(context, "create");
  if (object.Kind == EVmObjectKind::WindowControl) {
    // A control keeps its handle: the engine compiles into its window.
    if (!refused && EngineCompileInto(object.Dw, syntax, error)) {
      while (!object.Children.empty()) State().DestroyObject(object.Children.begin()->second);
      result = 1;
    }
    *out = PbValue{static_cast<std::uint16_t>(result), kPbInfoInteger, kPbKindInteger};
    // The routine itself succeeds and returns 0; a failed compile shows up only as -1 in the
    // integer result.
    return 0;
  }
  HWND dw = refused ? nullptr : EngineCreateDataStore(syntax, error);
  if (dw != nullptr) {
    // The objects of the old DataWindow go with it.
    while (!object.Children.empty()) State().DestroyObject(object.Children.begin()->second);
    // The instance is looked up again after its children are gone; if it is no longer registered,
    // the new DataStore is destroyed rather than left without an owner.
    CVmObject* self = State().FindObject(instance);
    if (self == nullptr) {
      EngineDestroyDataStore(dw);
      return -1;
    }
    // A DataStore that this object owns is replaced, never leaked; a borrowed handle is simply
    // dropped.
    if (self->OwnsDw) EngineDestroyDataStore(self->Dw);
    self->Dw = dw;
    self->OwnsDw = true;
    result = 1;
  }
  *out = PbValue{static_cast<std::uint16_t>(result), kPbInfoInteger, kPbKindInteger};
  return 0;
}

long GetAttribute(CVmContext& context, PbObjectInstance instance, CVmObject& object, PbValue* args, long argCount,
                  PbValue* out) {
  std::string name;
  if (!StringArg(args, argCount, 0, name)) return -1;
  name = LowerAscii(name);
  bool last = FlagArg(args, argCount, 1);
  if (object.Dw == nullptr) return -1;
  // On a DataStore, control or report, only "object" is answered, and it yields the tree root: a
  // node with an empty Path, stored under the key "object".
  if (object.Kind != EVmObjectKind::DwNode) {
    if (name != "object") return -1;
    HWND dw = object.Dw;
    PbObjectInstance root = Child(object, "object", [&] {
      return State().CreateObject(context, EVmObjectKind::DwNode, EVmClass::DwObject, dw, false, instance, "object");
    });
    if (root == nullptr) return -1;
    *out = ObjectValue(root, EVmClass::DwObject);
    return 0;
  }
  std::string path = object.Path.empty() ? name : object.Path + "." + name;
  bool firstLink = object.Path.empty();
  // Any first link other than "datawindow" must be an object that Describe knows: "name.type" must
  // come back non-empty and not "?".
  if (firstLink && name != "datawindow") {
    std::string type;
    if (!EngineDescribe(object.Dw, name + ".type", type) || type.empty() || type == "?") return -1;
  }
  // The flag is ignored on the first link, which always gives a node. On deeper links it returns
  // Describe text: "datawindow" then "color" with the flag set answers
  // Describe("datawindow.color").
  if (last && !firstLink) {
    std::string text;
    if (!EngineDescribe(object.Dw, path, text)) return -1;
    return ReturnString(context, text, out) ? 0 : -1;
  }
  HWND dw = object.Dw;
  // Nodes are keyed by their full dotted path, so "datawindow.color" asked twice gives the same
  // node.
  PbObjectInstance node = Child(object, path, [&] {
    PbObjectInstance made =
        State().CreateObject(context, EVmObjectKind::DwNode, EVmClass::DwObject, dw, false, instance, path);
    if (CVmObject* madeObject = State().FindObject(made)) madeObject->Path = path;
    return made;
  });
  if (node == nullptr) return -1;
  *out = ObjectValue(node, EVmClass::DwObject);
  return 0;
}

long GetAttributeItem(CVmContext& context, PbObjectInstance instance, CVmObject& object, PbValue* args, long argCount,
                      PbValue* out) {
  std::string name;
  long row = 0;
  // Only the tree root answers this routine; the report name is argument 0, and the parent row is
  // element 0 of the array in argument 2.
  if (object.Kind != EVmObjectKind::DwNode || !object.Path.empty()) return -1;
  if (!StringArg(args, argCount, 0, name) || !RowArg(args, argCount, 2, row)) return -1;
  name = LowerAscii(name);
  // With report "D_Sub" and row 3, the key is "report|d_sub|3".
  std::string key = "report|" + name + "|" + std::to_string(row);
  HWND parent = object.Dw;
  PbObjectInstance report = Child(object, key, [&]() -> PbObjectInstance {
    // Rows that the host gave through VmHostSetReportRows replace the ones the nest arguments
    // would select; when none are given, null is passed on.
    auto given = context.ReportRows.find(ReportRowsKey(parent, name, row));
    const char* rows = given == context.ReportRows.end() ? nullptr : given->second.c_str();
    std::string error;
    HWND dw = EngineCreateReportStore(parent, name, row, rows, error);
    if (dw == nullptr) return nullptr;
    PbObjectInstance made =
        State().CreateObject(context, EVmObjectKind::Report, EVmClass::DwObject, dw, true, instance, key);
    if (made == nullptr) EngineDestroyDataStore(dw);
    return made;
  });
  if (report == nullptr) return -1;
  *out = ObjectValue(report, EVmClass::DwObject);
  return 0;
}

}  // namespace

bool StringArg(const PbValue* args, long argCount, long index, std::string& text) {
  if (index >= argCount) return false;
  // Only words registered by DupString resolve, so a value that is not a string of this runtime is
  // rejected.
  const char* value = State().FindString(args[index].Value);
  if (value == nullptr) return false;
  text = value;
  return true;
}

std::string LowerAscii(const std::string& text) {
  std::string lower = text;
  // Each char goes through unsigned char, because std::tolower on a negative char value is
  // undefined.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string ReportRowsKey(HWND dw, const std::string& report, long row) {
  // The key is built from the handle's numeric value, the lower-cased report name and the row, so
  // report names match without regard to case.
  return std::to_string(reinterpret_cast<std::uintptr_t>(dw)) + "|" + LowerAscii(report) + "|" + std::to_string(row);
}

PbValue ObjectValue(PbObjectInstance instance, EVmClass cls) {
  // Info is 0, and the kind word carries the class number.
  return PbValue{PbWordFromAddress(instance), 0, static_cast<std::uint16_t>(cls)};
}

EVmRoutine FindObjectRoutine(const CVmContext& context, const CVmObject& object, const std::string& name) {
  // Hidden names are matched exactly, before lower-casing: hiding "Create" leaves "create"
  // visible.
  if (context.Hidden.count(name) != 0) return EVmRoutine::None;
  std::string lower = LowerAscii(name);
  // A window answers only Resize, OpenUserObject and CloseUserObject.
  if (object.Kind == EVmObjectKind::Window) {
    if (lower == "resize") return EVmRoutine::Resize;
    if (lower == "openuserobject") return EVmRoutine::OpenUserObject;
    if (lower == "closeuserobject") return EVmRoutine::CloseUserObject;
    return EVmRoutine::None;
  }
  bool isControl = object.Kind == EVmObjectKind::WindowControl || object.Kind == EVmObjectKind::DataWindowControl;
  if (lower == "resize" && isControl) return EVmRoutine::Resize;
  bool isNode = object.Kind == EVmObjectKind::DwNode;
  if (lower == "create" && !isNode && object.Kind != EVmObjectKind::Report) return EVmRoutine::Create;
  if (lower == "__get_attribute" || lower == "get_attribute") return EVmRoutine::GetAttribute;
  if ((lower == "__get_attribute_item" || lower == "get_attribute_item") && isNode && object.Path.empty()) {
    return EVmRoutine::GetAttributeItem;
  }
  return EVmRoutine::None;
}

long InvokeObjectRoutine(CVmContext& context, PbObjectInstance instance, EVmRoutine routine, PbValue* args,
                         long argCount, PbValue* out) {
  CVmObject* object = State().FindObject(instance);
  // An unregistered instance, a null args pointer with arguments, or a null out makes the call
  // fail before any routine runs.
  if (object == nullptr || (argCount > 0 && args == nullptr) || out == nullptr) return -1;
  switch (routine) {
    case EVmRoutine::Create:
      return Create(context, instance, *object, args, argCount, out);
    case EVmRoutine::GetAttribute:
      return GetAttribute(context, instance, *object, args, argCount, out);
    case EVmRoutine::GetAttributeItem:
      return GetAttributeItem(context, instance, *object, args, argCount, out);
    case EVmRoutine::Resize:
      return ResizeWindow(*object, args, argCount, out);
    case EVmRoutine::OpenUserObject:
      return OpenUserObject(context, instance, args, argCount, out);
    case EVmRoutine::CloseUserObject:
      return CloseUserObject(instance, args, argCount, out);
    default:
      return -1;
  }
}

}  // namespace pbrt::vm
