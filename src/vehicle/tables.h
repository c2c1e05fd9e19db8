// The built-in tables filled from constant lists at start-up.
#pragma once

#include "vehicle/run.h"

namespace vehicle {

// Fills the field-width table, the E.T. reference table and its count, the nitrous table,
// the option texts and the parameter names, in that order.
void FillTables(Run& run);

// The text of the value of a choice parameter (entry base + value).
std::string ChoiceText(const Run& run, int parameter, float value);

}  // namespace vehicle
