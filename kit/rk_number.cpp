#include "kit/rk_number.h"

#include <cmath>
#include <cstring>

namespace kit {

namespace {

constexpr double kLowest = -536870912.0;  // -2^29
constexpr double kHighest = 536870911.0;  // 2^29 - 1
constexpr std::uint32_t kTimes100 = 0x1;
constexpr std::uint32_t kInteger = 0x2;

bool SmallInteger(double value) { return value >= kLowest && value <= kHighest && value == std::floor(value); }

std::uint32_t IntegerRk(double value, std::uint32_t flags) {
  const std::int32_t integer = static_cast<std::int32_t>(value);
  return (static_cast<std::uint32_t>(integer) << 2) | flags;
}

}  // namespace

double DecodeRk(std::uint32_t rk) {
  double value;
  if (rk & kInteger) {
    // Arithmetic shift of the signed 30-bit integer.
    value = static_cast<double>(static_cast<std::int32_t>(rk & ~3u) / 4);
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & ~3u) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & kTimes100) ? value / 100 : value;
}

bool EncodeRk(double value, std::uint32_t* rk) {
  if (!std::isfinite(value) || (value == 0 && std::signbit(value))) return false;
  if (SmallInteger(value)) {
    *rk = IntegerRk(value, kInteger);
    return true;
  }
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if ((bits & ((std::uint64_t{1} << 34) - 1)) == 0) {
    *rk = static_cast<std::uint32_t>(bits >> 32);
    return true;
  }
  const double hundredfold = value * 100;
  if (SmallInteger(hundredfold)) {
    const std::uint32_t candidate = IntegerRk(hundredfold, kInteger | kTimes100);
    if (DecodeRk(candidate) == value) {
      *rk = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace kit
