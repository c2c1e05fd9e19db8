/*
 * Draws what the data summaries share: a head with title, vehicle and date, a column of keyed
 * rows, and a foot with hint and key bar. The functions hand nothing to each other except the next
 * free row that DrawSummaryItems returns to its caller.
 */
#include "reports/summary_items.h"

#include "devices/get_key.h"
#include "reports/key_bar.h"
#include "vehicle/tables.h"

namespace reports {

namespace {

// The summaries' key bar; row 24 ends at column 71.
constexpr BarPiece kSummaryBar[] = {
    {7, 0, "<F1=HELP> "}, {14, -1, "<F2=NEW VEHICLE> "}, {3, -1, "<F4=DATABASE> "},
    {7, -1, "<"},         {2, -1, "ENTER=CONTINUE"},     {7, -1, "> <F8=BACK> <F10=QUIT>"},
};

// The slots of the shipped example cars, which the user cannot change.
constexpr int kLastExampleSlot = 4;

}  // namespace

int DrawSummaryItems(devices::Console& c, int row, int col, const std::vector<SummaryItem>& items) {
  for (const SummaryItem& item : items) {
    c.screen.Locate(row++, col);
    // Without a key nothing is printed in its place, so the label itself starts at col.
    if (item.key != 0) {
      c.screen.Color(15);
      c.screen.Print(std::string(1, item.key));
    }
    c.screen.Color(7);
    c.screen.Print(item.label);
    c.screen.Print(item.value);
    if (item.ordinal) devices::PrintOrdinal(c, *item.ordinal);
  }
  // Three items from row 5 return 8; an empty list returns row unchanged.
  return row;
}

void DrawSummaryHead(devices::Console& c, const vehicle::Run& run, const char* title, int colour) {
  c.screen.Locate(1, 26);
  c.ColourOnly(colour);
  c.screen.Print(title);
  c.screen.Color(7);
  c.screen.Locate(3, 1);
  c.screen.Print("Vehicle: #" + std::to_string(run.Slot()) + "  " +
                 vehicle::ShownName(run, run.Slot()));
  c.screen.Locate(3, 43);
  c.screen.Print("Date: " + c.clock.Date());
}

void DrawSummaryFoot(devices::Console& c, const vehicle::Run& run) {
  // Both tests must hold: a car of another name in slots 1 to 4 still gets the hint.
  const bool exampleCar =
      run.Slot() <= kLastExampleSlot && run.VehicleName[run.Slot()].starts_with("EXAMPLE CAR");
  if (!exampleCar) {
    c.screen.Locate(23, 16);
    c.ColourOnly(9);
    c.screen.Print("PRESS HIGHLIGHTED KEYS TO CHANGE ENGINE DATA");
  }
  DrawKeyBar(c, kSummaryBar);
  // Keys pressed while the screen was being drawn must not answer it.
  c.keyboard.Discard();
}

std::string ChoiceOf(const vehicle::Run& run, int parameter) {
  return vehicle::ChoiceText(run, parameter, run.A[run.Slot()][parameter]);
}

}  // namespace reports
