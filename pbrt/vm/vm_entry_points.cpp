#include "vm/vm_entry_points.h"

#include <cstring>
#include <type_traits>

#include "abi/pb_entry_point_types.h"
#include "vm/vm_fields.h"
#include "vm/vm_low_heap.h"
#include "vm/vm_objects.h"
#include "vm/vm_state.h"
#include "vm/vm_windows.h"

// The exports must have exactly the types the library calls them through.
static_assert(std::is_same_v<decltype(&ob_dup_string), PbFn_ob_dup_string>);
static_assert(std::is_same_v<decltype(&ob_alloc_time), PbFn_ob_alloc_time>);
static_assert(std::is_same_v<decltype(&ob_free_memory), PbFn_ob_free_memory>);
static_assert(std::is_same_v<decltype(&ob_narray_create_dynamic), PbFn_ob_narray_create_dynamic>);
static_assert(std::is_same_v<decltype(&ob_dynarray_grow), PbFn_ob_dynarray_grow>);
static_assert(std::is_same_v<decltype(&ob_dynarray_index), PbFn_ob_dynarray_index>);
static_assert(std::is_same_v<decltype(&ob_array_item_init_callback), PbFn_ob_array_item_init_callback>);
static_assert(std::is_same_v<decltype(&ot_get_next_evaled_arg), PbFn_ot_get_next_evaled_arg>);
static_assert(std::is_same_v<decltype(&ot_get_valptr), PbFn_ot_get_valptr>);
static_assert(std::is_same_v<decltype(&ot_get_string_value), PbFn_ot_get_string_value>);
static_assert(std::is_same_v<decltype(&ot_array_num_items), PbFn_ot_array_num_items>);
static_assert(std::is_same_v<decltype(&ot_array_index), PbFn_ot_array_index>);
static_assert(std::is_same_v<decltype(&ot_set_return_val), PbFn_ot_set_return_val>);
static_assert(std::is_same_v<decltype(&ot_no_return_val), PbFn_ot_no_return_val>);
static_assert(std::is_same_v<decltype(&ot_assign_lvalue_obinst), PbFn_ot_assign_lvalue_obinst>);
static_assert(std::is_same_v<decltype(&ot_free_out_node), PbFn_ot_free_out_node>);
static_assert(std::is_same_v<decltype(&ob_get_class_from_name), PbFn_ob_get_class_from_name>);
static_assert(std::is_same_v<decltype(&ob_get_parent_class), PbFn_ob_get_parent_class>);
static_assert(std::is_same_v<decltype(&ob_global_reference), PbFn_ob_global_reference>);
static_assert(std::is_same_v<decltype(&ob_get_obinst_class_hndl), PbFn_ob_get_obinst_class_hndl>);
static_assert(std::is_same_v<decltype(&ob_named_field_info), PbFn_ob_named_field_info>);
static_assert(std::is_same_v<decltype(&ob_instance_lv), PbFn_ob_instance_lv>);
static_assert(std::is_same_v<decltype(&ob_destroy_obinst), PbFn_ob_destroy_obinst>);
static_assert(std::is_same_v<decltype(&rt_create_obinst), PbFn_rt_create_obinst>);
static_assert(std::is_same_v<decltype(&rt_is_running_exe), PbFn_rt_is_running_exe>);
static_assert(std::is_same_v<decltype(&rtRoutineSearch), PbFn_rtRoutineSearch>);
static_assert(std::is_same_v<decltype(&rtRoutineExec), PbFn_rtRoutineExec>);
static_assert(std::is_same_v<decltype(&rtReturnValGet), PbFn_rtReturnValGet>);
static_assert(std::is_same_v<decltype(&ob_invoke_static), PbFn_ob_invoke_static>);
static_assert(std::is_same_v<decltype(&rtReferenceArgCreate), PbFn_rtReferenceArgCreate>);
static_assert(std::is_same_v<decltype(&rtReferenceArgFree), PbFn_rtReferenceArgFree>);
static_assert(std::is_same_v<decltype(&FN_DWGetHandle), PbFn_FN_DWGetHandle>);
static_assert(std::is_same_v<decltype(&pbstg_fee), PbFn_pbstg_fee>);
static_assert(std::is_same_v<decltype(&ob_instance_fldupdate_refpkt), PbFn_ob_instance_fldupdate_refpkt>);
static_assert(std::is_same_v<decltype(&ot_assign_ref_int), PbFn_ot_assign_ref_int>);
static_assert(std::is_same_v<decltype(&ob_clear_instance_ref), PbFn_ob_clear_instance_ref>);

