// Helpers of the report screen tests: a headless console and a run with its built-in tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "devices/headless.h"
#include "support/test_support.h"
#include "vehicle/run.h"
#include "vehicle/tables.h"

namespace reports_test {

// A test in its own temporary folder with a headless console (colour mode, sound on) and a
// run whose built-in tables are filled.
class ReportsTest : public ::testing::Test {
 protected:
  ReportsTest() { vehicle::FillTables(run); }

  testing_support::TempFolder folder;
  devices::Headless h;
  vehicle::Run run;
  devices::Console& c() { return h.console(); }

  // Makes the slot active, names it and sets its parameters (parameter, value pairs).
  void Vehicle(int slot, const std::string& name,
               std::initializer_list<std::pair<int, float>> values) {
    run.AC = static_cast<float>(slot);
    run.VehicleName[slot] = name;
    for (auto [k, v] : values) run.A[slot][k] = v;
  }
  // The cells from (row, col) on, len of them, with trailing blanks removed.
  std::string At(int row, int col, int len) const {
    std::string s = testing_support::Text(h, row, col, len);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::string Row(int row) const { return testing_support::Trimmed(h, row); }
  int Fg(int row, int col) const { return h.screen.At(row, col).fg; }
  int Bg(int row, int col) const { return h.screen.At(row, col).bg; }
};

// One expected text: where it starts and what it reads (trailing blanks ignored).
struct Expect {
  int row;
  int col;
  std::string text;
};

}  // namespace reports_test
