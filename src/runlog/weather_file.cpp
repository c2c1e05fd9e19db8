/*
 * Turns the text of a weather file into readings checked the way a slip's weather is.
 * ReadNamedCells splits the text, with the limits and column check set up here, and a fault it
 * reports for the whole file ends the reading. Otherwise each row's cells are cleaned and passed
 * to CheckRow, which adds either a reading or faults to the shared result. A bad row doesn't stop
 * the later ones, so rows and faults can both be filled: look at the faults first.
 */
#include "runlog/weather_file.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <variant>

#include "runlog/slip_check.h"
#include "runlog/slip_text.h"
#include "textio/named_cells.h"

namespace runlog {

namespace {

using Cells = std::vector<std::pair<std::string, std::optional<std::string>>>;

using textio::Trim;

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for a negative char, which a UTF-8 byte can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The weather figures a reading may give.
bool WeatherName(const std::string& name) {
  // Compares the name of the slip field found, not the column's spelling; a slip field that is not
  // weather is refused too.
  const auto field = FieldNamed(name);
  if (!field) return false;
  const std::string& base = field->first->name;
  return base == "temperature" || base == "barometer" || base == "station_pressure" ||
         base == "humidity" || base == "dew_point";
}

// One row's weather, or its faults, each naming the row.
void CheckRow(int row, const Cells& cells, const std::string& elevation, const SlipContext& context,
              WeatherRows& out) {
  WeatherRow w;
  w.row = row;
  SlipCells weather;
  for (const auto& [name, text] : cells) {
    if (name == "time") {
      w.time = Trim(text.value_or(""));
    } else {
      weather.emplace_back(name, text);
    }
  }
  // The track's elevation joins the row as one more cell, so CheckWeather sees a complete set; its
  // faults then name the flag instead of a column.
  weather.emplace_back("elevation", elevation);
  const std::string where = "row " + std::to_string(row);
  auto at = [&where](const std::string& name) {
    return name == "elevation" ? std::string("--elevation") : where + ", column \"" + name + "\"";
  };
  auto checked = CheckWeather(weather, at, context, out.warnings);
  if (const auto* faults = std::get_if<std::vector<std::string>>(&checked)) {
    out.faults.insert(out.faults.end(), faults->begin(), faults->end());
  } else {
    w.weather = std::get<Weather>(checked);
    out.rows.push_back(std::move(w));
  }
}

// A day's readings are a few dozen; a file of more is no forecast.
constexpr std::size_t kMostReadings = 1000;

std::vector<std::string> CheckNames(const std::vector<std::string>& names) {
  std::vector<std::string> faults;
  std::set<std::string> seen;
  for (const std::string& raw : names) {
    // Names are compared trimmed and in lower case, so " Time" and "time" count as one column
    // given twice, while the messages quote the trimmed original.
    const std::string name = Lower(Trim(raw));
    if (name == "elevation") {
      faults.push_back(
          "column \"elevation\": the elevation is the track's, given with --elevation");
    } else if (name != "time" && !WeatherName(name)) {
      faults.push_back("unknown column " + textio::Quoted(Trim(raw)) +
                       " (time, temperature, barometer, station_pressure, humidity, dew_point)");
    } else if (!seen.insert(name).second) {
      faults.push_back("column " + textio::Quoted(Trim(raw)) + " is given twice");
    }
  }
  return faults;
}

textio::CellFileRules WeatherRules() {
  textio::CellFileRules rules;
  rules.rows = "readings";
  rules.file = "a weather file";
  rules.cell = "one number or one text";
  rules.mostRows = kMostReadings;
  // The limit is spelled out in this text, so it must change together with kMostReadings.
  rules.tooMany = "the file holds more than the 1,000 readings of a weather file";
  rules.objectAlone = true;
  rules.range = "a number (about -1.8E+308 to 1.8E+308)";
  rules.checkNames = CheckNames;
  return rules;
}

}  // namespace

WeatherRows ReadWeatherText(const std::string& text, const std::string& elevation,
                            const SlipContext& context) {
  WeatherRows out;
  const textio::NamedRows read =
      textio::ReadNamedCells(text, textio::LooksLikeJson(text), WeatherRules());
  out.faults = read.faults;
  if (!out.faults.empty()) return out;
  for (const textio::NamedRow& named : read.rows) {
    if (!named.faults.empty()) {
      out.faults.insert(out.faults.end(), named.faults.begin(), named.faults.end());
      continue;
    }
    Cells cells;
    bool whole = true;
    for (std::size_t i = 0; i < named.names.size(); ++i) {
      const textio::Cell& cell = named.cells[i];
      if (cell.kind == textio::CellKind::kArray || cell.kind == textio::CellKind::kObject) {
        out.faults.push_back("row " + std::to_string(named.row) + ", column " +
                             textio::Quoted(Trim(named.names[i])) + ": a JSON " +
                             textio::KindName(cell.kind) + " is not a reading");
        // The loop goes on after a nested value so that each one in the row is reported, but the
        // row itself is not checked.
        whole = false;
        continue;
      }
      // CheckRow looks for "time" in lower case. A JSON null stays apart from an empty text here;
      // only for the time do both end up empty.
      cells.emplace_back(Lower(Trim(named.names[i])), cell.kind == textio::CellKind::kNull
                                                          ? std::nullopt
                                                          : std::optional(cell.text));
    }
    if (whole) CheckRow(named.row, cells, elevation, context, out);
  }
  // Said only when nothing else is wrong: rows that all failed also leave the list empty, but
  // their own faults explain it.
  if (out.faults.empty() && out.rows.empty()) out.faults.push_back("the file holds no readings");
  return out;
}

}  // namespace runlog
