// The figures of the engine statistics and part-ratings screens of a detailed vehicle, read
// off the screens themselves as the report code draws them, so the text gives what the
// screens show.
#pragma once

#include <string>
#include <vector>

#include "engine/compute_run.h"
#include "textio/result_row.h"
#include "vehicle/run.h"

namespace textio {

// The names of the engine statistics fields, in output order.
std::vector<std::string> EngineFieldNames();

// Adds the engine statistics figures, the part ratings and the suggestions of the active
// slot's computation to the row.
void AddEngineFigures(ResultRow& row, const vehicle::Run& run, const engine::Prediction& r);

}  // namespace textio
