// Records and handle types that cross between velmora.dll and the PowerBuilder
// runtime. The runtime reads and writes these records by byte offset, so each
// one is laid out with fixed-width fields and its layout is checked at compile
// time. Types whose inside the library never looks at stay opaque.
#ifndef VELMORA_SYSTEMLIBRARY_PB_RUNTIME_TYPES_H_
#define VELMORA_SYSTEMLIBRARY_PB_RUNTIME_TYPES_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <cstdint>

// The entry-point signatures use the Windows integer types by width: short is
// the runtime's 16-bit word, long its 32-bit word (also on 64-bit Windows).
static_assert(sizeof(short) == 2, "runtime statuses and column numbers are 16-bit");
static_assert(sizeof(long) == 4, "runtime row numbers and counts are 32-bit");

// ---------------------------------------------------------------------------
// Opaque handles
// ---------------------------------------------------------------------------

// The runtime context ("obthis") an export receives. The library hands it back
// to the runtime and reads a few of its words at fixed byte offsets.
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

// A runtime array (the value of an array argument, or what the array factory
// returns). Its layout is the runtime's; callers that need a word of it read
// that word at its offset.
struct PbArrayDescriptor;

// The dynamic storage block of an array, taken from a word of its descriptor
// and given to the grow and index calls.
struct PbDynArrayData;
typedef PbDynArrayData* PbDynArray;

// A field update packet: the runtime's record through which an instance field
// is assigned. Freed by the caller on the runtime's storage heap.
struct PbRefPacket;

// The runtime's own element initialiser for arrays. The library never calls
// it; it only fetches its address and hands it back to the array factory, so
// its real parameters do not matter here.
typedef void(__stdcall* PbArrayItemInitCallback)(void);

// ---------------------------------------------------------------------------
// Statuses
// ---------------------------------------------------------------------------

// Every runtime status is a signed 16-bit value.
typedef short PbStatus;

// Status of an item read that found a null item.
constexpr PbStatus PbStatusNullItem = -6;

// ---------------------------------------------------------------------------
// PbValue: the runtime's 8-byte value record
// ---------------------------------------------------------------------------

// Arguments, return values and the exports' results travel in this record.
// Value holds the number itself (16-bit kinds use its low half), or the
// address of a text, an array or an object instance.
struct PbValue {
  std::uint32_t Value;
  std::uint16_t Info;
  std::uint16_t Kind;
};
static_assert(sizeof(PbValue) == 8, "PbValue is the runtime's 8-byte record");
static_assert(offsetof(PbValue, Value) == 0, "PbValue value at byte 0");
static_assert(offsetof(PbValue, Info) == 4, "PbValue info word at byte 4");
static_assert(offsetof(PbValue, Kind) == 6, "PbValue kind word at byte 6");

// ---------------------------------------------------------------------------
// PbRefBinding: binds a call's first argument to a variable of the library
// ---------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------
// PbDateTime: the runtime's date and time record
// ---------------------------------------------------------------------------

// Allocated by the runtime and filled by the DataWindow engine. Only the
// fields below are the library's to read or write; the leading bytes and any
// bytes the runtime keeps after Second are left alone. The library never
// allocates, copies or sizes one of these itself.
struct PbDateTime {
  std::uint8_t RuntimeHead[4];  // the runtime's; not touched
  std::int16_t Year;            // year minus 1900
  std::uint8_t Month;           // 0 to 11
  std::uint8_t Day;             // 1 to 31
  std::uint8_t Hour;            // 0 to 23
  std::uint8_t Minute;
  std::uint8_t Second;
};
static_assert(offsetof(PbDateTime, Year) == 4, "PbDateTime year at byte 4");
static_assert(offsetof(PbDateTime, Month) == 6, "PbDateTime month at byte 6");
static_assert(offsetof(PbDateTime, Day) == 7, "PbDateTime day at byte 7");
static_assert(offsetof(PbDateTime, Hour) == 8, "PbDateTime hour at byte 8");
static_assert(offsetof(PbDateTime, Minute) == 9, "PbDateTime minute at byte 9");
static_assert(offsetof(PbDateTime, Second) == 10, "PbDateTime second at byte 10");

// A null date carries this year word (0x8001); a null time this hour. A null
// item gets both.
constexpr std::int16_t PbDateTimeNullYear = -32767;
constexpr std::uint8_t PbDateTimeNullHour = 255;

// ---------------------------------------------------------------------------
// PbFieldInfo: head of the runtime's record of an instance field
// ---------------------------------------------------------------------------

// The library reads only the leading field id; the rest of the record is the
// runtime's, so never allocate, copy or size one.
struct PbFieldInfo {
  PbFieldId FieldId;
};
static_assert(offsetof(PbFieldInfo, FieldId) == 0, "field id leads the field record");

#endif  // VELMORA_SYSTEMLIBRARY_PB_RUNTIME_TYPES_H_
