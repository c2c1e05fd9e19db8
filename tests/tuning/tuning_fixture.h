// A fresh folder, a headless console and a run with its built-in tables, for the file tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "devices/headless.h"
#include "support/test_support.h"
#include "vehicle/run.h"
#include "vehicle/tables.h"

namespace tuning {

class TuningFileTest : public ::testing::Test {
 protected:
  void SetUp() override { vehicle::FillTables(run); }

  // Splits file bytes into lines at CR LF; false in `allCrLf` when a line ends otherwise.
  static std::vector<std::string> CrLfLines(const std::string& bytes, bool& allCrLf) {
    std::vector<std::string> lines;
    allCrLf = bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n";
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t lf = bytes.find('\n', start);
      if (lf == std::string::npos) {
        allCrLf = false;
        lines.push_back(bytes.substr(start));
        break;
      }
      if (lf == start || bytes[lf - 1] != '\r') allCrLf = false;
      std::size_t end = lf > start && bytes[lf - 1] == '\r' ? lf - 1 : lf;
      lines.push_back(bytes.substr(start, end - start));
      start = lf + 1;
    }
    return lines;
  }

  // Joins lines with CR LF after each.
  static std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
  }

  // Captures the trimmed rows of the screen at the first key wait.
  void CaptureAtFirstWait() {
    h.keyboard.onWait = [this] {
      if (!atWait.empty()) return;
      for (int r = 1; r <= devices::kRows; ++r) atWait[r] = testing_support::Trimmed(h, r);
      for (int r = 1; r <= devices::kRows; ++r) fgAtWait[r] = h.screen.At(r, 1).fg;
    };
  }

  testing_support::TempFolder folder;
  devices::Headless h;
  std::unique_ptr<vehicle::Run> runStore = std::make_unique<vehicle::Run>();
  vehicle::Run& run = *runStore;
  std::map<int, std::string> atWait;
  std::map<int, int> fgAtWait;
};

}  // namespace tuning
