#include "dwengine/dw_units.h"

namespace pbrt::dwengine {
namespace {

// value * numerator / denominator rounded to nearest, halves away from zero.
long ScaleRounded(long value, long long numerator, long long denominator) {
  long long product = static_cast<long long>(value) * numerator;
  long long half = denominator / 2;
  long long result = product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
  return static_cast<long>(result);
}

}  // namespace

long ConvertDwUnits(long value, short mode) {
  switch (mode) {
    case kPixelsToUnitsX:
      return ScaleRounded(value, 32, 7);
    case kPixelsToUnitsY:
      return ScaleRounded(value, 4, 1);
    case kUnitsToPixelsX:
      return ScaleRounded(value, 7, 32);
    case kUnitsToPixelsY:
      return ScaleRounded(value, 1, 4);
    default:
      return 0;
  }
}

int DwUnitsToPixels(long value, int units, bool across) {
  switch (units) {
    case 1:
      return static_cast<int>(value);
    case 2:
      return static_cast<int>(ScaleRounded(value, 96, 1000));
    case 3:
      return static_cast<int>(ScaleRounded(value, 96, 2540));
    default:
      return static_cast<int>(ConvertDwUnits(value, across ? kUnitsToPixelsX : kUnitsToPixelsY));
  }
}

}  // namespace pbrt::dwengine
