// The engine data summary: the engine parts of the active slot as keyed items.
#include <cmath>

#include "devices/arithmetic.h"
#include "devices/number_form.h"
#include "reports/summaries.h"
#include "reports/summary_items.h"
#include "vehicle/tables.h"

namespace reports {

namespace {

using devices::Picture;
using devices::PlainNumber;

// Manufacturers whose three-speed automatics go by their own names.
constexpr int kChevy = 4;
constexpr int kChrysler = 5;
constexpr int kFord = 6;

// Values of 4 and up in p[12] have no tube size, the same limit at which OptimumHeaderLength
// returns 0.
std::string HeaderTube(const vehicle::Run& run, const engine::Row& p) {
  if (p[12] >= 4) return "N/A";
  return p[32] > 0 ? ChoiceOf(run, 32) : "None";
}

// The maker's text is cut to 8 characters to hold the left column's width, since the right column
// starts at column 36. Without a maker the size stands alone.
std::string EngineSize(const vehicle::Run& run, const engine::Row& p) {
  std::string text = PlainNumber(p[29]);
  if (p[26] > 0) text += ChoiceOf(run, 26).substr(0, 8);
  return text;
}

// The transmission; the two three-speed automatic groups are named after the maker.
std::string Transmission(const vehicle::Run& run, const engine::Row& p) {
  // Types other than 2 and 3 show their own choice text. For these two the maker decides: type 2
  // with maker 6 gives "C6", type 3 gives "C4", and a maker outside the three cases gets the
  // combined list.
  const int type = devices::CInt(p[34]);
  if (type != 2 && type != 3) return ChoiceOf(run, 34);
  switch (devices::CInt(p[26])) {
    case kChevy:
      return ChoiceOf(run, 34).substr(0, 10);
    case kChrysler:
      return type == 2 ? "727" : "903";
    case kFord:
      return type == 2 ? "C6" : "C4";
    default:
      return type == 2 ? "400 /C6 /727" : "350 /C4 /903";
  }
}

// Gears 1 to 5 are held in p[35] to p[39] as ratios times 100, so 196 shows 1.96. A zero means the
// gear does not exist, except in first gear, which is formatted as a number regardless.
std::string GearRatio(const engine::Row& p, int gear) {
  const double ratio = p[34 + gear];
  if (gear > 1 && ratio == 0) return "N/A";
  return Picture("#.##", ratio / 100.0);
}

std::string ValveLift(const engine::Row& p) {
  // Held in thousandths of an inch: 480 shows .480, while 1000 and up needs the picture with a
  // digit before the point.
  const double lift = engine::Get(p, 49) / 1000;
  return Picture(lift >= 1 ? "#.###" : ".###", lift) + "\"";
}

// The sign only picks the word, so -4 prints the number 4 with "Retarded"; zero prints "degrees"
// instead of a direction.
std::string CamTiming(const engine::Row& p) {
  const double timing = p[48];
  const char* way = timing > 0 ? "Advanced" : timing < 0 ? "Retarded" : "degrees";
  return PlainNumber(std::fabs(timing)) + way;
}

std::string RockerRatio(const engine::Row& p) {
  // The ratio is held times 100, and a second decimal appears only when it is needed: 160 shows
  // 1.6 and 165 shows 1.65.
  const bool tenths = devices::CInt(p[51]) % 10 == 0;
  return Picture(tenths ? "#.#" : "#.##", engine::Get(p, 51) / 100) + " : 1";
}

// Shared by CarbFlow and Boost, so both entries are marked as ignored under the same condition.
bool SuperchargedOnNitro(const engine::Row& p) { return p[65] == 1 && p[63] == 1; }

std::string CarbFlow(const engine::Row& p) {
  // Tested before the N/A cases, so this combination reads as ignored even when no flow is
  // entered.
  if (SuperchargedOnNitro(p)) return " [CURRENTLY IGNORED]";
  if (p[56] == 0 || p[55] == 4) return " N/A";
  return PlainNumber(p[56]);
}

// For p[65] equal to 2 the sign of the boost in p[66] gives the number of turbos. With zero boost
// that number is unknown and the plain choice text is used.
std::string AirInduction(const vehicle::Run& run, const engine::Row& p) {
  if (p[65] == 2 && p[66] != 0) {
    return p[66] > 0 ? "Turbocharger (one turbo)" : "Turbocharger (two turbos)";
  }
  return ChoiceOf(run, 65);
}

std::string Boost(const engine::Row& p) {
  if (p[65] > 2) return " N/A";
  if (SuperchargedOnNitro(p)) return " [CURRENTLY IGNORED]";
  // Drops the sign, which only encodes the number of turbos: -12 is shown as 12.
  return PlainNumber(std::fabs(p[66])) + "PSI";
}

std::string InterCooler(const vehicle::Run& run, const engine::Row& p) {
  if (p[65] != 2) return "  N/A";
  return p[67] > 0 ? "  " + ChoiceOf(run, 67) : "  NOT SELECTED YET";
}

// Keys 1 to D, with the five gear rows under the transmission.
std::vector<SummaryItem> LeftItems(const vehicle::Run& run, const engine::Row& p) {
  std::vector<SummaryItem> items = {
      {'1', ") Header Tube size:  ", HeaderTube(run, p)},
      {'2', ") Exh. Pipe size:    ", p[12] > 1 ? ChoiceOf(run, 33) : "N/A"},
      {'3', ") Engine CID:       ", EngineSize(run, p)},
      {'4', ") Transmission:      ", Transmission(run, p)},
  };
  const char* gears[] = {"1st", "2nd", "3rd", "4th", "5th"};
  for (int g = 1; g <= 5; ++g) {
    // Key 0 stands for no key, as these rows belong to entry 4.
    items.push_back({0, std::string("       ") + gears[g - 1] + " Gear:      ", GearRatio(p, g)});
  }
  // The finish line gear is handed over as a number in the fourth field with an empty text, unlike
  // the other items. Intake valve size is held in hundredths, so 202 shows 2.02.
  const std::vector<SummaryItem> rest = {
      {'5', ") Finish Line Gear:  ", "", devices::CInt(p[40])},
      {'6', ") Camshaft:          ", ChoiceOf(run, 41)},
      {'7', ") Tot. Duration:    ", PlainNumber(p[42])},
      {'8', ") Dur. @ .050':     ", PlainNumber(p[44])},
      {'9', ") Valve lift:        ", ValveLift(p)},
      {'A', ") Lobe Separation:  ", PlainNumber(p[46])},
      {'B', ") Cam Overlap:      ", p[47] > 0 ? PlainNumber(p[47]) : " Unknown"},
      {'C', ") Cam Timing:       ", CamTiming(p)},
      {'D', ") In. Valve Size:    ", Picture("#.##", engine::Get(p, 53) / 100)},
  };
  items.insert(items.end(), rest.begin(), rest.end());
  return items;
}

// Keys E to W.
std::vector<SummaryItem> RightItems(const vehicle::Run& run, const engine::Row& p) {
  return {
      {'E', ") Ex.Valve Size: ", Picture("#.##", engine::Get(p, 54) / 100)},
      {'F', ") Rocker Ratio:  ", RockerRatio(p)},
      {'G', ") Carburetor:    ", ChoiceOf(run, 55)},
      {'H', ") Carb. CFM:    ", CarbFlow(p)},
      {'J', ") Air Induction: ", AirInduction(run, p)},
      {'K', ") Boost:        ", Boost(p)},
      {'L', ") InterCooler: ", InterCooler(run, p)},
      {'M', ") Manifold:      ", p[57] > 0 ? ChoiceOf(run, 57) : "N/A"},
      {'N', ") Ignition:      ", ChoiceOf(run, 58)},
      {'P', ") Pistons:       ", ChoiceOf(run, 59)},
      {'Q', ") Compression:  ", PlainNumber(p[60]) + ": 1"},
      {'R', ") Head Type:     ", ChoiceOf(run, 61)},
      {'S', ") Port Job:      ", ChoiceOf(run, 62)},
      {'T', ") Fuel:          ", ChoiceOf(run, 63)},
      {'U', ") Fuel pump:     ", ChoiceOf(run, 64)},
      {'V', ") Engine Quality:", ChoiceOf(run, 72)},
      {'W', ") Driver Skill:  ", ChoiceOf(run, 68)},
  };
}

}  // namespace

void ShowEngineSummary(devices::Console& c, const vehicle::Run& run) {
  // The parameter row is the source for both columns, so this screen needs no prediction.
  const engine::Row& p = run.A[run.Slot()];
  DrawSummaryHead(c, run, "ENGINE DATA SUMMARY", 3);
  DrawSummaryItems(c, 5, 1, LeftItems(run, p));
  DrawSummaryItems(c, 5, 36, RightItems(run, p));
  DrawSummaryFoot(c, run);
}

}  // namespace reports
