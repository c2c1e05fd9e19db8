// One computed vehicle as named result fields: the figures of the results screen (and of the
// engine screens for a detailed vehicle) as text exactly as the screens show them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/compute_run.h"
#include "textio/vehicle_file.h"
#include "vehicle/run.h"

namespace textio {

// The named fields of one result, in output order; a field whose text is empty is not shown
// on the screen for this vehicle.
struct ResultRow {
  std::vector<std::pair<std::string, std::string>> fields;
  std::vector<std::string> messages;
  void Add(const std::string& name, const std::string& text) { fields.emplace_back(name, text); }
};

// The names of every field a result can have, in output order (the CSV header).
std::vector<std::string> ResultHeader();

// The result of the computation of the active slot.
ResultRow FormResultRow(const vehicle::Run& run, const engine::Prediction& r);

// The result as a JSON object: figures as numbers, empty ones as null, flags as true/false.
Json ResultObject(const ResultRow& row);
// The result as CSV cells in the order of ResultHeader; the messages joined by " | ".
std::vector<std::string> ResultCells(const ResultRow& row);

}  // namespace textio
