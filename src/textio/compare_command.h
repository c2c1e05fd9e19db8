// The compare command: two vehicles of the database computed side by side, the inputs that
// differ and what each change did to the results.
#pragma once

#include <iosfwd>
#include <string>

namespace textio {

// Computes the vehicles `a` and `b` (each a name or #SLOT) of the current folder's database as
// compute does and writes the inputs that differ and the results side by side to `out` (text,
// or JSON when `json`); faults go to `err`. Returns the exit status.
int CompareVehicles(const std::string& a, const std::string& b, bool json, std::ostream& out,
                    std::ostream& err);

}  // namespace textio
