#include "platform/low_address_arena.h"

#include "platform/low_address_region.h"

namespace platform {

static_assert(CLowAddressArena::kChunkSize % kLowRegionGranularity == 0, "chunks are whole regions");

CLowAddressArena::~CLowAddressArena() {
  for (void* chunk : Chunks) ReleaseLowRegion(chunk);
}

void* CLowAddressArena::Allocate(std::size_t size) {
  if (size > kChunkSize) return nullptr;
  size = (size + 15) & ~static_cast<std::size_t>(15);
  if (size > Left) {
    void* chunk = ReserveLowRegion(kChunkSize);
    if (chunk == nullptr) return nullptr;
    try {
      Chunks.push_back(chunk);
    } catch (...) {
      ReleaseLowRegion(chunk);
      return nullptr;
    }
    Next = static_cast<char*>(chunk);
    Left = kChunkSize;
  }
  void* block = Next;
  Next += size;
  Left -= size;
  return block;
}

}  // namespace platform
