/*
 * Gathers the figures of a computed vehicle as named texts and turns them into a JSON object or a
 * list of CSV cells. FormResultRow fills the row from the results report, and the caller may add
 * the row number, engine figures and messages before the row is written. Both writers go through
 * the same field list and look texts up by name, so the order in which fields were added does not
 * matter, and a field that was never added comes out as null or an empty cell. The CSV header uses
 * that list too, which keeps titles and cells in step.
 */
#include "textio/result_row.h"

#include <set>

#include "devices/arithmetic.h"
#include "reports/results.h"
#include "textio/engine_figures.h"

namespace textio {

namespace {

using Outcome = reports::ResultFigures::Outcome;

// The fields of the results screen, in the order the screen shows them.
const std::vector<std::string> kResultFields = {"row",
                                                "slot",
                                                "name",
                                                "mode",
                                                "outcome",
                                                "mph",
                                                "gear",
                                                "tire",
                                                "rpm",
                                                "slip",
                                                "best_et",
                                                "mph_60ft",
                                                "et_60ft",
                                                "mph_eighth",
                                                "et_eighth",
                                                "mph_quarter",
                                                "et_quarter",
                                                "gear_loss",
                                                "gear_too_much",
                                                "stall_loss",
                                                "stall_too_much",
                                                "traction_loss",
                                                "total_losses",
                                                "optimum",
                                                "optimum_et",
                                                "optimum_stall",
                                                "optimum_gear",
                                                "optimum_tire",
                                                "optimum_eighth_gear",
                                                "optimum_eighth_tire",
                                                "gross_hp",
                                                "net_hp"};

// Fields that hold words, and fields that hold a yes-or-no mark; every other field a number.
const std::set<std::string> kTextFields = {"name", "outcome", "optimum"};
// Stored as "yes" or "no"; CSV writes the word, JSON a true or false.
const std::set<std::string> kFlagFields = {"gear_too_much", "stall_too_much"};

// A figure without the blanks its picture pads it with.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Every field of a result that holds one text, in output order.
std::vector<std::string> AllFields() {
  // The engine fields are listed for every vehicle, with or without engine analysis, so all rows
  // have the same columns.
  std::vector<std::string> names = kResultFields;
  for (const std::string& name : EngineFieldNames()) names.push_back(name);
  return names;
}

// Null means the field was never added, which differs from an added but empty text. The pointer
// leads into the row and holds only while its fields are not changed.
const std::string* FieldText(const ResultRow& row, const std::string& name) {
  for (const auto& [key, value] : row.fields)
    if (key == name) return &value;
  return nullptr;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : " | ") + line;
  return out;
}

// A figure as a JSON number when it is one ("%" marks a figure too wide for its picture; the
// number is the one after it), otherwise as the text the screen shows ("N/A", "400 - 514").
Json FigureJson(const std::string& text) {
  // "%123.4" becomes the number 123.4. If no number can be read, the text is kept whole, with its
  // "%" if it has one.
  const std::optional<float> v = ReadNumber(text.starts_with("%") ? text.substr(1) : text);
  return v ? NumberJson(*v) : Json(text);
}

// The order of the tests decides: without horsepower the other figures are not looked at, and a
// combination error is named as such even when the result is also not computable.
std::string OutcomeText(const engine::Prediction& r, const reports::ResultFigures& f) {
  if (r.noHorsepower) return "no horsepower";
  if (f.outcome == Outcome::kCombinationError) return "combination error";
  if (!f.computable) return "not computable";
  return f.outcome == Outcome::kOptimum ? "optimum" : "losses";
}

}  // namespace

// The last three titles must stay in the order in which ResultCells appends its joined lists.
std::vector<std::string> ResultHeader() {
  std::vector<std::string> h = AllFields();
  h.push_back("part_ratings");
  h.push_back("suggestions");
  h.push_back("messages");
  return h;
}

