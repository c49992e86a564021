// Every conversion between a DataWindow's units, PowerBuilder units, screen
// pixels, points and inches. The library's own arithmetic uses one screen
// resolution (the context's DpiY) in both directions; PowerBuilder units and
// pixels go through the runtime. Each use keeps the rounding it has always
// had, named after it below, so that a cell, a row or a margin lands where
// the DataWindow prints it.
#ifndef VELMORA_CONTEXT_UNIT_CONVERSION_H_
#define VELMORA_CONTEXT_UNIT_CONVERSION_H_

#include <cstdint>

// The runtime's conversions between screen pixels and PowerBuilder units.
enum class EPbUnitsMode : short {
  PixelsToUnitsX = 1,
  PixelsToUnitsY = 2,
  UnitsToPixelsX = 3,
  UnitsToPixelsY = 4,
};

// A DataWindow's units, the value of "DataWindow.Units".
enum EDwUnits : std::int32_t {
  kDwPowerBuilderUnits = 0,
  kDwPixels = 1,
  kDwThousandthsOfInch = 2,
  kDwThousandthsOfCentimetre = 3,
};

// The runtime's conversion; its result is 16-bit.
short ConvertPbUnits(long value, EPbUnitsMode mode);

// Centimetres in pixels at dpi, rounded half away from zero (linear:
// thousandths give 1000 times more).
int CentimetersToPixelsAt(double centimeters, int dpi);

// A length down in the DataWindow's units in pixels, as font sizes and row
// heights take it: inches truncated, centimetres rounded, pixels (and any
// other units) as they are.
std::int64_t DwUnitsToPixelsDown(std::int64_t value, std::int32_t units, int dpi);

// A coordinate or size in the DataWindow's units in PowerBuilder units along
// an axis (PixelsToUnitsX or PixelsToUnitsY): thousandths become pixels
// (inches truncated, centimetres rounded) before the runtime's conversion.
// Outside PowerBuilder units a negative result is read as unsigned 16-bit,
// as the runtime hands it back.
std::int32_t DwUnitsToPbUnits(std::int32_t value, std::int32_t units, EPbUnitsMode axis, int dpi);

// A band's height in PowerBuilder units: as DwUnitsToPbUnits down, but the
// thousandths are turned into pixels first and divided by 1000 after,
// truncating.
std::int32_t DwBandHeightToPbUnits(std::int32_t value, std::int32_t units, int dpi);

// A print margin in the DataWindow's units in inches; the axis is the
// runtime's conversion of PowerBuilder units to pixels along it
// (UnitsToPixelsX or UnitsToPixelsY). Pixels divide in single precision.
double DwUnitsToInches(double value, std::int32_t units, EPbUnitsMode axis, int dpi);

// Pixels in points, truncated.
int PixelsToPoints(std::int64_t pixels, int dpi);

// The height in points of a sheet row that shows a strip of that many
// pixels: whole twips, truncated.
double RowPointsOfPixels(long pixels, int dpi);

// The same without truncating the twips, for a detail row that grows with
// its data.
double GrownRowPoints(double pixels, int dpi);

// Two pixels more than a strip keep a cell's text off its lower border.
constexpr int kRowPaddingPixels = 2;

#endif  // VELMORA_CONTEXT_UNIT_CONVERSION_H_
