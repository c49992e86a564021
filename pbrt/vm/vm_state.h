// The object runtime's state: runtime contexts, object instances, the
// strings and arrays handed out, and the host's registrations. Everything
// a caller may hand back (obthis, instances, strings, array descriptors) is
// looked up here before it is used, so a stale or foreign value gets a
// harmless answer instead of a crash.
//
// One recursive lock guards it all: routines run by name may call back into
// the runtime on the same thread.
#ifndef VELMORA_PBRT_VM_VM_STATE_H_
#define VELMORA_PBRT_VM_VM_STATE_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "abi/pb_handles.h"
#include "abi/pb_value.h"
#include "vm/vm_classes.h"
#include "vm/vm_host.h"
#include "vm/vm_records.h"

namespace pbrt::vm {

// What an instance is.
enum class EVmObjectKind {
  DataStore,          // "datastore": its DataWindow comes with Create, or from the host
  DataWindowControl,  // a DataWindow control the host made
  DwNode,             // an object of a DataWindow's object tree: `object`, `object.datawindow`, ...
  Report,             // the nested report object of one parent row
  Window,             // "window": a hidden top-level window ("open")
  WindowControl,      // a DataWindow control opened on a window ("openuserobject")
};

struct CVmObject {
  PbObThis Session = nullptr;  // the context that owns it
  EVmObjectKind Kind = EVmObjectKind::DataStore;
  EVmClass Class = EVmClass::DataStore;
  CVmInstanceRecord* Record = nullptr;
  HWND Dw = nullptr;      // the DataWindow it is or belongs to
  bool OwnsDw = false;    // destroyed with the object
  std::string Path;       // DwNode: the property path below `object` ("" for the root)
  HWND Window = nullptr;  // Window: its own window, destroyed with it after its controls
  PbObjectInstance Parent = nullptr;
  // Objects made from this one (attribute nodes, reports per row, the
  // controls of a window), owned.
  std::map<std::string, PbObjectInstance> Children;
  // Instance fields (vm/vm_fields.h) by field id - 1; sized once, so the
  // slots ob_instance_lv hands out stay put while the object lives.
  std::vector<PbValue> Fields;
  long References = 0;  // instance references of field update packets not cleared
};

// One export call the host is running.
struct CVmFrame {
  std::vector<PbValue> Args;
  std::size_t Next = 0;
  int ResultState = 0;  // 0 none declared, 1 no return value, 2 a value
  PbValue Result = {};
};

enum class EVmRoutine : std::uintptr_t {
  None = 0,
  Create = 1,
  GetAttribute,
  GetAttributeItem,
  Resize,
  OpenUserObject,
  CloseUserObject,
  Open,  // system functions
  Close,
  Handle,
  FirstHost = 0x100,  // host routines follow, by registration
};

struct CVmHostRoutine {
  PbGroupHandle Group;
  std::string Name;         // lower-cased
  VmHostFunction Function;  // vm/vm_host.h
  void* User;
};

// A by-reference binding of a call's first argument.
struct CVmBinding {
  PbValue* Args;
  PbValue* Variable;
};

struct CVmContext {
  void* Record = nullptr;                   // the obthis memory, kObThisSize bytes
  std::vector<PbObjectInstance> Instances;  // top-level objects, in creation order
  std::vector<void*> Strings;               // ob_dup_string copies
  std::unordered_set<void*> Times;          // ob_alloc_time records not yet freed
  std::vector<void*> Arrays;                // descriptors, storages and element blocks
  std::vector<CVmFrame> Frames;
  std::vector<CVmBinding> Bindings;
  PbValue ReturnValue = {};  // of the last global routine
  PbValue Scratch = {};      // answered where no real slot exists
  long LiveLvalues = 0;
  std::map<std::string, long> Failures;           // injected: point -> calls left to fail (-1: all)
  std::unordered_set<std::string> Hidden;         // routine names the searches do not find
  std::map<std::string, std::string> ReportRows;  // "<dw>|<report>|<row>" -> data text from the host
  CVmStorageHeap* StorageHeap = nullptr;          // its word is in the record
  std::unordered_set<CVmRefPacket*> Packets;      // field update packets not freed
};

class CVmState {
 public:
  std::recursive_mutex Mutex;

  CVmContext* FindContext(PbObThis obthis);
  // The context whose storage heap that is; null for any other value.
  CVmContext* FindContextOfHeap(const void* heap);
  CVmObject* FindObject(PbObjectInstance instance);
  // Any live string this runtime handed out; null for other values.
  const char* FindString(std::uint32_t value);
  CVmArrayStorage* FindStorage(std::uint32_t value);
  CVmArrayDescriptor* FindDescriptor(const void* descriptor);

  PbObThis CreateContext();
  void DestroyContext(PbObThis obthis);

  // A copy in low memory owned by the context; null when out of memory.
  char* DupString(CVmContext& context, const char* text, std::size_t length);
  // A new array of `count` elements (zeroed when items is null).
  CVmArrayDescriptor* CreateArray(CVmContext& context, std::uint32_t itemType, const PbValue* items, long count);
  // Grows the storage to at least `count` elements; false when out of memory.
  bool GrowArray(CVmContext& context, CVmArrayStorage& storage, std::uint32_t count);

  // A new object owned by the context (top-level) or by `parent` under `key`.
  PbObjectInstance CreateObject(CVmContext& context, EVmObjectKind kind, EVmClass cls, HWND dw, bool ownsDw,
                                PbObjectInstance parent = nullptr, const std::string& key = {});
  // Destroys the object with everything made from it.
  void DestroyObject(PbObjectInstance instance);

  // Live objects of a context of one kind, and the instance references its
  // objects hold.
  long CountObjects(PbObThis session, EVmObjectKind kind) const;
  long CountReferences(PbObThis session) const;

  // A field update packet of `field` of `instance`, which holds a reference
  // to the instance; null when out of memory.
  CVmRefPacket* CreatePacket(CVmContext& context, PbObjectInstance instance, PbFieldId field);
  void FreePacket(CVmContext& context, CVmRefPacket* packet);

  // Consumes one injected failure of `point`; true when the call must fail.
  bool TakeFailure(CVmContext& context, const std::string& point);

  std::vector<CVmHostRoutine> HostRoutines;
  bool RunningExe = true;

 private:
  std::unordered_map<PbObThis, std::unique_ptr<CVmContext>> Contexts;
  std::unordered_map<PbObjectInstance, std::unique_ptr<CVmObject>> Objects;
  std::unordered_set<std::uint32_t> Strings;
  std::unordered_set<std::uint32_t> Storages;
  std::unordered_set<const void*> Descriptors;
  std::uint32_t NextSerial = 1;
};

CVmState& State();

}  // namespace pbrt::vm

#endif  // VELMORA_PBRT_VM_VM_STATE_H_