using pbrt::vm::CVmContext;
using pbrt::vm::CVmObject;
using pbrt::vm::State;

namespace {

PbValue g_scratch = {};  // answered without a context

typedef std::lock_guard<std::recursive_mutex> CLock;

PbValue* Scratch(CVmContext* context) {
  PbValue* slot = context ? &context->Scratch : &g_scratch;
  *slot = PbValue{};
  return slot;
}

pbrt::vm::CVmArrayStorage* StorageOf(PbArrayDescriptor* array) {
  pbrt::vm::CVmArrayDescriptor* descriptor = State().FindDescriptor(array);
  return descriptor ? State().FindStorage(descriptor->Storage) : nullptr;
}

PbValue* Element(pbrt::vm::CVmArrayStorage& storage, long index) {
  return static_cast<PbValue*>(AddressFromPbWord<void>(storage.Items)) + index;
}

// A by-reference first argument takes what the routine left in it.
void ApplyBindings(CVmContext& context, PbValue* args, long argCount) {
  if (args == nullptr || argCount < 1) return;
  for (const pbrt::vm::CVmBinding& binding : context.Bindings) {
    if (binding.Args == args && binding.Variable != nullptr) binding.Variable->Value = args[0].Value;
  }
}

// The instance when it is one of the context's; null otherwise.
CVmObject* OwnObject(PbObThis obthis, PbObjectInstance instance) {
  CVmObject* object = State().FindObject(instance);
  return object != nullptr && object->Session == obthis && State().FindContext(obthis) != nullptr ? object : nullptr;
}

const pbrt::vm::CVmHostRoutine* HostRoutine(PbRoutine routine) {
  auto number = reinterpret_cast<std::uintptr_t>(routine);
  auto first = static_cast<std::uintptr_t>(pbrt::vm::EVmRoutine::FirstHost);
  if (number < first || number - first >= State().HostRoutines.size()) return nullptr;
  const pbrt::vm::CVmHostRoutine& host = State().HostRoutines[number - first];
  return host.Function ? &host : nullptr;
}

}  // namespace

extern "C" {

// --- values and memory -------------------------------------------------------

char* __stdcall ob_dup_string(PbObThis obthis, const char* text) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr) return nullptr;
  if (text == nullptr) text = "";
  try {
    return State().DupString(*context, text, std::strlen(text));
  } catch (...) {
    return nullptr;
  }
}

PbDateTime* __stdcall ob_alloc_time(PbObThis obthis) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr) return nullptr;
  // The runtime's record is 16 bytes: the caller's fields and room around them.
  void* block = pbrt::vm::LowHeap().Allocate(16);
  if (block == nullptr) return nullptr;
  try {
    context->Times.insert(block);
  } catch (...) {
    pbrt::vm::LowHeap().Free(block);
    return nullptr;
  }
  return static_cast<PbDateTime*>(block);
}

void __stdcall ob_free_memory(PbObThis obthis, void* block) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || context->Times.erase(block) == 0) return;
  pbrt::vm::LowHeap().Free(block);
}

// --- arrays ------------------------------------------------------------------

PbArrayDescriptor* __stdcall ob_narray_create_dynamic(PbObThis obthis, std::uint32_t, std::uint32_t itemType, long,
                                                      long, long, long, PbArrayItemInitCallback) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr) return nullptr;
  try {
    return reinterpret_cast<PbArrayDescriptor*>(State().CreateArray(*context, itemType, nullptr, 0));
  } catch (...) {
    return nullptr;
  }
}

PbStatus __stdcall ob_dynarray_grow(PbObThis obthis, PbDynArray array, long count, long) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  pbrt::vm::CVmArrayStorage* storage = State().FindStorage(PbWordFromAddress(array));
  if (context == nullptr || storage == nullptr || count < 0) return -1;
  return State().GrowArray(*context, *storage, static_cast<std::uint32_t>(count)) ? 1 : -1;
}

PbValue* __stdcall ob_dynarray_index(PbObThis obthis, PbDynArray array, long index, long) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  pbrt::vm::CVmArrayStorage* storage = State().FindStorage(PbWordFromAddress(array));
  if (context == nullptr || storage == nullptr || index < 0) return Scratch(context);
  // An index past the end grows the array, as assigning to it would.
  if (!State().GrowArray(*context, *storage, static_cast<std::uint32_t>(index) + 1)) return Scratch(context);
  return Element(*storage, index);
}

