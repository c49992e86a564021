// Records of the object runtime that callers read by byte offset: the
// runtime context (obthis), array descriptors and their storage, and the
// record behind each object instance. All of them are allocated on the low
// heap, so their addresses fit the 32-bit slots that carry them.
#ifndef VELMORA_PBRT_VM_VM_RECORDS_H_
#define VELMORA_PBRT_VM_VM_RECORDS_H_

#include <cstddef>
#include <cstdint>

#include "abi/pb_arrays.h"
#include "abi/pb_context_words.h"
#include "abi/pb_handles.h"
#include "abi/pb_ref_packet.h"
#include "abi/pb_value.h"
#include "abi/pb_words.h"

namespace pbrt::vm {

// --- the runtime context ---------------------------------------------------

// The stand-in's context record: the words of abi/pb_context_words.h, and
// room to spare for callers that read a little past them.
constexpr std::size_t kObThisSize = 1024;
static_assert(kPbContextWordsEnd <= kObThisSize, "obthis holds every word callers use");

// --- arrays ------------------------------------------------------------------

// What ob_narray_create_dynamic answers (and what an array argument's value
// holds). Callers read only its storage word (abi/pb_arrays.h).
struct CVmArrayDescriptor {
  std::uint32_t Magic;
  std::uint32_t ItemType;  // as given at creation (0x20000 for a long array)
  std::uint32_t ItemSize;  // 8: each element is a PbValue
  std::uint32_t Dimensions;
  std::uint32_t Bounds;
  std::uint32_t Storage;  // address of the CVmArrayStorage
};
static_assert(offsetof(CVmArrayDescriptor, Storage) == kPbArrayStorageWord, "callers read the storage word");
static_assert(sizeof(CVmArrayDescriptor) == 24, "a descriptor of 32-bit words on every build");

// The elements of an array: Count PbValues at Items.
struct CVmArrayStorage {
  std::uint32_t Magic;
  std::uint32_t Count;
  std::uint32_t Capacity;
  std::uint32_t Items;  // address of the PbValue elements
};

constexpr std::uint32_t kArrayDescriptorMagic = 0x44524141u;
constexpr std::uint32_t kArrayStorageMagic = 0x54534141u;

// --- object instances --------------------------------------------------------

// The record whose address is an object instance. The runtime finds the
// object behind it through its registry, never by trusting these words.
struct CVmInstanceRecord {
  std::uint32_t Magic;
  std::uint32_t ClassHandle;
  std::uint32_t Serial;
  std::uint32_t Reserved;
};

constexpr std::uint32_t kInstanceMagic = 0x54534E49u;

// --- storage heap and field update packets -------------------------------------

// The record whose address is a context's storage heap (its word in obthis).
struct CVmStorageHeap {
  std::uint32_t Magic;
  std::uint32_t Serial;
};

constexpr std::uint32_t kStorageHeapMagic = 0x50414548u;

// A field update packet: the head callers read, then the runtime's own
// words, which say what the packet assigns whatever the caller did to the head.
struct CVmRefPacket {
  PbRefPacket Head;
  std::uint32_t Magic;
  std::uint32_t Target;  // the instance, as a 32-bit word
  PbFieldId Field;
  std::uint16_t Reserved;
};
static_assert(offsetof(CVmRefPacket, Head) == 0, "callers read the head at the packet's address");

constexpr std::uint32_t kRefPacketMagic = 0x544B5052u;

}  // namespace pbrt::vm

#endif  // VELMORA_PBRT_VM_VM_RECORDS_H_
