// Memory for the object runtime's records whose addresses travel in 32-bit
// slots (PbValue values, array descriptor words): blocks below 4 GiB,
// zeroed, 16-byte aligned and, unlike the platform's arena, freed one by one
// and shared by every thread of the process.
#ifndef VELMORA_PBRT_VM_VM_LOW_HEAP_H_
#define VELMORA_PBRT_VM_VM_LOW_HEAP_H_

#include <cstddef>
#include <mutex>

#include "platform/low_address_arena.h"

namespace pbrt::vm {

class CVmLowHeap {
 public:
  CVmLowHeap() = default;
  CVmLowHeap(const CVmLowHeap&) = delete;
  CVmLowHeap& operator=(const CVmLowHeap&) = delete;

  // Null when no memory is left below 4 GiB.
  void* Allocate(std::size_t size);
  // Null is ignored; any other block must come from Allocate.
  void Free(void* block);

 private:
  static constexpr std::size_t kMaxSmall = 4096;
  static constexpr std::size_t kClasses = kMaxSmall / 16;

  void* AllocateSmall(std::size_t total);

  std::mutex Mutex;
  platform::CLowAddressArena Arena;  // small blocks; never given back
  void* FreeLists[kClasses + 1] = {};
};

// The process's one low heap.
CVmLowHeap& LowHeap();

}  // namespace pbrt::vm

#endif  // VELMORA_PBRT_VM_VM_LOW_HEAP_H_
