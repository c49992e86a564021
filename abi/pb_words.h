// How an address or a system handle travels in one of the runtime's 32-bit
// slots: a PbValue's value, a working-DataStore item, an array descriptor's
// storage word.
//
// On the product (32-bit) an address is a 32-bit word. A 64-bit build puts
// into such slots only objects allocated below 4 GiB (platform/
// low_address_arena.h), so the conversions lose nothing there either;
// PbWordFits says whether an address may go into a slot at all.
#ifndef VELMORA_ABI_PB_WORDS_H_
#define VELMORA_ABI_PB_WORDS_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

// Whether an address can travel in a 32-bit slot unchanged.
inline bool PbWordFits(const void* address) {
#if UINTPTR_MAX > 0xFFFFFFFFu
  return reinterpret_cast<std::uintptr_t>(address) <= 0xFFFFFFFFu;
#else
  (void)address;
  return true;
#endif
}

// The 32-bit word of an address (0 for null); callers make sure PbWordFits
// holds.
inline std::uint32_t PbWordFromAddress(const void* address) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
}

// The address a 32-bit slot holds.
template <class T>
T* AddressFromPbWord(std::uint32_t word) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(word));
}

// Handles of the system are 32-bit values that a 64-bit process widens with
// their sign, as the system's own HandleToLong and LongToHandle do.
inline std::uint32_t PbWordFromHandle(HANDLE handle) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

inline HANDLE HandleFromPbWord(std::uint32_t word) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(static_cast<std::int32_t>(word)));
}

#if !defined(_WIN64)
static_assert(sizeof(void*) == 4, "the product's addresses are 32-bit words");
#endif

#endif  // VELMORA_ABI_PB_WORDS_H_
