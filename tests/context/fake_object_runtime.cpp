/*
 * Implements CFakeObjectRuntime by putting scripted functions into the entry-point table; their
 * state is reached through file-level pointers that the constructor sets and the destructor
 * clears. rt_create_obinst makes a numbered key for a datastore instance and rtRoutineSearch finds
 * only Create. ob_invoke_static builds a host store from the syntax argument and reports the
 * scripted result and status. FN_DWGetHandle then gives that store's handle, and ob_destroy_obinst
 * runs the hook, records the number and frees the key. The Snapshot member is built before the
 * constructor body and destroyed after the destructor body, so it sees the table before the
 * overrides.
 */
#include "fake_object_runtime.h"

#include <cstring>
#include <map>

#include "abi/pb_words.h"
#include "platform/low_address_arena.h"
#include "systemlibrary/pb_entry_points.h"

namespace contexttest {

namespace {

struct FakeInstance {
  int Number = 0;
  std::unique_ptr<CHostStore> Store;
};

CFakeObjectRuntime* active = nullptr;
std::map<PbObjectInstance, FakeInstance>* instances = nullptr;
// Strings the "runtime" hands out must fit a 32-bit value slot.
platform::CLowAddressArena* strings = nullptr;

PbStatus __stdcall FakeCreateInstance(PbObThis, const char* className, PbObjectInstance* instance) {
  if (std::strcmp(className, "datastore") != 0) return -1;
  FakeInstance record;
  // Pre-increment numbers the instances from 1.
  record.Number = ++active->InstancesCreated;
  // The 8-byte block serves only as a unique address for the map key.
  auto* key = reinterpret_cast<PbObjectInstance>(new char[8]);
  (*instances)[key] = std::move(record);
  *instance = active->GiveNullInstance ? nullptr : key;
  // The record stays in the map even when the instance is withheld or the status reports failure,
  // so the destructor can free its key.
  return active->CreateInstanceStatus;
}

char* __stdcall FakeDupString(PbObThis, const char* text) {
  // Length plus one also copies the terminator; a failed allocation returns null.
  auto* copy = static_cast<char*>(strings->Allocate(std::strlen(text) + 1));
  if (copy != nullptr) std::memcpy(copy, text, std::strlen(text) + 1);
  return copy;
}

PbClassHandle __stdcall FakeClassOf(PbObThis, PbObjectInstance) { return 0x00010000; }

PbStatus __stdcall FakeSearch(PbObThis, PbClassHandle, PbObjectInstance instance, short, short, const char* name,
                              PbValue*, long, long, PbRoutine* routine) {
  // Only a non-null instance and the exact name "Create" find a routine; 0 means not found.
  if (instance == nullptr || std::strcmp(name, "Create") != 0) return 0;
  *routine = reinterpret_cast<PbRoutine>(0x10);
  return 1;
}

PbStatus __stdcall FakeInvoke(PbObjectInstance instance, long, PbRoutine, short argCount, PbValue* args,
                              PbValue* result) {
  // Exactly one argument with these Kind and Info words is taken as the address of the syntax
  // text; anything else fails with -1.
  if (argCount != 1 || args[0].Kind != 6 || args[0].Info != 0x0D00) return -1;
  const char* syntax = AddressFromPbWord<const char>(args[0].Value);
  // Logged before the instance lookup, so even a Create on an unknown instance shows up in
  // CreateSyntaxes.
  active->CreateSyntaxes.push_back(syntax);
  auto found = instances->find(instance);
  if (found == instances->end()) return -1;
  found->second.Store = std::make_unique<CHostStore>(syntax);
  // A store the engine could not build gives 0xFFFF; otherwise the scripted result is cast, so -1
  // becomes 0xFFFFFFFF. The result is filled before InvokeStatus is returned, even when that
  // status is a failure.
  result->Value = found->second.Store->Handle() != nullptr ? static_cast<std::uint32_t>(active->CreateResult) : 0xFFFF;
  result->Info = 0x0500;
  result->Kind = 1;
  return active->InvokeStatus;
}

HWND __stdcall FakeGetHandle(PbObThis, PbObjectInstance instance) {
  auto found = instances->find(instance);
  // There is no handle until Create has built a store for the instance.
  if (found == instances->end() || !found->second.Store) return nullptr;
  return found->second.Store->Handle();
}

PbStatus __stdcall FakeDestroy(PbObThis, PbObjectInstance instance) {
  auto found = instances->find(instance);
  if (found == instances->end()) return -1;
  // The hook runs while the instance and its store still exist.
  if (active->OnDestroy != nullptr) active->OnDestroy(active->OnDestroyData);
  active->DestroyedInstances.push_back(found->second.Number);
  instances->erase(found);
  delete[] reinterpret_cast<char*>(instance);
  return 1;
}

}  // namespace

CFakeObjectRuntime::CFakeObjectRuntime() {
  active = this;
  instances = new std::map<PbObjectInstance, FakeInstance>();
  strings = new platform::CLowAddressArena();
  rt_create_obinst = &FakeCreateInstance;
  ob_dup_string = &FakeDupString;
  ob_get_obinst_class_hndl = &FakeClassOf;
  rtRoutineSearch = &FakeSearch;
  ob_invoke_static = &FakeInvoke;
  FN_DWGetHandle = &FakeGetHandle;
  ob_destroy_obinst = &FakeDestroy;
}

CFakeObjectRuntime::~CFakeObjectRuntime() {
  // Frees the keys of instances never destroyed, such as refused ones; deleting the map then ends
  // their stores.
  for (auto& entry : *instances) delete[] reinterpret_cast<char*>(entry.first);
  delete instances;
  delete strings;
  instances = nullptr;
  strings = nullptr;
  active = nullptr;
}

}  // namespace contexttest
