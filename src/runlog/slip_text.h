// Time slips as text: reading a CSV or JSON file of slips into rows of cells named by the
// run's JSON names (slip_check.h holds the fields and the checks a slip passes).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runlog/run_log.h"
#include "runlog/slip_check.h"

namespace runlog {

// One slip of a file before any check: the cells by name.
struct SlipRow {
  int row = 0;  // as a spreadsheet shows it (the header is row 1); of JSON, 1 for the first
  std::vector<std::pair<std::string, std::optional<std::string>>> cells;  // nothing: null
  std::vector<std::string> faults;  // what keeps the row from being read whole
  // The figures `runs export` writes that the log works out itself ("predicted_sixty"), as
  // the file gives them: passed over unless an import keeps the file's predictions.
  std::vector<std::pair<std::string, std::string>> derived;
};

// The rows of a file and what keeps the whole file from being read.
struct SlipRows {
  std::vector<SlipRow> rows;
  std::vector<std::string> faults;
};

// The most runs one file of slips may hold: ten times the runs a racer logs in a busy season,
// a log's own export of as many runs stays far below kMaxRunFileBytes.
inline constexpr std::size_t kMostRunsInFile = 20000;
// The most bytes a file of slips may hold: twice the widest export of kMostRunsInFile runs.
inline constexpr std::size_t kMaxRunFileBytes = std::size_t{128} << 20;

// Reads a CSV text (header row of names first) or a JSON text (an array of objects, or one
// object), as the text shows.
SlipRows ReadSlipText(const std::string& text);

}  // namespace runlog
