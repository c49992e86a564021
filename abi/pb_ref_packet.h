// The field update packet: the runtime's record through which a program
// assigns an instance field (ob_instance_fldupdate_refpkt, then
// ot_assign_ref_int).
#ifndef VELMORA_ABI_PB_REF_PACKET_H_
#define VELMORA_ABI_PB_REF_PACKET_H_

#include <cstddef>
#include <cstdint>

#include "abi/pb_handles.h"

// The packet begins like a PbValue. After an assignment a program reads
// only that head: a kind word of 1 or 2 says the assignment left an
// instance reference in the value word, which the program drops with
// ob_clear_instance_ref. Then it frees the packet with pbstg_fee on the
// context's storage heap (kPbContextStorageHeap). The rest of the packet is
// the runtime's.
constexpr std::size_t kPbRefPacketValueWord = 0;
constexpr std::size_t kPbRefPacketKindWord = 6;

#endif  // VELMORA_ABI_PB_REF_PACKET_H_
