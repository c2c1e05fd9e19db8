#include "vehicle/database_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "devices/get_key.h"
#include "devices/keys.h"
#include "devices/number_form.h"
#include "devices/printer_output.h"
#include "vehicle/help_topics.h"
#include "vehicle/line_input.h"

namespace vehicle {

namespace {

namespace keys = devices::keys;

// Twenty lines starting at row 3 end at row 22, so the cursor rests on row 23 and the key bar on
// row 24 is not overwritten.
constexpr int kPageLines = 20;
constexpr int kFirstListRow = 3;
constexpr int kKeyBarRow = 24;
const std::string kAbortNote = "(press <ENTER> to Abort) ";

// What a command leaves the screen with.
enum class After { kScreenAgain, kLeave, kLoaded };

// The last slot number worth looking at. NextFree itself is included, and the cap keeps loops over
// the result inside the slot range.
int Highest(const Run& run) { return std::min(run.NextFree, kMaxVehicles); }

// The range test comes first, so a number typed by the user can be passed in directly: one outside
// the range gives false before any slot is looked up.
bool Listed(const Run& run, int slot) {
  return slot >= 0 && slot <= kMaxVehicles && SlotInUse(run, slot);
}

// True for a slot emptied by Delete, whose name is 23 blanks; an empty name gives false.
bool StartsWithTwoBlanks(const Run& run, int slot) {
  return slot >= 0 && slot <= kMaxVehicles && run.VehicleName[slot].starts_with("  ");
}

// The name in a field of `width` characters, cut or padded with blanks.
std::string NameField(const std::string& name, std::size_t width) {
  std::string n = name.substr(0, width);
  n.resize(width, ' ');
  return n;
}

void Heading(devices::Console& c, const Run& run) {
  devices::Screen& s = c.screen;
  // The last computed vehicle takes precedence; AC is shown only while LastComputed is 0.
  const double current = run.LastComputed != 0 ? run.LastComputed : run.AC;
  s.Print("File #     Vehicle Name              Elapsed Time      MPH     ");
  s.PrintLine("[Current: #" + devices::NumberText(current) + "]");
  s.PrintLine(std::string(60, '-'));
}

void ListLine(devices::Console& c, const Run& run, int slot) {
  // Three characters of number and eight blanks put the name in column 12, under its heading.
  // Changing a width here means changing Heading and PrintedLine too.
  const auto& p = run.A[slot];
  c.screen.PrintLine(devices::Picture("###", slot) + std::string(8, ' ') +
                     NameField(run.VehicleName[slot], 24) + std::string(4, ' ') +
                     devices::Picture("##.##", p[18]) + std::string(11, ' ') +
                     devices::Picture("###.#", p[1]));
}

// The key bar of the listing; "<ENTER=DOWN>" is yellow while more vehicles follow.
void KeyBar(devices::Console& c, bool more) {
  devices::Screen& s = c.screen;
  s.Locate(kKeyBarRow, 1);
  // The rest of one key also prints the "<" that opens the next, in the rest's colour. F4 leaves
  // it out because its rest has colour 11, so the "<" before F5 is printed separately in colour 7.
  auto key = [&](const std::string& name, const std::string& rest, int restColour) {
    c.ColourOnly(15);
    s.Print(name);
    c.ColourOnly(restColour);
    s.Print(rest);
  };
  key("<ESC", "=EXIT> <", 7);
  key("F4", "=SELECT> ", 11);
  c.ColourOnly(7);
  s.Print("<");
  key("F5", "=COPY> <", 7);
  key("F6", "=SWAP> <", 7);
  key("F7", "=PRINT> <", 7);
  key("F9", "=DELETE> ", 7);
  c.ColourOnly(more ? 14 : 2);
  s.Print("<ENTER=DOWN>");
  s.Color(7);
}

// Clears the key-bar row and asks for a number there.
int AskNumber(devices::Console& c, const std::vector<std::pair<std::string, int>>& parts) {
  devices::Screen& s = c.screen;
  s.Locate(kKeyBarRow, 1);
  // One column short of the full row, so the cursor is still on this row after the blanks.
  s.Print(std::string(devices::kCols - 1, ' '));
  s.Locate(kKeyBarRow, 1);
  for (const auto& [text, colour] : parts) {
    c.ColourOnly(colour);
    s.Print(text);
  }
  s.Color(7);
  return ReadNumber(c);
}

After Select(devices::Console& c, Run& run) {
  int n;
  do {
    n = AskNumber(c, {{"Enter number of vehicle to load: ", 15}});
    // A refused number becomes 0, which ends the loop instead of asking again. With NextFree at 5,
    // typing 9 beeps here, beeps once more below and goes back to the list.
    if (n != 0 && !(n >= 1 && n <= run.NextFree && Listed(run, n) && run.A[n][1] > 0)) {
      c.Beep();
      n = 0;
    }
  } while (!(n >= 0 && n <= run.NextFree && n <= kMaxVehicles));
  if (n == 0) {
    c.Beep();
    return After::kScreenAgain;
  }
  // Loading only records the slot number; kLoaded makes DatabaseScreen return 1, and the computing
  // is left to its caller.
  run.AC = static_cast<float>(n);
  return After::kLoaded;
}

After Copy(devices::Console& c, Run& run, Services& services) {
  // A copy needs NextFree below kMaxVehicles; at or above that the database counts as full and
  // NextFree is pinned to the limit.
  if (run.NextFree > kMaxVehicles - 1) {
    run.NextFree = kMaxVehicles;
    c.Beep();
    DatabaseFullMessage(c);
    return After::kScreenAgain;
  }
  c.Tone(800, 0.75);
  c.Tone(1000, 0.3);
  int n;
  do {
    n = AskNumber(c, {{"Enter number of vehicle to be COPIED: ", 11}});
    // Besides being listed, the source needs a positive sum of elapsed time and MPH, so an entry
    // with both at 0 is refused.
    if (n != 0 && !(n >= 1 && n <= run.NextFree && Listed(run, n) &&
                    double(run.A[n][18]) + run.A[n][1] > 0)) {
      c.Beep();
      n = 0;
    }
  } while (!(n >= 0 && n <= run.NextFree));
  if (n == 0) {
    c.Beep();
    return After::kScreenAgain;
  }
  const int target = run.NextFree;
  const auto before = run.A[target];
  const std::string nameBefore = run.VehicleName[target];
  // Element 0 is not copied, and neither is the name, which the name screen asks for next.
  for (int k = 1; k < kParams; ++k) run.A[target][k] = run.A[n][k];
  if (VehicleNameScreen(c, run, services, target, 1) == static_cast<int>(kBackResult)) {
    // Backing out of the name leaves the database as it was.
    run.A[target] = before;
    run.VehicleName[target] = nameBefore;
    return After::kScreenAgain;
  }
  run.AC = static_cast<float>(target);
  if (run.NextFree < kMaxVehicles) ++run.NextFree;
  return After::kLoaded;
}

After Swap(devices::Console& c, Run& run) {
  // With NextFree at 2 only slot 1 lies below it, so there is no pair to swap. This leaves the
  // whole database screen, not just the command.
  if (run.NextFree < 3) return After::kLeave;
  c.Tone(2000, 0.3);
  c.Tone(22000, 0.5);
  c.Tone(2000, 0.5);
  int a = AskNumber(c, {{"Enter number of first vehicle to SWAP: " + kAbortNote, 14}});
  while (a < 0 || a >= run.NextFree || StartsWithTwoBlanks(run, a)) {
    c.Beep();
    a = AskNumber(c, {{"Enter number of first vehicle to SWAP: " + kAbortNote, 14}});
  }
  if (IsExampleCar(run, a)) {
    c.Beep();
    ExampleProtectionMessage(c);
    return After::kScreenAgain;
  }
  // Stays 0 when the first answer was 0, so the second question is skipped and both aborts share
  // one exit.
  int b = 0;
  if (a > 0) {
    b = AskNumber(c, {{"Enter number of second vehicle to SWAP: " + kAbortNote, 13}});
    while (b < 0 || b > Highest(run) || StartsWithTwoBlanks(run, b)) {
      c.Beep();
      b = AskNumber(c, {{"Enter number of second vehicle to SWAP: " + kAbortNote, 13}});
    }
  }
  if (a == 0 || b == 0) {
    c.Beep();
    return After::kScreenAgain;
  }
  // Names are stored apart from the parameters, so both must be exchanged to keep each vehicle
  // whole. Element 0 stays with its slot.
  for (int k = 1; k < kParams; ++k) std::swap(run.A[a][k], run.A[b][k]);
  std::swap(run.VehicleName[a], run.VehicleName[b]);
  run.DbChanged = 1;
  return After::kScreenAgain;
}

After Delete(devices::Console& c, Run& run) {
  if (c.settings.soundSwitch == 1) {
    for (int k = 0; k < 3; ++k) {
      c.Tone(300, 1);
      c.Tone(400, 1);
    }
  }
  const std::vector<std::pair<std::string, int>> prompt = {
      {"Enter number of Data file to ", 7}, {"DELETE ", 12}, {kAbortNote, 7}};
  int n = AskNumber(c, prompt);
  // Unlike Select, an unacceptable number is asked for again until it is 0 or within the range.
  while (n < 0 || n > Highest(run)) {
    c.Beep();
    n = AskNumber(c, prompt);
  }
  if (n == 0) {
    c.Beep();
  } else if (IsExampleCar(run, n)) {
    c.Beep();
    ExampleProtectionMessage(c);
  } else {
    // Blanks mark the slot free: the next save leaves it out.
    run.VehicleName[n] = std::string(23, ' ');
    run.DbChanged = 1;
  }
  return After::kScreenAgain;
}

After RangeDelete(devices::Console& c, Run& run) {
  c.Tone(1800, 2);
  c.Tone(3000, 1);
  c.Tone(1800, 2);
  const std::vector<std::pair<std::string, int>> first = {
      {"Enter STARTNG delete point: " + kAbortNote, 14}};
  // The start must lie at least two below NextFree, because the end must be at least two above the
  // start. With NextFree at 10 the highest start is 8, which leaves 10 as its only end.
  int s = AskNumber(c, first);
  // 0 always aborts, even when no start point would be acceptable.
  while (s != 0 && (s < 0 || s >= run.NextFree - 1)) {
    c.Beep();
    s = AskNumber(c, first);
  }
  if (IsExampleCar(run, s)) {
    c.Beep();
    ExampleProtectionMessage(c);
    return After::kScreenAgain;
  }
  int e = 0;
  if (s > 0) {
    // The end point's question has no abort note; 0 still ends it.
    const std::vector<std::pair<std::string, int>> second = {{"Enter ENDING delete point: ", 13}};
    e = AskNumber(c, second);
    while (e != 0 && (e > Highest(run) || e < s + 2)) {
      c.Beep();
      e = AskNumber(c, second);
    }
  }
  if (s == 0 || e == 0) {
    c.Beep();
    return After::kScreenAgain;
  }
  // Both ends are included: 5 to 7 empties three names. The parameters in A are left as they are.
  for (int k = s; k <= e; ++k) run.VehicleName[k] = "";
  run.DbChanged = 1;
  return After::kScreenAgain;
}

// True when Esc is among the keys typed since the last look; the other keys are dropped.
bool EscapePressed(devices::Console& c) {
  // Keys typed after the Esc stay in the queue, which is why PrintList discards them when it
  // aborts.
  while (c.keyboard.KeyWaiting()) {
    if (c.keyboard.WaitKey() == keys::kEsc) return true;
  }
  return false;
}

// The printed line of a slot: number, name in 22 characters, E.T., MPH and shift point.
std::string PrintedLine(const Run& run, int slot) {
  // The name is two characters shorter than in ListLine and the gap after it two wider, 22 + 6
  // against 24 + 4, so the later columns line up with the same heading.
  const auto& p = run.A[slot];
  return devices::Picture("###", slot) + std::string(8, ' ') +
         NameField(run.VehicleName[slot], 22) + std::string(6, ' ') +
         devices::Picture("##.##", p[18]) + std::string(11, ' ') + devices::Picture("###.#", p[1]) +
         std::string(6, ' ') + devices::Picture("####", p[13]);
}

// F7: the list on the printer, each line shown on the screen as it goes; Esc or a printer
// error that ends printing stops it with "PRINT OPERATION ABORTED".
After PrintList(devices::Console& c, const Run& run) {
  if (devices::AskPrinterReady(c) == 0) return After::kScreenAgain;
  devices::Screen& s = c.screen;
  devices::PrintText(
      c, "TRAPWISE DATABASE  Ver. " + kVersionText + "   " + c.clock.Time() + " " + c.clock.Date());
  devices::PrintText(c, "");
  devices::PrintText(c,
                     "File #     Vehicle Name              Elapsed Time      MPH        Shift Pt");
  devices::PrintText(c, std::string(74, '-'));
  // The lines printed are listed again on a fresh screen under the heading.
  s.Clear();
  Heading(c, run);
  for (int slot = 1; slot <= Highest(run); ++slot) {
    if (!Listed(run, slot)) continue;
    // Tested before each vehicle, so printing stops between lines; printFlag other than 1 means
    // that printing has already ended.
    if (EscapePressed(c) || c.settings.printFlag != 1) {
      s.Clear();
      s.Locate(12, 1);
      c.ColourOnly(14);
      s.Print("PRINT OPERATION ABORTED");
      s.Color(7);
      c.keyboard.Discard();
      // An aborted listing is not a finished job.
      c.settings.printFlag = 0;
      devices::EndPrintJob(c);
      // The message stays a moment before the list returns over it.
      c.clock.Pause(2);
      return After::kScreenAgain;
    }
    ListLine(c, run, slot);
    devices::PrintText(c, PrintedLine(run, slot));
  }
  for (int k = 0; k < 6; ++k) devices::PrintText(c, "");
  if (c.settings.printFlag == 1) devices::FormFeed(c);
  devices::EndPrintJob(c);
  return After::kScreenAgain;
}

// Shows the list from row 3 in pages of 20 and runs the command of the key pressed.
After ListAndCommand(devices::Console& c, Run& run, Services& services) {
  devices::Screen& s = c.screen;
  // Slot numbers are gathered first so that a page counts vehicles shown, not slots passed over.
  std::vector<int> listed;
  for (int slot = 1; slot <= Highest(run); ++slot)
    if (Listed(run, slot)) listed.push_back(slot);
  std::size_t next = 0;
  for (;;) {
    // The position carries over from page to page: 45 vehicles give pages of 20, 20 and 5, and
    // only the last has nothing more to follow.
    const std::size_t end = std::min(listed.size(), next + kPageLines);
    for (; next < end; ++next) ListLine(c, run, listed[next]);
    const bool more = next < listed.size();
    KeyBar(c, more);
    if (!more) c.keyboard.Discard();
    for (;;) {
      const std::string k = devices::GetKey(c);
      if (k == keys::kEsc || k == keys::kF8) return After::kLeave;
      if (more && (k == keys::kEnter || k == keys::kBlank || k == keys::kPgDn)) {
        // The heading stays; the next page replaces the rows below it.
        s.Color(7, 0);
        for (int row = kFirstListRow; row <= kKeyBarRow; ++row) {
          s.Locate(row, 1);
          s.Print(std::string(row == kKeyBarRow ? devices::kCols - 1 : devices::kCols, ' '));
        }
        s.Locate(kFirstListRow, 1);
        // Leaves only the key loop; the outer loop then prints the next page and its key bar.
        break;
      }
      // On the last page Enter has the screen drawn again, which starts over at the first page.
      if (!more && k == keys::kEnter) return After::kScreenAgain;
      if (k == keys::kF1) {
        services.Help(topic::kDatabase, 0);
        return After::kScreenAgain;
      }
      if (k == keys::kF4) return Select(c, run);
      if (k == keys::kF5) return Copy(c, run, services);
      if (k == keys::kF6) return Swap(c, run);
      if (k == keys::kF9) return Delete(c, run);
      if (k == keys::kShiftF9) return RangeDelete(c, run);
      if (k == keys::kF7) return PrintList(c, run);
      c.Beep();
    }
  }
}

}  // namespace

int DatabaseScreen(devices::Console& c, Run& run, Services& services) {
  devices::Screen& s = c.screen;
  // The list and its commands work on the database's vehicles: a full database's last vehicle,
  // kept while a new one was entered over it, is back in its slot.
  RestoreKeptVehicle(run);
  for (;;) {
    c.Reset();
    s.Border(0);
    s.Clear();
    if (run.NextFree < 2 && run.P(18) == 0) {
      c.Beep();
      s.Locate(10, 22);
      c.ColourOnly(12);
      s.Print("NO OTHER VEHICLES ARE AVAILABLE YET");
      s.Color(7);
      c.clock.Pause(2);
      return 0;
    }
    Heading(c, run);
    switch (ListAndCommand(c, run, services)) {
      case After::kLeave:
        return 0;
      case After::kLoaded:
        return 1;
      case After::kScreenAgain:
        break;
    }
  }
}

}  // namespace vehicle