void __stdcall ob_array_item_init_callback(void) {}

long __stdcall ot_array_num_items(PbObThis, PbArrayDescriptor* array) {
  CLock lock(State().Mutex);
  pbrt::vm::CVmArrayStorage* storage = StorageOf(array);
  return storage ? static_cast<long>(storage->Count) : 0;
}

PbValue* __stdcall ot_array_index(PbObThis obthis, PbArrayDescriptor* array, long index) {
  CLock lock(State().Mutex);
  pbrt::vm::CVmArrayStorage* storage = StorageOf(array);
  if (storage == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= storage->Count) {
    return Scratch(State().FindContext(obthis));
  }
  return Element(*storage, index);
}

// --- export calls --------------------------------------------------------------

PbValue* __stdcall ot_get_next_evaled_arg(PbObThis obthis) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || context->Frames.empty()) return Scratch(context);
  pbrt::vm::CVmFrame& frame = context->Frames.back();
  if (frame.Next >= frame.Args.size()) return Scratch(context);
  return &frame.Args[frame.Next++];
}

const char* __stdcall ot_get_valptr(PbObThis, PbValue* value) {
  CLock lock(State().Mutex);
  const char* text = value ? State().FindString(value->Value) : nullptr;
  return text ? text : "";
}

const char* __stdcall ot_get_string_value(PbObThis obthis, PbValue* value) { return ot_get_valptr(obthis, value); }

void __stdcall ot_set_return_val(PbObThis obthis, const PbValue* result) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || context->Frames.empty() || result == nullptr) return;
  context->Frames.back().Result = *result;
  context->Frames.back().ResultState = 2;
}

void __stdcall ot_no_return_val(PbObThis obthis) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || context->Frames.empty()) return;
  context->Frames.back().Result = PbValue{};
  context->Frames.back().ResultState = 1;
}

PbStatus __stdcall ot_assign_lvalue_obinst(PbObThis obthis, PbValue* lvalue, PbObjectInstance instance, long) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || lvalue == nullptr) return -1;
  CVmObject* object = State().FindObject(instance);
  *lvalue = pbrt::vm::ObjectValue(instance, object ? object->Class : pbrt::vm::EVmClass::None);
  ++context->LiveLvalues;
  return 1;
}

void __stdcall ot_free_out_node(PbObThis obthis, PbValue* lvalue) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || lvalue == nullptr) return;
  *lvalue = PbValue{};
  if (context->LiveLvalues > 0) --context->LiveLvalues;
}

// --- classes, globals, fields, instances --------------------------------------

PbClassHandle __stdcall ob_get_class_from_name(PbObThis, const char* name, std::uint32_t*) {
  if (name == nullptr) return 0;
  pbrt::vm::EVmClass cls = pbrt::vm::FindClass(name);
  return cls == pbrt::vm::EVmClass::None ? 0 : pbrt::vm::ClassHandle(cls);
}

PbClassHandle __stdcall ob_get_parent_class(PbObThis, PbClassHandle cls) {
  pbrt::vm::EVmClass parent = pbrt::vm::ParentClass(pbrt::vm::ClassOf(cls));
  return parent == pbrt::vm::EVmClass::None ? 0 : pbrt::vm::ClassHandle(parent);
}

PbGroupHandle __stdcall ob_global_reference(PbObThis obthis, const char* name, std::uint32_t* status) {
  CLock lock(State().Mutex);
  std::uint32_t ignored = 0;
  if (status == nullptr) status = &ignored;
  try {
    std::string lower = name ? pbrt::vm::LowerAscii(name) : std::string();
    if (State().FindContext(obthis) != nullptr) {
      if (lower == "systemfunctions") {
        *status &= 0xFFFF0000u;
        return pbrt::vm::kSystemFunctionsGroup;
      }
      for (const pbrt::vm::CVmHostRoutine& routine : State().HostRoutines) {
        if (routine.Group == pbrt::vm::kGlobalFunctionsGroup && routine.Name == lower) {
          *status &= 0xFFFF0000u;
          return pbrt::vm::kGlobalFunctionsGroup;
        }
      }
    }
  } catch (...) {
  }
  *status |= 0xFFFFu;
  return 0;
}

PbClassHandle __stdcall ob_get_obinst_class_hndl(PbObThis, PbObjectInstance instance) {
  CLock lock(State().Mutex);
  CVmObject* object = State().FindObject(instance);
  return object ? pbrt::vm::ClassHandle(object->Class) : 0;
}

