// Rounding helpers for the system's single-precision values.
#pragma once

#include <cmath>
#include <cstdint>

namespace devices {

// Rounds a value to single precision where the system stores it.
inline double Single(double x) { return static_cast<double>(static_cast<float>(x)); }

// A decimal constant of a formula, which the system holds as a single (0.99f), read as a double
// so that the operation it takes part in runs in double: `s * Dbl(0.99f)`. Written bare, an int
// or a float times 0.99f is a float operation and rounds before the formula ends.
constexpr double Dbl(float single) { return single; }

// Whole-number conversion of a 16-bit field: half to even, not finite gives 0, clamped.
inline int CInt(double x) {
  if (!std::isfinite(x)) return 0;
  double r = std::nearbyint(x);
  if (r < -32768.0) return -32768;
  if (r > 32767.0) return 32767;
  return static_cast<int>(r);
}

// Rounds to n decimals as floor(x * 10^n + 0.5) / 10^n.
inline double RoundTo(double x, int n) {
  double p = std::pow(10.0, n);
  return std::floor(x * p + 0.5) / p;
}

}  // namespace devices
