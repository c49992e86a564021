// Dates and times as the DataWindow keeps them: in the cells of a data block
// and in the values of the expression engine alike, so that a value moves
// between the two without conversion.
#ifndef VELMORA_PBRT_DWSYNTAX_DW_DATE_TIME_H_
#define VELMORA_PBRT_DWSYNTAX_DW_DATE_TIME_H_

namespace pbrt::dwsyntax {

struct CDwDate {
  int Year = 0;   // full year, e.g. 2026
  int Month = 0;  // 1..12
  int Day = 0;    // 1..31
};

struct CDwTime {
  int Hour = 0;         // 0..23
  int Minute = 0;       // 0..59
  int Second = 0;       // 0..59
  int Microsecond = 0;  // 0..999999
};

// A date leaves Time 0; a time alone leaves Date 0.
struct CDwDateTime {
  CDwDate Date;
  CDwTime Time;
};

inline bool operator==(const CDwDate& a, const CDwDate& b) {
  return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}
inline bool operator==(const CDwTime& a, const CDwTime& b) {
  return a.Hour == b.Hour && a.Minute == b.Minute && a.Second == b.Second && a.Microsecond == b.Microsecond;
}
inline bool operator==(const CDwDateTime& a, const CDwDateTime& b) { return a.Date == b.Date && a.Time == b.Time; }

}  // namespace pbrt::dwsyntax

#endif  // VELMORA_PBRT_DWSYNTAX_DW_DATE_TIME_H_
