// PowerBuilder units and pixels. A PowerBuilder unit is 1/32 of the system
// font's average character width across and 1/64 of its height down; this
// runtime fixes the screen at 96 DPI with the standard 7 x 16-pixel system
// font, so one pixel is 32/7 units across and 4 units down. Results are
// rounded to the nearest whole number, halves away from zero.
#ifndef VELMORA_PBRT_DWENGINE_DW_UNITS_H_
#define VELMORA_PBRT_DWENGINE_DW_UNITS_H_

namespace pbrt::dwengine {

enum EDwUnitsMode : short {
  kPixelsToUnitsX = 1,
  kPixelsToUnitsY = 2,
  kUnitsToPixelsX = 3,
  kUnitsToPixelsY = 4,
};

// The converted value, 0 for an unknown mode. The runtime's result is 16-bit:
// the caller truncates it (values beyond +-32767 wrap, as in the runtime).
long ConvertDwUnits(long value, short mode);

// A length in a DataWindow's units (its units=: 0 PowerBuilder units,
// 1 pixels, 2 thousandths of an inch, 3 thousandths of a centimetre) in
// pixels, across or down.
int DwUnitsToPixels(long value, int units, bool across);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_UNITS_H_
