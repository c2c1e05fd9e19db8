// Helpers of the run-log tests: the commands run in-process with the run-log group, a
// database of one vehicle of each kind, slips as CSV, and the runs of the log as JSON.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "runlog/runs_commands.h"
#include "support/test_support.h"
#include "textio/textio.h"
#include "textio/textio_rig.h"

namespace runlog_test {

using textio_test::Outcome;

// Runs a command line of the whole program's commands with `input` as standard input.
inline Outcome Command(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  Outcome o;
  o.status = textio::RunCommand(args, in, out, err, {runlog::RunLogCommands()});
  o.out = out.str();
  o.err = err.str();
  return o;
}

// The database of the current folder: "MY NOVA" (quick compute) in slot 1, "BIG BLOCK"
// (detailed, engine analysis) in slot 2, "DYNO CAR" in slot 3.
inline void SaveGarage() {
  textio_test::SaveVehicles({{"MY NOVA", textio_test::QuickVehicle()},
                             {"BIG BLOCK", textio_test::DetailedVehicle()},
                             {"DYNO CAR", textio_test::DynoVehicle()}});
}

constexpr const char* kSlipHeader =
    "vehicle,date,track,lane,dial_in,reaction,sixty,ft330,eighth_et,eighth_mph,ft1000,quarter_et,"
    "quarter_mph,temperature,barometer,station_pressure,humidity,elevation,notes\r\n";

// One sound quarter-mile slip of MY NOVA as a CSV row; `n` varies the date and weather.
inline std::string SlipRow(int n, const std::string& vehicle = "MY NOVA") {
  const int day = 1 + n % 28;
  const std::string date = "2026-06-" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                           "T" + std::to_string(10 + n % 10) + ":00";
  return vehicle + "," + date + ",Beaver Springs,left,13.5,0.05" + std::to_string(n % 10) +
         ",1.9,5.1,8.3,84.5,10.9,13." + std::to_string(40 + n % 50) + ",103.5," +
         std::to_string(50 + n % 40) + ",29.9" + std::to_string(n % 10) + ",," +
         std::to_string(20 + n % 60) + ",800,\r\n";
}

// Every run of the log through runs list --json (an empty array when none).
inline nlohmann::json Runs() {
  const Outcome o = Command({"runs", "list", "--json"});
  EXPECT_EQ(o.status, 0) << o.err;
  return nlohmann::json::parse(o.out);
}

}  // namespace runlog_test
