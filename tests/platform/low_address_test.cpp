#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "abi/pb_words.h"
#include "platform/low_address_arena.h"
#include "platform/low_address_region.h"

namespace {

using platform::CLowAddressArena;
using platform::kLowRegionGranularity;

bool AllZero(const void* block, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(LowAddressRegionTest, GivesZeroedMemoryThatFitsA32BitSlot) {
  void* region = platform::ReserveLowRegion(2 * kLowRegionGranularity);
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(PbWordFits(static_cast<char*>(region) + 2 * kLowRegionGranularity - 1));
  EXPECT_TRUE(AllZero(region, 2 * kLowRegionGranularity));
  platform::ReleaseLowRegion(region);
  platform::ReleaseLowRegion(nullptr);  // ignored
}

TEST(LowAddressRegionTest, RefusesSizesThatAreNotWholeRegions) {
  EXPECT_EQ(platform::ReserveLowRegion(0), nullptr);
  EXPECT_EQ(platform::ReserveLowRegion(kLowRegionGranularity + 1), nullptr);
}

// Threads searching at once each get a region of their own.
TEST(LowAddressRegionTest, ThreadsGetDistinctRegions) {
  constexpr int kThreads = 8;
  constexpr int kEach = 16;
  std::vector<std::vector<void*>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&got, t] {
      for (int i = 0; i < kEach; ++i) got[t].push_back(platform::ReserveLowRegion(kLowRegionGranularity));
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<std::uintptr_t> starts;
  for (const auto& list : got) {
    for (void* region : list) {
      ASSERT_NE(region, nullptr);
      EXPECT_TRUE(PbWordFits(region));
      starts.push_back(reinterpret_cast<std::uintptr_t>(region));
    }
  }
  std::sort(starts.begin(), starts.end());
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], kLowRegionGranularity);
  for (const auto& list : got) {
    for (void* region : list) platform::ReleaseLowRegion(region);
  }
}

TEST(LowAddressArenaTest, BlocksAreAlignedZeroedAndLow) {
  CLowAddressArena arena;
  char* first = static_cast<char*>(arena.Allocate(1));
  char* second = static_cast<char*>(arena.Allocate(40));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second - first, 16) << "1 byte takes one 16-byte step";
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second) % 16, 0u);
  EXPECT_TRUE(AllZero(second, 40));
  EXPECT_TRUE(PbWordFits(second + 39));
}

TEST(LowAddressArenaTest, AChunkAtMostPerBlock) {
  CLowAddressArena arena;
  EXPECT_EQ(arena.Allocate(CLowAddressArena::kChunkSize + 1), nullptr);
  void* whole = arena.Allocate(CLowAddressArena::kChunkSize);
  ASSERT_NE(whole, nullptr);
  // The next block needs a new chunk; the whole one stays where it is.
  void* next = arena.Allocate(16);
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, whole);
}

}  // namespace
