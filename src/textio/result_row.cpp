#include "textio/result_row.h"

#include <set>

#include "devices/arithmetic.h"
#include "reports/results.h"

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
const std::set<std::string> kFlagFields = {"gear_too_much", "stall_too_much"};

// A figure without the blanks its picture pads it with.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string OutcomeText(const engine::Prediction& r, const reports::ResultFigures& f) {
  if (r.noHorsepower) return "no horsepower";
  if (f.outcome == Outcome::kCombinationError) return "combination error";
  if (!f.computable) return "not computable";
  return f.outcome == Outcome::kOptimum ? "optimum" : "losses";
}

}  // namespace

std::vector<std::string> ResultHeader() {
  std::vector<std::string> h = kResultFields;
  h.push_back("messages");
  return h;
}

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
    const std::string key = name == "Gear" ? "gear" : name == "Stall" ? "stall" : "traction";
    add(key + "_loss", loss.amount);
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
  if (f.outcome != Outcome::kCombinationError) {
    add("gross_hp", f.grossHp);
    add("net_hp", f.netHp);
  }
  return row;
}

Json ResultObject(const ResultRow& row) {
  Json o = Json::object();
  for (const std::string& name : kResultFields) {
    const std::string* text = nullptr;
    for (const auto& [key, value] : row.fields)
      if (key == name) text = &value;
    if (text == nullptr || text->empty()) {
      o[name] = nullptr;
    } else if (kTextFields.contains(name)) {
      o[name] = *text;
    } else if (kFlagFields.contains(name)) {
      o[name] = *text == "yes";
    } else {
      // A figure too wide for its picture is marked with "%"; the number is the one after it.
      const std::optional<float> v = ReadNumber(text->starts_with("%") ? text->substr(1) : *text);
      o[name] = v ? NumberJson(*v) : Json(*text);
    }
  }
  o["messages"] = row.messages;
  return o;
}

std::vector<std::string> ResultCells(const ResultRow& row) {
  std::vector<std::string> cells;
  for (const std::string& name : kResultFields) {
    std::string text;
    for (const auto& [key, value] : row.fields)
      if (key == name) text = value;
    cells.push_back(text);
  }
  std::string messages;
  for (const std::string& m : row.messages) messages += (messages.empty() ? "" : " | ") + m;
  cells.push_back(messages);
  return cells;
}

}  // namespace textio
