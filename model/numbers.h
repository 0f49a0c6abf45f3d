#pragma once
// The conversions every subsystem shares: integers from floating point round half to even, view
// arguments are single precision, canvas units are twips.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace velmora {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4), as a double so callers can range-check.
inline double RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode, which is round-to-nearest-even unless changed.
  return std::nearbyint(value);
}

// Rounds half to even into a 32-bit integer; nullopt when the value does not fit (or is NaN).
inline std::optional<std::int32_t> RoundToInt32(double value) {
  const double r = RoundHalfEven(value);
  if (!(r >= std::numeric_limits<std::int32_t>::min() &&
        r <= std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(r);
}

// Rounds half to even into a 16-bit integer; nullopt when the value does not fit (or is NaN).
inline std::optional<std::int16_t> RoundToInt16(double value) {
  const double r = RoundHalfEven(value);
  if (!(r >= std::numeric_limits<std::int16_t>::min() &&
        r <= std::numeric_limits<std::int16_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(r);
}

// Narrowing to single precision, the precision of every view argument.
inline float ToSingle(double value) { return static_cast<float>(value); }

// One twip is 1/1440 inch.
constexpr double kTwipsPerInch = 1440.0;

inline double TwipsPerPixel(double logicalDpi) {
  return logicalDpi > 0 ? kTwipsPerInch / logicalDpi : 15.0;
}

}  // namespace velmora
