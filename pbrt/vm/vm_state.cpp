/*
 * Keeps the process-wide registries of contexts, objects, strings, array descriptors and storages,
 * and makes and frees their low-heap records. Each context also lists what it made (strings,
 * times, packets, array blocks, top-level instances), so DestroyContext can free it all in one
 * pass. Child objects are held in their parent's Children map rather than in the context's list,
 * and they are destroyed along with the parent. Lookups go through the registries, so only
 * addresses this state handed out are ever dereferenced.
 */
#include "vm/vm_state.h"

#include <cstring>

#include "vm/vm_engine.h"
#include "vm/vm_low_heap.h"

namespace pbrt::vm {

CVmContext* CVmState::FindContext(PbObThis obthis) {
  auto it = Contexts.find(obthis);
  return it == Contexts.end() ? nullptr : it->second.get();
}

// This is a linear scan over the contexts, matching by storage heap address; null never matches.
CVmContext* CVmState::FindContextOfHeap(const void* heap) {
  if (heap == nullptr) return nullptr;
  for (auto& entry : Contexts) {
    if (entry.second->StorageHeap == heap) return entry.second.get();
  }
  return nullptr;
}

CVmObject* CVmState::FindObject(PbObjectInstance instance) {
  auto it = Objects.find(instance);
  return it == Objects.end() ? nullptr : it->second.get();
}

const char* CVmState::FindString(std::uint32_t value) {
  // The word is turned back into a pointer only when it is a registered string.
  return Strings.count(value) != 0 ? static_cast<const char*>(AddressFromPbWord<void>(value)) : nullptr;
}

CVmArrayStorage* CVmState::FindStorage(std::uint32_t value) {
  return Storages.count(value) != 0 ? static_cast<CVmArrayStorage*>(AddressFromPbWord<void>(value)) : nullptr;
}

CVmArrayDescriptor* CVmState::FindDescriptor(const void* descriptor) {
  // Descriptors are keyed by address, while storages and strings are keyed by their 32-bit word.
  return Descriptors.count(descriptor) != 0 ? static_cast<CVmArrayDescriptor*>(const_cast<void*>(descriptor)) : nullptr;
}

PbObThis CVmState::CreateContext() {
  auto context = std::make_unique<CVmContext>();
  // The record comes back zeroed from the low heap, so every context word starts at zero until it
  // is written below.
  context->Record = LowHeap().Allocate(kObThisSize);
  if (context->Record == nullptr) return nullptr;
  context->StorageHeap = static_cast<CVmStorageHeap*>(LowHeap().Allocate(sizeof(CVmStorageHeap)));
  if (context->StorageHeap == nullptr) {
    LowHeap().Free(context->Record);
    return nullptr;
  }
  context->StorageHeap->Magic = kStorageHeapMagic;
  // The heap takes the serial before the increment below, so it shares that serial with the array
  // word.
  context->StorageHeap->Serial = NextSerial;
  auto obthis = static_cast<PbObThis>(context->Record);
  // The word the array factory is handed back: something recognisable.
  WriteContextWord(obthis, kPbContextArrayWord, 0x00A70000u | (NextSerial++ & 0xFFFFu));
  WriteContextWord(obthis, kPbContextStorageHeap, PbWordFromAddress(context->StorageHeap));
  void* heap = context->StorageHeap;
  try {
    Contexts.emplace(obthis, std::move(context));
  } catch (...) {
    LowHeap().Free(heap);
    LowHeap().Free(obthis);
    return nullptr;
  }
  return obthis;
}

void CVmState::DestroyContext(PbObThis obthis) {
  auto it = Contexts.find(obthis);
  if (it == Contexts.end()) return;
  CVmContext& context = *it->second;
  // Instances first: their DataWindows go before the memory they refer to.
  std::vector<PbObjectInstance> instances = context.Instances;
  for (PbObjectInstance instance : instances) DestroyObject(instance);
  for (void* text : context.Strings) {
    // The word is unregistered before the memory is freed, so a later FindString on it fails.
    Strings.erase(PbWordFromAddress(text));
    LowHeap().Free(text);
  }
  for (void* time : context.Times) LowHeap().Free(time);
  for (CVmRefPacket* packet : context.Packets) LowHeap().Free(packet);
  context.Packets.clear();
  for (void* block : context.Arrays) {
    // Arrays holds descriptors, storages and item blocks alike; each one is removed from both
    // registries, and erasing a key that is absent does nothing.
    Descriptors.erase(block);
    Storages.erase(PbWordFromAddress(block));
    LowHeap().Free(block);
  }
  // The context is moved out before its map entry is erased, so its heap and record can still be
  // freed afterwards.
  std::unique_ptr<CVmContext> gone = std::move(it->second);
  Contexts.erase(it);
  LowHeap().Free(gone->StorageHeap);
  LowHeap().Free(gone->Record);
}

char* CVmState::DupString(CVmContext& context, const char* text, std::size_t length) {
  char* copy = static_cast<char*>(LowHeap().Allocate(length + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  try {
    context.Strings.push_back(copy);
    Strings.insert(PbWordFromAddress(copy));
  } catch (...) {
    // The copy is taken out of the list only if push_back already added it, that is, when the set
    // insert threw.
    if (!context.Strings.empty() && context.Strings.back() == copy) context.Strings.pop_back();
    LowHeap().Free(copy);
    return nullptr;
  }
  return copy;
}

CVmArrayDescriptor* CVmState::CreateArray(CVmContext& context, std::uint32_t itemType, const PbValue* items,
                                          long count) {
  if (count < 0) return nullptr;
  auto* descriptor = static_cast<CVmArrayDescriptor*>(LowHeap().Allocate(sizeof(CVmArrayDescriptor)));
  auto* storage = static_cast<CVmArrayStorage*>(LowHeap().Allocate(sizeof(CVmArrayStorage)));
  if (descriptor == nullptr || storage == nullptr) {
    LowHeap().Free(descriptor);
    LowHeap().Free(storage);
    return nullptr;
  }
  descriptor->Magic = kArrayDescriptorMagic;
  descriptor->ItemType = itemType;
  descriptor->ItemSize = sizeof(PbValue);
  // Bounds stays zero from the allocator.
  descriptor->Dimensions = 1;
  descriptor->Storage = PbWordFromAddress(storage);
  storage->Magic = kArrayStorageMagic;
  try {
    context.Arrays.push_back(descriptor);
    context.Arrays.push_back(storage);
    Descriptors.insert(descriptor);
    Storages.insert(PbWordFromAddress(storage));
  } catch (...) {
    return nullptr;  // the context frees what it recorded
  }
  // With a count of 0, Items stays zero and Count stays 0.
  if (count > 0) {
    if (!GrowArray(context, *storage, static_cast<std::uint32_t>(count))) return nullptr;
    if (items != nullptr) {
      std::memcpy(AddressFromPbWord<void>(storage->Items), items, sizeof(PbValue) * static_cast<std::size_t>(count));
    }
  }
  return descriptor;
}

bool CVmState::GrowArray(CVmContext& context, CVmArrayStorage& storage, std::uint32_t count) {
  // Arrays never shrink; a request at or below Count succeeds and changes nothing.
  if (count <= storage.Count) return true;
  if (count > 0x1000000u) return false;
  if (count > storage.Capacity) {
    std::uint32_t capacity = storage.Capacity < 4 ? 4 : storage.Capacity;
    while (capacity < count) capacity *= 2;
    void* items = LowHeap().Allocate(sizeof(PbValue) * capacity);
    if (items == nullptr) return false;
    try {
      // The new item block is listed with the context so DestroyContext frees it.
      context.Arrays.push_back(items);
    } catch (...) {
      LowHeap().Free(items);
      return false;
    }
    if (storage.Count > 0) std::memcpy(items, AddressFromPbWord<void>(storage.Items), sizeof(PbValue) * storage.Count);
    // The old block stays with the context: a caller may still hold an element address.
    storage.Items = PbWordFromAddress(items);
    storage.Capacity = capacity;
  }
  storage.Count = count;
  return true;
}

PbObjectInstance CVmState::CreateObject(CVmContext& context, EVmObjectKind kind, EVmClass cls, HWND dw, bool ownsDw,
                                        PbObjectInstance parent, const std::string& key) {
  auto* record = static_cast<CVmInstanceRecord*>(LowHeap().Allocate(sizeof(CVmInstanceRecord)));
  if (record == nullptr) return nullptr;
  record->Magic = kInstanceMagic;
  record->ClassHandle = ClassHandle(cls);
  record->Serial = NextSerial++;
  // The instance handle is the record's address.
  auto instance = reinterpret_cast<PbObjectInstance>(record);
  try {
    auto object = std::make_unique<CVmObject>();
    object->Session = static_cast<PbObThis>(context.Record);
    object->Kind = kind;
    object->Class = cls;
    object->Record = record;
    object->Dw = dw;
    object->OwnsDw = ownsDw;
    object->Parent = parent;
    CVmObject* owner = parent ? FindObject(parent) : nullptr;
    // With a registered parent, the instance goes into the parent's Children under key, replacing
    // any entry there; otherwise it joins the context's top-level list.
    if (owner != nullptr) {
      owner->Children[key] = instance;
    } else {
      context.Instances.push_back(instance);
    }
    Objects.emplace(instance, std::move(object));
  } catch (...) {
    LowHeap().Free(record);
    return nullptr;
  }
  return instance;
}

void CVmState::DestroyObject(PbObjectInstance instance) {
  auto it = Objects.find(instance);
  if (it == Objects.end()) return;
  std::unique_ptr<CVmObject> object = std::move(it->second);
  // The object is unregistered before its children go, so each child's FindObject on this parent
  // fails and it does not erase from the Children map being iterated.
  Objects.erase(it);
  for (const auto& child : object->Children) DestroyObject(child.second);
  if (object->OwnsDw) EngineDestroyDataStore(object->Dw);
  // A window goes after its controls, which the engine must release first.
  if (object->Window != nullptr) DestroyWindow(object->Window);
  if (object->Parent == nullptr) {
    // A top-level object is taken off its context's list, and a child is taken out of its parent's
    // Children when the parent is still registered.
    if (CVmContext* context = FindContext(object->Session)) {
      auto& list = context->Instances;
      for (auto at = list.begin(); at != list.end(); ++at) {
        if (*at == instance) {
          list.erase(at);
          break;
        }
      }
    }
  } else if (CVmObject* parent = FindObject(object->Parent)) {
    for (auto at = parent->Children.begin(); at != parent->Children.end(); ++at) {
      if (at->second == instance) {
        parent->Children.erase(at);
        break;
      }
    }
  }
  LowHeap().Free(object->Record);
}

long CVmState::CountObjects(PbObThis session, EVmObjectKind kind) const {
  // This is a linear scan over every object of every context.
  long count = 0;
  for (const auto& entry : Objects) {
    if (entry.second->Session == session && entry.second->Kind == kind) ++count;
  }
  return count;
}

long CVmState::CountReferences(PbObThis session) const {
  long count = 0;
  for (const auto& entry : Objects) {
    if (entry.second->Session == session) count += entry.second->References;
  }
  return count;
}

CVmRefPacket* CVmState::CreatePacket(CVmContext& context, PbObjectInstance instance, PbFieldId field) {
  auto* packet = static_cast<CVmRefPacket*>(LowHeap().Allocate(sizeof(CVmRefPacket)));
  if (packet == nullptr) return nullptr;
  packet->Head.RefKind = kPbRefKindInstance;
  // The head and the private Target word start with the same instance; Target is what the runtime
  // reads later.
  packet->Head.Instance = PbWordFromAddress(instance);
  packet->Magic = kRefPacketMagic;
  packet->Target = PbWordFromAddress(instance);
  packet->Field = field;
  try {
    context.Packets.insert(packet);
  } catch (...) {
    LowHeap().Free(packet);
    return nullptr;
  }
  // The object's reference count rises only when the instance is registered.
  if (CVmObject* object = FindObject(instance)) ++object->References;
  return packet;
}

void CVmState::FreePacket(CVmContext& context, CVmRefPacket* packet) {
  // A packet that is not listed with this context is neither freed nor touched.
  if (context.Packets.erase(packet) != 0) LowHeap().Free(packet);
}

bool CVmState::TakeFailure(CVmContext& context, const std::string& point) {
  auto it = context.Failures.find(point);
  // The remaining count decides: 0 or no entry means no failure, a negative count fails every
  // call, and a positive one fails that many times (2 gives true, true, then false).
  if (it == context.Failures.end() || it->second == 0) return false;
  if (it->second > 0) --it->second;
  return true;
}

CVmState& State() {
  static CVmState* state = new CVmState;  // lives as long as the process
  return *state;
}

}  // namespace pbrt::vm
