// How the run log tells vehicles apart: each vehicle it has logged runs of has a key of its
// own, tied to the database vehicle it was last seen as (slot, name and what was entered), and
// the key follows that vehicle when it moves to another slot or is renamed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runlog/prediction.h"

namespace runlog {

// A vehicle of the database as the log sees it now.
struct Sighting {
  int slot = 0;
  std::string name;     // its name (UTF-8)
  std::string entered;  // Entered() of its record
};

// A vehicle the log knows: its key and how it was last seen.
struct KnownVehicle {
  std::int64_t key = 0;
  int slot = 0;
  std::string name;
  std::string entered;
};

// What the racer entered of a vehicle, as bytes that compare equal when nothing but what the
// computation works out (speeds, RPM, shift point, E.T., horsepower) has changed: the stored
// parameters as little-endian singles, the computed ones as 0.
std::string Entered(const VehicleCopy& v);

// Names match in any case.
bool SameName(const std::string& a, const std::string& b);

// For each vehicle of `now`, the key of `known` it is, or 0 when it is none of them. A pair
// needs the same name, or the same slot with the same entered record (a vehicle renamed where
// it stands). Pairs that agree in more are taken first: name, entered record and slot, then
// name and record (a vehicle moved up when a slot before it was deleted, or swapped), then
// name and slot (a tune-up), then the name alone, then slot and record (a rename). Within one
// step only pairs that are the only choice for both sides are taken, so two vehicles of one
// name are never given each other's key by a guess.
std::vector<std::int64_t> MatchVehicles(const std::vector<Sighting>& now,
                                        const std::vector<KnownVehicle>& known);

}  // namespace runlog
