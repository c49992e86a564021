#include "context/unit_conversion.h"

#include <cmath>

#include "context/converter_context.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;
constexpr int kPointsPerInch = 72;
constexpr double kCentimetresPerInch = 2.54;

std::int32_t Unsigned16(std::int32_t value) { return value < 0 ? value + 65536 : value; }

}  // namespace

short ConvertPbUnits(long value, EPbUnitsMode mode) { return FN_ConvertUnits(value, static_cast<short>(mode)); }

int CentimetersToPixelsAt(double centimeters, int dpi) {
  return static_cast<int>(std::lround(dpi * centimeters / kCentimetresPerInch));
}

std::int64_t DwUnitsToPixelsDown(std::int64_t value, std::int32_t units, int dpi) {
  switch (units) {
    case kDwPowerBuilderUnits:
      return ConvertPbUnits(static_cast<long>(value), EPbUnitsMode::UnitsToPixelsY);
    case kDwThousandthsOfInch:
      return static_cast<std::int64_t>(value / 1000.0 * dpi);
    case kDwThousandthsOfCentimetre:
      return std::llround(value / 1000.0 * dpi / kCentimetresPerInch);
    default:
      return value;
  }
}

std::int32_t DwUnitsToPbUnits(std::int32_t value, std::int32_t units, EPbUnitsMode axis, int dpi) {
  switch (units) {
    case kDwPowerBuilderUnits:
      return value;
    case kDwPixels:
      return Unsigned16(ConvertPbUnits(value, axis));
    case kDwThousandthsOfInch:
      return Unsigned16(ConvertPbUnits(static_cast<long>(value / 1000.0 * dpi), axis));
    case kDwThousandthsOfCentimetre:
      return Unsigned16(ConvertPbUnits(CentimetersToPixelsAt(value / 1000.0, dpi), axis));
    default:
      return Unsigned16(value);
  }
}

std::int32_t DwBandHeightToPbUnits(std::int32_t value, std::int32_t units, int dpi) {
  switch (units) {
    case kDwPowerBuilderUnits:
      return value;
    case kDwPixels:
      return Unsigned16(ConvertPbUnits(value, EPbUnitsMode::PixelsToUnitsY));
    case kDwThousandthsOfInch: {
      const long pixels = static_cast<long>(static_cast<double>(dpi * value) / 1000.0);
      return Unsigned16(ConvertPbUnits(pixels, EPbUnitsMode::PixelsToUnitsY));
    }
    case kDwThousandthsOfCentimetre: {
      const long pixels = static_cast<long>(CentimetersToPixelsAt(value, dpi) / 1000.0);
      return Unsigned16(ConvertPbUnits(pixels, EPbUnitsMode::PixelsToUnitsY));
    }
    default:
      return Unsigned16(value);
  }
}

double DwUnitsToInches(double value, std::int32_t units, EPbUnitsMode axis, int dpi) {
  const float perInch = static_cast<float>(dpi);
  switch (units) {
    case kDwPowerBuilderUnits: {
      const long pixels = ConvertPbUnits(static_cast<long>(value), axis);
      return perInch > 0 ? static_cast<float>(pixels) / perInch : 0.0;
    }
    case kDwPixels:
      return perInch > 0 ? static_cast<float>(static_cast<long>(value)) / perInch : 0.0;
    case kDwThousandthsOfInch:
      return value / 1000;
    case kDwThousandthsOfCentimetre:
      return value / 1000 / kCentimetresPerInch;
    default:
      return value;
  }
}

int PixelsToPoints(std::int64_t pixels, int dpi) { return static_cast<int>(pixels * kPointsPerInch / dpi); }

double RowPointsOfPixels(long pixels, int dpi) {
  const long twips = pixels * kTwipsPerInch / dpi;
  return static_cast<double>(twips) / kTwipsPerPoint;
}

double GrownRowPoints(double pixels, int dpi) { return pixels * kTwipsPerInch / dpi / kTwipsPerPoint; }

int CConverterContext::UnitsToPoints(int value, int units) const {
  return PixelsToPoints(DwUnitsToPixelsDown(value, units, DpiY), DpiY);
}

int CConverterContext::CentimetersToPixels(double centimeters) const {
  return CentimetersToPixelsAt(centimeters, DpiY);
}
