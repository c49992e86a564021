// Handles and statuses that cross between a program and the PowerBuilder
// runtime. Handles the program never looks inside stay opaque; the entry
// points take and give them as they are.
#ifndef VELMORA_ABI_PB_HANDLES_H_
#define VELMORA_ABI_PB_HANDLES_H_

// The runtime's interface is a Windows one: standard calls, window handles
// for DataWindows, the system's integer types.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

// The entry-point signatures use the Windows integer types by width: short is
// the runtime's 16-bit word, long its 32-bit word (also on 64-bit Windows).
static_assert(sizeof(short) == 2, "runtime statuses and column numbers are 16-bit");
static_assert(sizeof(long) == 4, "runtime row numbers and counts are 32-bit");

// The runtime context ("obthis") an export receives. The program hands it
// back to the runtime and reads a few of its words at fixed byte offsets
// (abi/pb_context_words.h).
struct PbRuntimeContext;
typedef PbRuntimeContext* PbObThis;

// A PowerBuilder object instance (a DataStore, a window, a DataWindow control,
// the objects the dynamic attribute functions return). In a PbValue it travels
// as the 32-bit value.
struct PbObjectInstanceData;
typedef PbObjectInstanceData* PbObjectInstance;

// Class handles are 32-bit words, not pointers: callers test their low 16 bits
// and copy their high 16 bits into a PbValue kind word.
typedef std::uint32_t PbClassHandle;

// What the runtime gives for a global name: a handle that the routine search
// and execution take in the same slot as a class handle.
typedef std::uint32_t PbGroupHandle;

// A routine found by the routine search, handed on to execution or invocation.
struct PbRoutineData;
typedef PbRoutineData* PbRoutine;

// Id of an instance field, the leading word of a field record.
typedef std::uint16_t PbFieldId;

// A storage heap of the runtime, on which runtime-allocated blocks are freed.
struct PbStorageHeap;
typedef PbStorageHeap* PbStgHeap;

// A field update packet: the runtime's record through which an instance field
// is assigned (abi/pb_ref_packet.h). Freed by the caller on the runtime's
// storage heap.
struct PbRefPacket;

// Every runtime status is a signed 16-bit value.
typedef short PbStatus;

// Status of an item read that found a null item.
constexpr PbStatus PbStatusNullItem = -6;

#endif  // VELMORA_ABI_PB_HANDLES_H_