PbFieldInfo* __stdcall ob_named_field_info(PbObThis obthis, PbObjectInstance instance, const char* name) {
  CLock lock(State().Mutex);
  CVmObject* object = OwnObject(obthis, instance);
  return object != nullptr && name != nullptr ? pbrt::vm::FindField(object->Kind, name) : nullptr;
}

PbValue* __stdcall ob_instance_lv(PbObThis obthis, PbObjectInstance instance, PbFieldId field) {
  CLock lock(State().Mutex);
  CVmObject* object = OwnObject(obthis, instance);
  PbValue* slot = object ? pbrt::vm::FieldSlot(*object, field) : nullptr;
  return slot ? slot : Scratch(State().FindContext(obthis));
}

PbRefPacket* __stdcall ob_instance_fldupdate_refpkt(PbObThis obthis, PbObjectInstance instance, PbFieldId field) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  CVmObject* object = OwnObject(obthis, instance);
  if (context == nullptr || object == nullptr || pbrt::vm::FieldSlot(*object, field) == nullptr) return nullptr;
  pbrt::vm::CVmRefPacket* packet = State().CreatePacket(*context, instance, field);
  return packet ? &packet->Head : nullptr;
}

PbStatus __stdcall ot_assign_ref_int(PbObThis obthis, PbRefPacket* head, short value) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  auto* packet = reinterpret_cast<pbrt::vm::CVmRefPacket*>(head);
  if (context == nullptr || context->Packets.count(packet) == 0) return -1;
  // The instance may be gone since the packet was made.
  CVmObject* object = OwnObject(obthis, AddressFromPbWord<PbObjectInstanceData>(packet->Target));
  if (object == nullptr) return -1;
  return pbrt::vm::AssignIntegerField(*object, packet->Field, value) ? 1 : -1;
}

void __stdcall ob_clear_instance_ref(PbObThis obthis, PbObjectInstance instance) {
  CLock lock(State().Mutex);
  CVmObject* object = OwnObject(obthis, instance);
  if (object != nullptr && object->References > 0) --object->References;
}

PbStatus __stdcall ob_destroy_obinst(PbObThis obthis, PbObjectInstance instance) {
  CLock lock(State().Mutex);
  CVmObject* object = State().FindObject(instance);
  if (State().FindContext(obthis) == nullptr || object == nullptr || object->Parent != nullptr) return -1;
  try {
    State().DestroyObject(instance);
  } catch (...) {
    return -1;
  }
  return 1;
}

PbStatus __stdcall rt_create_obinst(PbObThis obthis, const char* className, PbObjectInstance* instance) {
  CLock lock(State().Mutex);
  if (instance == nullptr) return -1;
  *instance = nullptr;
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || className == nullptr) return -1;
  try {
    if (State().TakeFailure(*context, "rt_create_obinst")) return -1;
    if (pbrt::vm::FindClass(className) != pbrt::vm::EVmClass::DataStore) return -1;
    *instance = State().CreateObject(*context, pbrt::vm::EVmObjectKind::DataStore, pbrt::vm::EVmClass::DataStore,
                                     nullptr, false);
  } catch (...) {
    *instance = nullptr;
  }
  return *instance ? 1 : -1;
}

short __stdcall rt_is_running_exe(void) { return State().RunningExe ? 1 : 0; }

// --- routines by name ----------------------------------------------------------

PbStatus __stdcall rtRoutineSearch(PbObThis obthis, PbClassHandle cls, PbObjectInstance instance, short, short,
                                   const char* name, PbValue*, long, long, PbRoutine* routine) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || name == nullptr || routine == nullptr) return 0;
  try {
    if (instance != nullptr) {
      CVmObject* object = State().FindObject(instance);
      pbrt::vm::EVmRoutine found =
          object ? pbrt::vm::FindObjectRoutine(*context, *object, name) : pbrt::vm::EVmRoutine::None;
      if (found == pbrt::vm::EVmRoutine::None) return 0;
      *routine = reinterpret_cast<PbRoutine>(static_cast<std::uintptr_t>(found));
      return 1;
    }
    if (context->Hidden.count(name) != 0) return 0;
    std::string lower = pbrt::vm::LowerAscii(name);
    const auto& routines = State().HostRoutines;
    for (std::size_t i = 0; i < routines.size(); ++i) {
      if (routines[i].Function != nullptr && routines[i].Group == cls && routines[i].Name == lower) {
        *routine = reinterpret_cast<PbRoutine>(static_cast<std::uintptr_t>(pbrt::vm::EVmRoutine::FirstHost) + i);
        return 1;
      }
    }
    // The runtime's own system functions, after the host's of the same name.
    pbrt::vm::EVmRoutine own =
        cls == pbrt::vm::kSystemFunctionsGroup ? pbrt::vm::FindWindowSystemRoutine(lower) : pbrt::vm::EVmRoutine::None;
    if (own != pbrt::vm::EVmRoutine::None) {
      *routine = reinterpret_cast<PbRoutine>(static_cast<std::uintptr_t>(own));
      return 1;
    }
  } catch (...) {
  }
  return 0;
}

