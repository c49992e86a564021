#include "kit/low_address_arena.h"

#include <windows.h>

#include <cstdint>

namespace kit {

namespace {

constexpr std::size_t kChunkSize = 256 * 1024;

// A 32-bit process gets nothing else. A 64-bit one asks for free places
// below 4 GiB one after the other, skipping the first 64 MiB that the
// system and the program's image like to use.
void* ReserveLowChunk() {
#if UINTPTR_MAX > 0xFFFFFFFFu
  constexpr std::uintptr_t kFirst = 0x04000000u;
  constexpr std::uintptr_t kEnd = 0x100000000ull - kChunkSize;
  static std::uintptr_t hint = kFirst;  // where the last search succeeded
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uintptr_t at = pass == 0 ? hint : kFirst; at < kEnd; at += kChunkSize) {
      MEMORY_BASIC_INFORMATION info;
      if (VirtualQuery(reinterpret_cast<void*>(at), &info, sizeof info) == sizeof info && info.State != MEM_FREE) {
        std::uintptr_t after = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
        // Continue at the next chunk boundary after the used region.
        at = ((after + kChunkSize - 1) & ~(std::uintptr_t)(kChunkSize - 1)) - kChunkSize;
        continue;
      }
      void* chunk = VirtualAlloc(reinterpret_cast<void*>(at), kChunkSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
      if (chunk != nullptr) {
        if (reinterpret_cast<std::uintptr_t>(chunk) + kChunkSize <= 0x100000000ull) {
          hint = at + kChunkSize;
          return chunk;
        }
        VirtualFree(chunk, 0, MEM_RELEASE);
      }
    }
  }
  return nullptr;
#else
  return VirtualAlloc(nullptr, kChunkSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
#endif
}

}  // namespace

CLowAddressArena::~CLowAddressArena() {
  for (void* chunk : Chunks) VirtualFree(chunk, 0, MEM_RELEASE);
}

void* CLowAddressArena::Allocate(std::size_t size) {
  size = (size + 15) & ~static_cast<std::size_t>(15);
  if (size > kChunkSize) return nullptr;
  if (size > Left) {
    void* chunk = ReserveLowChunk();
    if (chunk == nullptr) return nullptr;
    try {
      Chunks.push_back(chunk);
    } catch (...) {
      VirtualFree(chunk, 0, MEM_RELEASE);
      return nullptr;
    }
    Next = static_cast<char*>(chunk);
    Left = kChunkSize;
  }
  void* result = Next;
  Next += size;
  Left -= size;
  return result;
}

}  // namespace kit
