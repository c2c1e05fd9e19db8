/*
 * Turns what a user typed for a vehicle into a slot of the loaded run, or into a sentence saying
 * why it cannot. FindVehicle takes "#" and a number as a slot; any other text goes to SlotsNamed,
 * and just one match gives a slot. When nothing matches, NearNames ranks the names in use by edit
 * distance for the message. Stored names pass through NameText first, so both sides are compared
 * as UTF-8 with trailing blanks gone. The run is only read; ModeWords stands apart and words a
 * mode code.
 */
#include "textio/vehicle_name.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "devices/arithmetic.h"
#include "textio/named_cells.h"
#include "textio/vehicle_text.h"
#include "vehicle/mode_codes.h"

namespace textio {

namespace {

// Works byte by byte, so in the C locale only A to Z change and an accented letter matches only in
// its own case. The cast to unsigned char is needed because std::tolower is undefined for negative
// values.
std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The edit distance of two texts (insertions, deletions and changes of one byte each).
std::size_t Distance(const std::string& a, const std::string& b) {
  // One row of the distance table is enough: after pass i, row[j] is the distance from the first i
  // bytes of a to the first j of b.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Keeps the previous row's value before it is overwritten; the next column needs it as its
      // diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

bool SameVehicleName(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::vector<int> SlotsNamed(const vehicle::Run& run, const std::string& name) {
  std::vector<int> slots;
  for (int slot = 1; slot <= run.LastLoaded; ++slot)
    if (vehicle::SlotInUse(run, slot) && SameVehicleName(NameText(run.VehicleName[slot]), name))
      slots.push_back(slot);
  return slots;
}

std::vector<std::string> NearNames(const vehicle::Run& run, const std::string& named) {
  const std::string typed = Lower(named);
  // A name, or the start of one, within a third of what was typed in typing slips (two at
  // least), or one that holds what was typed (three letters at least), or is held in it.
  const std::size_t slips = std::max<std::size_t>(2, typed.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> near;
  for (int slot = 1; slot <= run.LastLoaded; ++slot) {
    if (!vehicle::SlotInUse(run, slot)) continue;
    const std::string name = NameText(run.VehicleName[slot]);
    const std::string lower = Lower(name);
    // The minimum of three bytes also keeps an empty name from counting as held in everything.
    const bool part =
        std::min(typed.size(), lower.size()) >= 3 &&
        (lower.find(typed) != std::string::npos || typed.find(lower) != std::string::npos);
    // The whole name alone is too strict: "example car3" is 8 edits from "example car 3: quick",
    // over its 4 slips, but 1 edit from the first 13 bytes.
    std::size_t d = Distance(typed, lower);
    // The start of a longer name typed with a slip ("EXAMPLE CAR3" for "EXAMPLE CAR 3: QUICK").
    for (std::size_t n = typed.size() > 0 ? typed.size() - 1 : 0; n <= typed.size() + 1; ++n)
      if (typed.size() >= 3 && n < lower.size())
        d = std::min(d, Distance(typed, lower.substr(0, n)));
    if (!part && d > slips) continue;
    bool listed = false;
    for (const auto& [at, other] : near) listed = listed || other == name;
    // A part match counts as distance 1 at most, so a long name holding the typed text still ranks
    // near the top.
    if (!listed) near.emplace_back(part ? std::min<std::size_t>(d, 1) : d, name);
  }
  // Stable, so names at equal distance stay in slot order; the cut to three must follow the sort.
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (const auto& [d, name] : near)
    if (out.size() < 3) out.push_back(name);
  return out;
}

std::variant<int, std::string> FindVehicle(const vehicle::Run& run, const std::string& named,
                                           const std::string& where) {
  if (named.starts_with("#")) {
    int slot = 0;
    const auto r = std::from_chars(named.data() + 1, named.data() + named.size(), slot);
    // The end check refuses trailing text such as "#12x", and a bare "#" fails as no number.
    if (r.ec != std::errc() || r.ptr != named.data() + named.size() || slot < 1 ||
        slot > vehicle::kMaxVehicles)
      return Quoted(named) + " is no slot (#1 to #" + std::to_string(vehicle::kMaxVehicles) + ")";
    // The LastLoaded test comes first, so slots past the loaded ones are not looked up.
    if (slot > run.LastLoaded || !vehicle::SlotInUse(run, slot))
      return "slot " + std::to_string(slot) + " of " + where +
             " holds no vehicle (trapwise vehicles lists them all)";
    return slot;
  }
  const std::vector<int> slots = SlotsNamed(run, named);
  if (slots.empty()) {
    std::string fault = "no vehicle " + Quoted(named) + " in " + where;
    // Names near a text far longer than any name are no help (and slow to find).
    const std::vector<std::string> near =
        named.size() <= 100 ? NearNames(run, named) : std::vector<std::string>{};
    if (!near.empty()) {
      fault += "; did you mean ";
      // Joins two names as "A or B" and three as "A, B or C".
      for (std::size_t i = 0; i < near.size(); ++i)
        fault += (i == 0 ? "" : i + 1 == near.size() ? " or " : ", ") + near[i];
      fault += "?";
    }
    return fault + " (trapwise vehicles lists them all)";
  }
  if (slots.size() > 1) {
    std::string list;
    for (int slot : slots) list += (list.empty() ? "#" : ", #") + std::to_string(slot);
    return Quoted(named) + " names the vehicles " + list + " of " + where +
           "; name one by its slot";
  }
  return slots.front();
}

std::string ModeWords(float modeCode) {
  const int m = devices::CInt(modeCode);
  switch (m) {
    case vehicle::mode::kEngineAnalysis:
      return "detailed, engine analysis";
    case vehicle::mode::kMphTyped:
      return "detailed, MPH typed";
    case vehicle::mode::kRpmTyped:
      return "detailed, RPM typed";
    case vehicle::mode::kEngineIgnored:
      return "detailed, engine ignored";
    case vehicle::mode::kEngineTest:
      return "engine test";
    case vehicle::mode::kDynoFinished:
      return "quick compute or dyno";
    default:
      break;
  }
  // Reached only by codes without a case of their own, so a named code wins over these ranges.
  if (m >= 1 && m <= 5) return "quick compute";
  if (m >= vehicle::mode::kUnfinished && m <= 49) return "unfinished";
  return "mode code " + std::to_string(m);
}

}  // namespace textio
