// PbRefPacket, the head of the runtime's field update packet: what
// ob_instance_fldupdate_refpkt gives, ot_assign_ref_int assigns through, and
// the caller frees with pbstg_fee on the storage heap of the runtime context
// (abi/pb_context_words.h). Before freeing it the caller drops the instance
// reference the packet may still hold (ob_clear_instance_ref).
#ifndef VELMORA_ABI_PB_REF_PACKET_H_
#define VELMORA_ABI_PB_REF_PACKET_H_

#include <cstddef>
#include <cstdint>

#include "abi/pb_handles.h"

// A program reads only these leading words; the rest of the packet is the
// runtime's, so never allocate, copy or size one.
struct PbRefPacket {
  std::uint16_t RefKind;   // kPbRefKindInstance or kPbRefKindShared: Instance holds a reference
  std::uint16_t Reserved;  // the runtime's
  std::uint32_t Instance;  // 32-bit word of the instance the reference is to (abi/pb_words.h)
};
static_assert(offsetof(PbRefPacket, RefKind) == 0, "reference kind leads the packet");
static_assert(offsetof(PbRefPacket, Instance) == 4, "instance word at byte 4");

// The kinds of packet that hold an instance reference; any other kind holds none.
constexpr std::uint16_t kPbRefKindInstance = 1;
constexpr std::uint16_t kPbRefKindShared = 2;

inline bool PbRefPacketHoldsInstance(const PbRefPacket& packet) {
  return packet.RefKind == kPbRefKindInstance || packet.RefKind == kPbRefKindShared;
}

#endif  // VELMORA_ABI_PB_REF_PACKET_H_
