// The keyed items of the data summary screens and the head, foot and key bar they share.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/console.h"
#include "engine/vehicle_row.h"
#include "vehicle/run.h"

namespace reports {

// One keyed row of a summary: the key (0 for a row without one), the label and the value.
struct SummaryItem {
  SummaryItem(char k, std::string l, std::string v, std::optional<int> n = std::nullopt)
      : key(k), label(std::move(l)), value(std::move(v)), ordinal(n) {}
  char key = 0;
  std::string label;
  std::string value;
  // When set, the number is written after the value as an ordinal ("2nd").
  std::optional<int> ordinal;
};

// Draws the items one per row from (row, col) down; returns the row after the last.
int DrawSummaryItems(devices::Console& c, int row, int col, const std::vector<SummaryItem>& items);

// The title at row 1 column 26 in its colour, then the vehicle and date line on row 3.
void DrawSummaryHead(devices::Console& c, const vehicle::Run& run, const char* title, int colour);

// The hint on row 23 (not for the example cars), the key bar, then the waiting keys dropped.
void DrawSummaryFoot(devices::Console& c, const vehicle::Run& run);

// The text of the current value of a choice parameter of the active slot.
std::string ChoiceOf(const vehicle::Run& run, int parameter);

}  // namespace reports
