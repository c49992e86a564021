// Memory below 4 GiB handed out in small blocks from chunks of low regions
// (platform/low_address_region.h). Blocks stay where they are until the
// arena is destroyed; nothing is freed one by one. One arena is not safe to
// use from two threads at once: its owner guards it when it must be.
#ifndef VELMORA_PLATFORM_LOW_ADDRESS_ARENA_H_
#define VELMORA_PLATFORM_LOW_ADDRESS_ARENA_H_

#include <cstddef>
#include <vector>

namespace platform {

class CLowAddressArena {
 public:
  // The most one Allocate can give.
  static constexpr std::size_t kChunkSize = 256 * 1024;

  CLowAddressArena() = default;
  ~CLowAddressArena();
  CLowAddressArena(const CLowAddressArena&) = delete;
  CLowAddressArena& operator=(const CLowAddressArena&) = delete;

  // Zeroed memory for `size` bytes (rounded up to 16) aligned to 16, below
  // 4 GiB; null for more than kChunkSize bytes or when none is left there.
  void* Allocate(std::size_t size);

 private:
  std::vector<void*> Chunks;
  char* Next = nullptr;
  std::size_t Left = 0;
};

}  // namespace platform

#endif  // VELMORA_PLATFORM_LOW_ADDRESS_ARENA_H_
