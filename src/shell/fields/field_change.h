// The change of one field from the vehicle data summary, after which the vehicle is computed.
#pragma once

#include <functional>
#include <string>

#include "shell/context.h"
#include "shell/report_navigation.h"

namespace shell {

// The field number of a field key of the vehicle data summary: "1" to "9", and "A" to "S"
// without "I" and "O" as 10 to 26. 0 for any other key.
int VehicleFieldNumber(const std::string& key);

// Changes field `field` (1-26) of the active vehicle: example protection, the acceptance tone,
// the field's screen, then the computation (or the summary again where nothing is to be
// computed).
ReportStep ChangeVehicleField(Context& x, int field);

// The field number of a field key of the engine data summary: "1" to "9", and "A" to "W"
// without "I" and "O" as 10 to 30. 0 for any other key.
int EngineFieldNumber(const std::string& key);

// The engine and vehicle entry screens for one sub-field, as the engine data summary runs them.
using EntryScreens = std::function<float(Context&, int subField)>;

// Changes field `field` (1-30) of the engine data summary: example protection, the exhaust
// notice when the field does not apply to the exhaust system, or the entry screens for the
// field with the stall, slippage and tire type follow-ups of a changed transmission or boost;
// then the computation.
ReportStep ChangeEngineField(Context& x, int field, const EntryScreens& screens);
ReportStep ChangeEngineField(Context& x, int field);

// Fields 16-22 (body style and the weather): the engine entry screens for sub-fields 31-37,
// which only run for a vehicle with engine analysis. Returns -88 when they did not run or were
// backed out of.
float BodyOrWeatherChange(Context& x, int field);

}  // namespace shell
