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
  // A detailed vehicle's part ratings (part, rating) from best to worst and the computer's
  // suggestions; `engine` is set when the engine figures were added.
  bool engine = false;
  std::vector<std::pair<std::string, std::string>> partRatings;
  std::vector<std::string> suggestions;
  void Add(const std::string& name, const std::string& text) { fields.emplace_back(name, text); }
};

// The names of every field a result can have, in output order (the CSV header).
std::vector<std::string> ResultHeader();

// The result of the computation of the active slot.
ResultRow FormResultRow(const vehicle::Run& run, const engine::Prediction& r);

// The result as a JSON object: figures as numbers, empty ones as null, flags as true/false.
Json ResultObject(const ResultRow& row);
// The result as CSV cells in the order of ResultHeader; the messages, the part ratings
// ("part: rating") and the suggestions each joined by " | ".
std::vector<std::string> ResultCells(const ResultRow& row);

}  // namespace textio
