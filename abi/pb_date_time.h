// PbDateTime, the runtime's date and time record: allocated by the runtime
// (ob_alloc_time), filled by the DataWindow engine, read by the formatters.
#ifndef VELMORA_ABI_PB_DATE_TIME_H_
#define VELMORA_ABI_PB_DATE_TIME_H_

#include <cstddef>
#include <cstdint>

#include "abi/pb_handles.h"

// Only the fields below are a program's to read or write; the leading bytes
// and any bytes the runtime keeps after Second are left alone. A program
// never allocates, copies or sizes one of these itself.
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

#endif  // VELMORA_ABI_PB_DATE_TIME_H_
