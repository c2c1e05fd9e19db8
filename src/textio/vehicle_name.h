// The vehicle a VEHICLE argument names: its name in any case or #SLOT, refused in words that
// help when it names none (the names near it) or two (their slots).
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "vehicle/run.h"

namespace textio {

// Names match in any case.
bool SameVehicleName(const std::string& a, const std::string& b);

// The slots of the database's vehicles of that name.
std::vector<int> SlotsNamed(const vehicle::Run& run, const std::string& name);

// The names of the database's vehicles near `named` (a letter or two off, or a part of the
// name), nearest first, at most three.
std::vector<std::string> NearNames(const vehicle::Run& run, const std::string& named);

// The slot of the vehicle `named` names, or the fault in words; `where` is the database file
// as the message names it.
std::variant<int, std::string> FindVehicle(const vehicle::Run& run, const std::string& named,
                                           const std::string& where);

// What a vehicle's mode code says of how it was described, in a few words.
std::string ModeWords(float modeCode);

}  // namespace textio
