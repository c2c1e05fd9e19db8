// The parameter limits file: built-in limits, reading with edit detection, rewrite on damage.
#pragma once

#include <array>
#include <string>

#include "devices/console.h"
#include "vehicle/run.h"

namespace tuning {

using LimitsTable = std::array<std::array<float, 3>, 85>;
using WidthTable = std::array<float, 85>;
using NameTable = std::array<std::string, 85>;

// The built-in lowest (h = 1) or highest (h = 2) limit of parameter k (1-83); -99 for k = 84.
float DefaultLimit(int k, int h);

// Fills the limits table from the limits file, lists every value that differs from the
// built-in limits (unchanged = 0 then) and writes the file afresh from the built-in limits
// when it is missing, short or damaged, or changes a limit that may not change.
void ReadParameterFile(devices::Console& c, LimitsTable& limits, const WidthTable& widths,
                       const NameTable& names, const std::string& version,
                       const std::string& fileName, int fileNumber, int& unchanged);

// The same for the run's own tables, file DODE016.PRM.
void ReadParameterFile(devices::Console& c, vehicle::Run& run);

}  // namespace tuning
