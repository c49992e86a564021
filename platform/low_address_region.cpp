#include "platform/low_address_region.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <cstdint>

namespace platform {

#if UINTPTR_MAX > 0xFFFFFFFFu
namespace {

// The first 64 MiB are left to the system and the program's image.
constexpr std::uintptr_t kFirst = 0x04000000u;
constexpr std::uintptr_t kLimit = 0x100000000ull;

// Where the last search succeeded: the next one starts there. Only a hint:
// a stale value costs a longer search, never a wrong region.
std::atomic<std::uintptr_t> gHint{kFirst};

void* TryReserve(std::uintptr_t from, std::size_t size) {
  const std::uintptr_t end = kLimit - size;
  for (std::uintptr_t at = from; at <= end; at += kLowRegionGranularity) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(reinterpret_cast<void*>(at), &info, sizeof info) == sizeof info && info.State != MEM_FREE) {
      // Continue at the first boundary after the used region.
      const std::uintptr_t after = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
      at = ((after + kLowRegionGranularity - 1) & ~(kLowRegionGranularity - 1)) - kLowRegionGranularity;
      continue;
    }
    // Another thread may take the place between the query and here; the
    // reservation then fails or lands elsewhere, and the search goes on.
    void* region = VirtualAlloc(reinterpret_cast<void*>(at), size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (region == nullptr) continue;
    if (reinterpret_cast<std::uintptr_t>(region) + size <= kLimit) {
      gHint.store(at + size, std::memory_order_relaxed);
      return region;
    }
    VirtualFree(region, 0, MEM_RELEASE);
  }
  return nullptr;
}

}  // namespace

void* ReserveLowRegion(std::size_t size) {
  if (size == 0 || size % kLowRegionGranularity != 0 || size > kLimit - kFirst) return nullptr;
  if (void* region = TryReserve(gHint.load(std::memory_order_relaxed), size)) return region;
  return TryReserve(kFirst, size);
}
#else
void* ReserveLowRegion(std::size_t size) {
  if (size == 0 || size % kLowRegionGranularity != 0) return nullptr;
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}
#endif

void ReleaseLowRegion(void* region) {
  if (region != nullptr) VirtualFree(region, 0, MEM_RELEASE);
}

}  // namespace platform
