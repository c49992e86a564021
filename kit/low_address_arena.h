// Memory below 4 GiB for objects whose addresses the library keeps in 32-bit
// slots (fonts, formats). Blocks stay where they are until the arena is
// destroyed; nothing is freed one by one.
#ifndef VELMORA_KIT_LOW_ADDRESS_ARENA_H_
#define VELMORA_KIT_LOW_ADDRESS_ARENA_H_

#include <cstddef>
#include <vector>

namespace kit {

class CLowAddressArena {
 public:
  CLowAddressArena() = default;
  ~CLowAddressArena();
  CLowAddressArena(const CLowAddressArena&) = delete;
  CLowAddressArena& operator=(const CLowAddressArena&) = delete;

  // Zeroed memory for `size` bytes aligned to 16, below 4 GiB; null when
  // none is left there.
  void* Allocate(std::size_t size);

 private:
  std::vector<void*> Chunks;
  char* Next = nullptr;
  std::size_t Left = 0;
};

}  // namespace kit

#endif  // VELMORA_KIT_LOW_ADDRESS_ARENA_H_
