// The slot row the engine works on, its constants and the message helpers shared by its files.
#pragma once

#include <array>
#include <string>

#include "devices/arithmetic.h"
#include "devices/console.h"
#include "vehicle/run.h"

namespace engine {

// One slot's row of the vehicle parameter table: parameter k is row[k].
using Row = std::array<float, vehicle::kParams>;

// Decimal constants are singles read as doubles: `s * Dbl(0.99f)`.
using devices::Dbl;

// Constants the drivetrain formulas hold in double precision.
constexpr double kPi = 3.141592653;
constexpr double kSixtyPi = 188.49555918;
constexpr double kFeetPerSecond = 1.4666666666666666;

// The acknowledgement line under every message that waits for a key.
inline constexpr const char* kPressAnyKey = "Press any key to continue";

// Entry k of a stored list of singles (a vehicle row, the ratings, the losses, a limits row)
// read as a double: the one way a formula reads a stored value, so that it runs in double.
template <std::size_t N>
inline double Get(const std::array<float, N>& list, int k) {
  return list[static_cast<std::size_t>(k)];
}

// Parameter k, or 0 when k lies outside the row (a ratio looked up through a damaged gear
// number must not read past the table).
inline double RowAt(const Row& p, long k) {
  return (k >= 0 && k < vehicle::kParams) ? static_cast<double>(p[k]) : 0.0;
}

// The number in the plain form (" 12 ", "-.5 ").
std::string Plain(double value);

// Prints "Press any key to continue" and waits for one key.
void PressAnyKey(devices::Console& c);

// Prints "Press any key to continue" in colour 15 on 0, goes back to colour 7 on 0, drops the
// keys typed ahead and waits for one key.
void HighlightedPressAnyKey(devices::Console& c);

// A net horsepower or vehicle weight of 0 that would divide by zero in `procedure`: the error
// line, weight 100 and net horsepower 10, a pause of 3 seconds. True when it repaired the row.
bool RepairNoPowerOrWeight(Row& p, const std::string& procedure, devices::Console& c);

}  // namespace engine
