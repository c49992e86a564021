// Regions of memory that lie wholly below 4 GiB, for objects whose addresses
// travel in 32-bit slots. A 32-bit process gets any region the system gives;
// a 64-bit one searches the free places below 4 GiB. Safe to call from any
// thread.
#ifndef VELMORA_PLATFORM_LOW_ADDRESS_REGION_H_
#define VELMORA_PLATFORM_LOW_ADDRESS_REGION_H_

#include <cstddef>

namespace platform {

// Granularity of the system's reservations: region sizes are multiples of it.
constexpr std::size_t kLowRegionGranularity = 64 * 1024;

// Zeroed, committed, read-write memory of `size` bytes (a multiple of
// kLowRegionGranularity) whose end lies at or below 4 GiB; null when none is
// left there.
void* ReserveLowRegion(std::size_t size);

// Gives back a whole region from ReserveLowRegion; null is ignored.
void ReleaseLowRegion(void* region);

}  // namespace platform

#endif  // VELMORA_PLATFORM_LOW_ADDRESS_REGION_H_
