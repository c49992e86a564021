// PbValue, the runtime's 8-byte value record, in which arguments, return
// values and the exports' results travel, with the kind and info words a
// PowerScript program gives its values; and PbRefBinding, with which a call's
// first argument is bound to a variable of the caller.
#ifndef VELMORA_ABI_PB_VALUE_H_
#define VELMORA_ABI_PB_VALUE_H_

#include <cstddef>
#include <cstdint>

#include "abi/pb_handles.h"

// Value holds the number itself (16-bit kinds use its low half), or the
// 32-bit word of the address of a text, an array or an object instance
// (abi/pb_words.h).
struct PbValue {
  std::uint32_t Value;
  std::uint16_t Info;
  std::uint16_t Kind;
};
static_assert(sizeof(PbValue) == 8, "PbValue is the runtime's 8-byte record");
static_assert(offsetof(PbValue, Value) == 0, "PbValue value at byte 0");
static_assert(offsetof(PbValue, Info) == 4, "PbValue info word at byte 4");
static_assert(offsetof(PbValue, Kind) == 6, "PbValue kind word at byte 6");

// Kind words. An array value has the kind of an integer and the array's info
// word; an object value has kind 0 (or the high half of its class handle).
constexpr std::uint16_t kPbKindInteger = 1;
constexpr std::uint16_t kPbKindLong = 2;
constexpr std::uint16_t kPbKindString = 6;
constexpr std::uint16_t kPbKindBoolean = 7;

// Info words of values as PowerScript passes them.
constexpr std::uint16_t kPbInfoInteger = 0x0500;  // also booleans
constexpr std::uint16_t kPbInfoLong = 0x1D00;
constexpr std::uint16_t kPbInfoString = 0x0D00;
constexpr std::uint16_t kPbInfoArray = 0x2D00;

// Two 32-bit words handed by value to the runtime: a zero word, then the
// address of the PbValue variable the runtime writes the object into.
struct PbRefBinding {
  std::uint32_t Reserved;  // always 0
  PbValue* Variable;
};
static_assert(offsetof(PbRefBinding, Reserved) == 0, "binding starts with its zero word");
#if !defined(_WIN64)
// The second word is a pointer, so the byte-exact layout holds on 32-bit only.
static_assert(sizeof(PbRefBinding) == 8, "PbRefBinding is two 32-bit words");
static_assert(offsetof(PbRefBinding, Variable) == 4, "variable address at byte 4");
#endif

#endif  // VELMORA_ABI_PB_VALUE_H_