PbStatus __stdcall rtRoutineExec(PbObThis obthis, PbClassHandle, PbObjectInstance instance, short, short, PbValue* args,
                                 long argCount, PbRoutine routine, long, short) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || argCount < 0 || (argCount > 0 && args == nullptr)) return -1;
  try {
    if (State().TakeFailure(*context, "rtroutineexec")) return -1;
    PbValue result = {};
    long status = -1;
    if (const pbrt::vm::CVmHostRoutine* host = HostRoutine(routine)) {
      status = host->Function(host->User, obthis, args, argCount, &result) == 0 ? 0 : -1;
    } else if (instance != nullptr) {
      auto number = static_cast<pbrt::vm::EVmRoutine>(reinterpret_cast<std::uintptr_t>(routine));
      status = pbrt::vm::InvokeObjectRoutine(*context, instance, number, args, argCount, &result);
    } else {
      auto number = static_cast<pbrt::vm::EVmRoutine>(reinterpret_cast<std::uintptr_t>(routine));
      status = pbrt::vm::InvokeWindowSystemRoutine(*context, number, args, argCount, &result);
    }
    if (status != 0) return -1;
    // The routine may have ended the context.
    if ((context = State().FindContext(obthis)) == nullptr) return -1;
    ApplyBindings(*context, args, argCount);
    context->ReturnValue = result;
    return 0;
  } catch (...) {
    return -1;
  }
}

PbValue* __stdcall rtReturnValGet(PbObThis obthis) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  return context ? &context->ReturnValue : Scratch(nullptr);
}

PbStatus __stdcall ob_invoke_static(PbObjectInstance instance, long, PbRoutine routine, short argCount, PbValue* args,
                                    PbValue* result) {
  CLock lock(State().Mutex);
  CVmObject* object = State().FindObject(instance);
  CVmContext* context = object ? State().FindContext(object->Session) : nullptr;
  if (context == nullptr || result == nullptr || argCount < 0) return -1;
  try {
    if (State().TakeFailure(*context, "ob_invoke_static")) return -1;
    auto number = static_cast<pbrt::vm::EVmRoutine>(reinterpret_cast<std::uintptr_t>(routine));
    PbValue out = {};
    if (pbrt::vm::InvokeObjectRoutine(*context, instance, number, args, argCount, &out) != 0) return -1;
    ApplyBindings(*context, args, argCount);
    *result = out;
    return 0;
  } catch (...) {
    return -1;
  }
}

PbStatus __stdcall rtReferenceArgCreate(PbObThis obthis, PbValue* args, PbRefBinding binding) {
  CLock lock(State().Mutex);
  CVmContext* context = State().FindContext(obthis);
  if (context == nullptr || args == nullptr || binding.Variable == nullptr) return -1;
  try {
    context->Bindings.push_back(pbrt::vm::CVmBinding{args, binding.Variable});
  } catch (...) {
    return -1;
  }
  return 1;
}

void __stdcall rtReferenceArgFree(PbObThis obthis) {
  CLock lock(State().Mutex);
  if (CVmContext* context = State().FindContext(obthis)) context->Bindings.clear();
}

// --- storage ---------------------------------------------------------------------

void __stdcall pbstg_fee(PbStgHeap heap, void* block) {
  CLock lock(State().Mutex);
  if (CVmContext* context = State().FindContextOfHeap(heap)) {
    State().FreePacket(*context, static_cast<pbrt::vm::CVmRefPacket*>(block));
  }
}

// --- DataWindow handles ------------------------------------------------------------

HWND __stdcall FN_DWGetHandle(PbObThis, PbObjectInstance instance) {
  CLock lock(State().Mutex);
  CVmObject* object = State().FindObject(instance);
  if (object == nullptr || object->Kind == pbrt::vm::EVmObjectKind::DwNode) return nullptr;
  return object->Dw;
}

}  // extern "C"
