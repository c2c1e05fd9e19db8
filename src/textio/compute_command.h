// The compute command: every vehicle of a text file through the computation run, its results
// as the results screen shows them.
#pragma once

#include <iosfwd>
#include <string>

namespace textio {

// Computes the vehicles of `text` (CSV or JSON, as the text shows) with the limits and ratings
// of the current folder and writes one result row per vehicle to `out` (CSV, or JSON when
// `json`); faults go to `err`.
// `file` names the input in messages. Returns the exit status.
int ComputeVehicles(const std::string& file, const std::string& text, bool json, std::ostream& out,
                    std::ostream& err);

}  // namespace textio
