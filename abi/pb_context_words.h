// The words of the runtime context (obthis) that a program reads and writes
// at fixed byte offsets. The runtime keeps at least kPbContextWordsEnd bytes
// behind every context it hands out.
#ifndef VELMORA_ABI_PB_CONTEXT_WORDS_H_
#define VELMORA_ABI_PB_CONTEXT_WORDS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "abi/pb_handles.h"

// The runtime context's storage heap (a PbStgHeap as a 32-bit word,
// abi/pb_words.h), on which the caller frees field update packets.
constexpr std::size_t kPbContextStorageHeap = 8;
// Handed on to the array factory (ob_narray_create_dynamic); unaligned.
constexpr std::size_t kPbContextArrayWord = 286;
// By-name calls in preparation: raised and lowered by the callers' invokers.
constexpr std::size_t kPbContextCallCounter = 364;
// Non-zero: failed object calls count as success.
constexpr std::size_t kPbContextIgnoreFailure = 588;
// One past the last byte a program may touch.
constexpr std::size_t kPbContextWordsEnd = kPbContextIgnoreFailure + 4;

// The 32-bit word of the runtime context at a byte offset (unaligned reads
// are fine). A null context reads as 0.
inline std::uint32_t ReadContextWord(PbObThis session, std::size_t offset) {
  std::uint32_t word = 0;
  if (session != nullptr) std::memcpy(&word, reinterpret_cast<const char*>(session) + offset, sizeof word);
  return word;
}

// Writing to a null context does nothing.
inline void WriteContextWord(PbObThis session, std::size_t offset, std::uint32_t word) {
  if (session != nullptr) std::memcpy(reinterpret_cast<char*>(session) + offset, &word, sizeof word);
}

#endif  // VELMORA_ABI_PB_CONTEXT_WORDS_H_
