// A day's weather as a file, one row a reading: a forecast or a weather station's log, as CSV
// (a header row of names first) or JSON (an array of objects), for a table of dial-ins.
#pragma once

#include <string>
#include <vector>

#include "runlog/air.h"
#include "runlog/slip_check.h"

namespace runlog {

// One reading: its time as given (may be empty) and its weather at the track's elevation.
struct WeatherRow {
  int row = 0;  // 1 for the first reading of the file
  std::string time;
  Weather weather;
};

// The readings of the file, or the faults that keep it from being read (each naming its row).
struct WeatherRows {
  std::vector<WeatherRow> rows;
  std::vector<std::string> faults;
  std::vector<std::string> warnings;  // valid but unlikely values, each naming its row
};

// Reads the text: the names are time, temperature, humidity (or dew_point) and one of
// barometer and station_pressure (any case, a unit in the name as a slip file has it); each
// reading is checked as a slip's weather is, in `context`'s units. The elevation is the
// track's, `elevation` as its flag gave it.
WeatherRows ReadWeatherText(const std::string& text, const std::string& elevation,
                            const SlipContext& context);

}  // namespace runlog
