// A logged run as the commands show it: its JSON object with every derived figure, its CSV
// cells and its lines of text.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runlog/run_log.h"
#include "runlog/units.h"

namespace runlog {

using Json = nlohmann::ordered_json;

// A figure as JSON: null when empty, else rounded to `decimals`.
Json FigureJson(const std::optional<double>& v, int decimals);
// The run as a JSON object with the run's JSON names.
Json RunObject(const LogEntry& e);
// The CSV header of `runs export`: the JSON names, the objects' keys as predicted_sixty ...
std::vector<std::string> RunHeader();
// The run as cells in the order of RunHeader.
std::vector<std::string> RunCells(const LogEntry& e);
// JSON text of a value as the commands write it: indented by 2, a byte that is no UTF-8 text
// (in a log written by other means) replaced, so one run never keeps a log from being listed.
std::string JsonText(const Json& value);
// The run as lines of text for `runs list --long`, its weather in `units`.
std::string RunLines(const LogEntry& e, Units units = Units::kImperial);
// The heading of the compact `runs list`, with the vehicle's column when `vehicles`.
std::string RunHeading(bool vehicles, Units units);
// The run as one line of the compact `runs list`.
std::string RunLine(const LogEntry& e, bool vehicles, Units units);

// The line under the compact `runs list` naming the runs whose air is only the density
// altitude a gauge showed.
std::string GaugeLegend(const std::vector<std::int64_t>& ids);

}  // namespace runlog
