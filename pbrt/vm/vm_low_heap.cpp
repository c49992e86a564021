/*
 * Hands out zeroed, 16-byte-aligned blocks, each with a 16-byte header in front that records the
 * block's rounded size and whether it has a low region of its own. Blocks up to kMaxSmall come
 * from per-size free lists under the mutex, or from the arena when a list is empty. Larger ones
 * are rounded to the region granularity and are reserved and released directly.
 */
#include "vm/vm_low_heap.h"

#include <cstdint>
#include <cstring>

#include "platform/low_address_region.h"

namespace pbrt::vm {
namespace {

constexpr std::size_t kHeader = 16;
constexpr std::uint32_t kLargeMark = 0x4C524745u;  // blocks with a region of their own

struct CBlockHeader {
  std::size_t Size;  // whole block, header included
  std::uint32_t Mark;
};
static_assert(sizeof(CBlockHeader) <= kHeader, "the header fits before the block");

}  // namespace

void* CVmLowHeap::AllocateSmall(std::size_t total) {
  // The free lists are indexed by total / 16, so one list holds blocks of one rounded size only: a
  // total of 48 uses list 3.
  std::size_t index = total / 16;
  // A freed block's first word links to the next free block of the same size.
  if (void* block = FreeLists[index]) {
    FreeLists[index] = *static_cast<void**>(block);
    return block;
  }
  return Arena.Allocate(total);
}

void* CVmLowHeap::Allocate(std::size_t size) {
  // Requests above 1 GiB are refused, which keeps the rounding below from overflowing.
  if (size > (std::size_t(1) << 30)) return nullptr;
  // Adds the header and rounds up to 16: a size of 20 gives 20 + 16 + 15 = 51, masked to 48.
  std::size_t total = (size + kHeader + 15) & ~std::size_t(15);
  void* block = nullptr;
  if (total <= kMaxSmall) {
    std::lock_guard<std::mutex> lock(Mutex);
    block = AllocateSmall(total);
  } else {
    total = (total + platform::kLowRegionGranularity - 1) & ~(platform::kLowRegionGranularity - 1);
    block = platform::ReserveLowRegion(total);
  }
  if (block == nullptr) return nullptr;
  // Zeroing the whole block also clears the free-list link left in a reused block.
  std::memset(block, 0, total);
  auto* header = static_cast<CBlockHeader*>(block);
  header->Size = total;
  header->Mark = total <= kMaxSmall ? 0 : kLargeMark;
  return static_cast<char*>(block) + kHeader;
}

void CVmLowHeap::Free(void* user) {
  if (user == nullptr) return;
  void* block = static_cast<char*>(user) - kHeader;
  auto* header = static_cast<CBlockHeader*>(block);
  if (header->Mark == kLargeMark) {
    platform::ReleaseLowRegion(block);
    return;
  }
  std::size_t index = header->Size / 16;
  // A header size outside the small classes is not linked into any list.
  if (index == 0 || index > kClasses) return;  // not ours: left alone
  std::lock_guard<std::mutex> lock(Mutex);
  *static_cast<void**>(block) = FreeLists[index];
  FreeLists[index] = block;
}

CVmLowHeap& LowHeap() {
  static CVmLowHeap* heap = new CVmLowHeap;  // lives as long as the process
  return *heap;
}

}  // namespace pbrt::vm
