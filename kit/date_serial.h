// Date serials of the 1900 date system, as Excel counts them.
#ifndef VELMORA_KIT_DATE_SERIAL_H_
#define VELMORA_KIT_DATE_SERIAL_H_

namespace kit {

// Days since 1899-12-31 with Excel's phantom 1900-02-29 (serial 60), plus
// the time as a fraction of a day. Year, month and day all 0 give the time
// fraction alone. 0 when a part is out of range (years 1900-9999).
double MakeDateSerial(int year, int month, int day, int hour, int minute, int second, int millisecond);

}  // namespace kit

#endif  // VELMORA_KIT_DATE_SERIAL_H_
