// The part-ratings file: rating adjustments of parameters 32-63, reading and rewrite.
#pragma once

#include <array>
#include <string>

#include "devices/console.h"
#include "vehicle/run.h"

namespace tuning {

using RatingsTable = std::array<float, 85>;
using NameTable = std::array<std::string, 85>;

// Takes the adjustments of the ratings file into entries 32-63, reports each one that is not
// 0 (unchanged = 0 then) and writes the file afresh with zeros when it is missing or damaged.
void ReadRatingsFile(devices::Console& c, RatingsTable& ratings, const NameTable& names,
                     const std::string& fileName, int fileNumber, const std::string& version,
                     int& unchanged);

// The same for the run's own tables, file DODE002.RTS.
void ReadRatingsFile(devices::Console& c, vehicle::Run& run);

}  // namespace tuning