// Reads the active slot of the run, so the caller must have set that slot and computed it into the
// prediction beforehand.
ResultRow FormResultRow(const vehicle::Run& run, const engine::Prediction& r) {
  ResultRow row;
  const int slot = run.Slot();
  const engine::Row& p = run.A[slot];
  const reports::ResultFigures f = reports::FormResults(run, r);
  auto add = [&row](const std::string& name, const std::string& text) {
    row.Add(name, Trimmed(text));
  };
  add("slot", std::to_string(slot));
  add("name", NameText(run.VehicleName[slot]));
  add("mode", std::to_string(devices::CInt(p[vehicle::kModeCode])));
  add("outcome", OutcomeText(r, f));
  // Only slot, name, mode and outcome are filled in this case; the remaining figures stay absent
  // rather than zero.
  if (r.noHorsepower) return row;
  add("mph", f.speed.mph);
  add("gear", f.speed.gear);
  add("tire", f.speed.tire);
  add("rpm", f.speed.rpm);
  add("slip", f.speed.slip);
  add("best_et", f.bestEt);
  add("mph_60ft", f.mph60);
  add("et_60ft", f.et60);
  add("mph_eighth", f.mph18);
  add("et_eighth", f.et18);
  add("mph_quarter", f.mph14);
  add("et_quarter", f.et14);
  for (const auto& loss : f.losses) {
    const std::string name = Trimmed(loss.name);
    // Any name other than "Gear" or "Stall" is taken as the traction loss, so a new kind of loss
    // would need its own case here.
    const std::string key = name == "Gear" ? "gear" : name == "Stall" ? "stall" : "traction";
    add(key + "_loss", loss.amount);
    // Traction has no too-much field in the output list, so no mark is stored for it.
    if (key != "traction") add(key + "_too_much", loss.tooMuch ? "yes" : "no");
  }
  add("total_losses", f.totalLosses);
  add("optimum", f.optimumName);
  add("optimum_et", f.loweredEt);
  add("optimum_stall", f.optimumStall);
  add("optimum_gear", f.optimumGear);
  add("optimum_tire", f.optimumTire);
  add("optimum_eighth_gear", f.gear18);
  add("optimum_eighth_tire", f.tire18);
  // After a combination error both horsepower fields are left out and come out as null or empty
  // cells.
  if (f.outcome != Outcome::kCombinationError) {
    add("gross_hp", f.grossHp);
    add("net_hp", f.netHp);
  }
  return row;
}

Json ResultObject(const ResultRow& row) {
  Json o = Json::object();
  for (const std::string& name : AllFields()) {
    const std::string* text = FieldText(row, name);
    // An absent figure and a blank one both become null, so a reader of the JSON need not tell
    // them apart.
    if (text == nullptr || text->empty()) {
      o[name] = nullptr;
    } else if (kTextFields.contains(name) || name.ends_with("_part")) {
      // Words are kept from the number conversion: a vehicle named "350" stays the string "350".
      // The suffix covers the highest and lowest part names of the engine fields.
      o[name] = *text;
    } else if (kFlagFields.contains(name)) {
      o[name] = *text == "yes";
    } else {
      o[name] = FigureJson(*text);
    }
  }
  // Null says that no engine figures were added; an empty list says that they were added but held
  // no entries.
  if (row.engine) {
    Json parts = Json::array();
    for (const auto& [part, rating] : row.partRatings)
      parts.push_back(Json{{"part", part}, {"rating", FigureJson(rating)}});
    o["part_ratings"] = parts;
    o["suggestions"] = row.suggestions;
  } else {
    o["part_ratings"] = nullptr;
    o["suggestions"] = nullptr;
  }
  o["messages"] = row.messages;
  return o;
}

// Gives one cell for each title of ResultHeader. Figures keep their screen text, so a "%" mark
// that JSON drops from a number still shows here.
std::vector<std::string> ResultCells(const ResultRow& row) {
  std::vector<std::string> cells;
  for (const std::string& name : AllFields()) {
    const std::string* text = FieldText(row, name);
    cells.push_back(text ? *text : "");
  }
  std::vector<std::string> parts;
  // Two parts share one cell in the form "CARB: 87.5 | CAM: 90.1".
  for (const auto& [part, rating] : row.partRatings) parts.push_back(part + ": " + rating);
  cells.push_back(Joined(parts));
  cells.push_back(Joined(row.suggestions));
  cells.push_back(Joined(row.messages));
  return cells;
}

}  // namespace textio
