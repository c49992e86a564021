// Runtime arrays: what an array argument's value holds and what the array
// factory (ob_narray_create_dynamic) answers, and their element storage.
#ifndef VELMORA_ABI_PB_ARRAYS_H_
#define VELMORA_ABI_PB_ARRAYS_H_

#include <cstddef>
#include <cstdint>

#include "abi/pb_handles.h"

// A runtime array. Its layout is the runtime's; a program reads only the
// 32-bit word at kPbArrayStorageWord, the address of its element storage.
struct PbArrayDescriptor;

// Byte offset of the storage word in a PbArrayDescriptor.
constexpr std::size_t kPbArrayStorageWord = 20;

// The dynamic storage block of an array, taken from the storage word and
// given to the grow and index calls.
struct PbDynArrayData;
typedef PbDynArrayData* PbDynArray;

// Item type word of an array of 32-bit integers, as the factory takes it.
constexpr std::uint32_t kPbArrayItemTypeLong = 0x20000;

// The runtime's own element initialiser for arrays. A program never calls
// it; it only fetches its address and hands it back to the array factory, so
// its real parameters do not matter here.
typedef void(__stdcall* PbArrayItemInitCallback)(void);

#endif  // VELMORA_ABI_PB_ARRAYS_H_
