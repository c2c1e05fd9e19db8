// Files of vehicles in CSV or JSON: reading them into rows, writing vehicles out.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "textio/named_cells.h"
#include "textio/vehicle_text.h"

namespace textio {

// JSON whose numbers are singles, so a single prints in its own shortest form; objects keep
// their keys in the order written.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// The rows of a file and what keeps the whole file from being read (the file cannot be parsed,
// it is empty, its header names unknown columns). Faults of single rows come later, from
// CheckRow.
struct FileRows {
  std::vector<TextRow> rows;
  std::vector<std::string> faults;
};

// Reads the vehicles of a CSV text (header row first) or a JSON text (an array of objects).
FileRows ReadVehicleText(const std::string& text, bool json, const Columns& columns);

// A number as a JSON value: whole numbers as integers, others as singles.
Json NumberJson(float v);

// One vehicle of the table as the cells of a row, in the order of Columns::Header.
std::vector<std::string> VehicleCells(const Columns& columns, int slot, const std::string& name,
                                      const Params& p);
// The same as a JSON object.
Json VehicleObject(const Columns& columns, int slot, const std::string& name, const Params& p);

}  // namespace textio
