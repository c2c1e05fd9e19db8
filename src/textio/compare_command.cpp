/*
 * Computes two stored vehicles one after the other and reports what differs between them, as a
 * text table or as JSON. CompareVehicles first finds both and copies their parameters, and stops
 * with kBadInput when either cannot be used. Computed then runs each Side through the one shared
 * Run and keeps the results in that Side, since the second computation works on the same Run. The
 * same loops fill the Table and the JSON values, and the output is written once, at the end.
 */
#include "textio/compare_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <variant>

#include "devices/arithmetic.h"
#include "engine/compute_run.h"
#include "textio/engine_figures.h"
#include "textio/result_row.h"
#include "textio/session.h"
#include "textio/textio.h"
#include "textio/vehicle_name.h"
#include "textio/vehicle_text.h"

namespace textio {

namespace {

// The results set side by side: the result field and its words.
const std::pair<const char*, const char*> kCompared[] = {
    {"et_60ft", "60 ft E.T."},        {"mph_60ft", "60 ft MPH"},
    {"et_eighth", "1/8 mile E.T."},   {"mph_eighth", "1/8 mile MPH"},
    {"et_quarter", "1/4 mile E.T."},  {"mph_quarter", "1/4 mile MPH"},
    {"best_et", "best E.T."},         {"gear_loss", "gear loss"},
    {"stall_loss", "stall loss"},     {"traction_loss", "traction loss"},
    {"total_losses", "total losses"}, {"optimum_gear", "optimum gear"},
    {"optimum_tire", "optimum tire"}, {"optimum_stall", "optimum stall"},
    {"gross_hp", "gross HP"},         {"net_hp", "net HP"},
};

// Parameters the engine analysis works out for itself: set by the computation, not typed.
bool Worked(int k) {
  return (k >= 1 && k <= 6) || k == 13 || k == 17 || k == 18 || k == 20 || k == 21;
}

// Matches the mode code as an integer, since parameters are stored as floats. A vehicle that fails
// this is refused before either side is computed.
bool Computable(float code) {
  const int m = devices::CInt(code);
  return (m >= 1 && m <= 5) || m == vehicle::mode::kRpmTyped || m == vehicle::mode::kMphTyped ||
         m == vehicle::mode::kEngineAnalysis || m == vehicle::mode::kEngineIgnored;
}

// One compared vehicle: its slot, its stored parameters before the computation and what the
// computation and the engine screens show.
struct Side {
  int slot = 0;
  std::string name;
  Params p{};
  ResultRow row;
};

// Gives the first field of that name, or an empty string when the row has none, which callers read
// as not shown.
std::string Field(const ResultRow& row, const std::string& name) {
  for (const auto& [key, text] : row.fields)
    if (key == name) return text;
  return "";
}

// B minus A where both show a number, with the decimals the figures show.
std::string Change(const std::string& a, const std::string& b) {
  // A leading percent sign is cut off so that the rest can be read as a number; it is not put back
  // on the difference.
  const std::optional<float> x = ReadNumber(a.starts_with("%") ? a.substr(1) : a);
  const std::optional<float> y = ReadNumber(b.starts_with("%") ? b.substr(1) : b);
  if (a.empty() || b.empty() || !x || !y) return "";
  // The decimals follow B's text: A 12.34 and B 12.10 give two decimals and the text -0.24, while
  // a B without a point gives none.
  const std::size_t point = b.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(b.size() - point - 1);
  const double d = static_cast<double>(*y) - static_cast<double>(*x);
  if (d == 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%+.*f", decimals, d);
  return text;
}

// Puts the Side's saved parameters back in its slot before computing, so B starts from its stored
// values even when both names lead to the same slot. The row must be formed before the next side
// runs, because it is built from the shared Run. Messages are taken after each computation so that
// they go with their own side.
void Computed(vehicle::Run& run, MessageConsole& mc, Side& s) {
  run.A[static_cast<std::size_t>(s.slot)] = s.p;
  run.AC = static_cast<float>(s.slot);
  run.NextFree = vehicle::kMaxVehicles;
  engine::Prediction prediction;
  engine::ComputeVehicle(run, mc.console(), prediction);
  mc.Collect();
  s.row = FormResultRow(run, prediction);
  if (!prediction.noHorsepower &&
      devices::CInt(s.p[vehicle::kModeCode]) == vehicle::mode::kEngineAnalysis)
    AddEngineFigures(s.row, run, prediction);
  s.row.messages = mc.TakeMessages();
}

std::size_t Width(const std::string& text) {
  std::size_t chars = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so an accented
  // letter of two bytes counts as one.
  for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return chars;
}

// Pads by characters rather than bytes; a text already as wide or wider comes back whole.
std::string Padded(const std::string& text, std::size_t width) {
  std::string out = text;
  for (std::size_t chars = Width(text); chars < width; ++chars) out += ' ';
  return out;
}

// The side-by-side table: headings and rows, written with columns as wide as their texts.
class Table {
 public:
  void Heading(const std::string& what, const std::string& change) {
    rows_.push_back({what, "A", "B", change, true});
  }
  void Row(const std::string& what, const std::string& a, const std::string& b,
           const std::string& change) {
    rows_.push_back({what, a, b, change, false});
  }
  // A heading with no words, which Text turns into an empty line.
  void Gap() { rows_.push_back({"", "", "", "", true}); }
  std::string Text() const {
    std::size_t what = 0, a = 0, b = 0;
    for (const Cells& r : rows_) {
      // Rows are indented by two blanks and headings are not, so "gear loss" needs 11 characters
      // here; the two blanks between columns come on top.
      what = std::max(what, Width(r.what) + (r.heading ? 0 : 2));
      a = std::max(a, Width(r.a));
      b = std::max(b, Width(r.b));
    }
    std::string out;
    for (const Cells& r : rows_) {
      std::string line = r.heading && r.what.empty()
                             ? ""
                             : Padded((r.heading ? "" : "  ") + r.what, what + 2) +
                                   Padded(r.a, a + 2) + Padded(r.b, b + 2) + r.change;
      while (line.ends_with(" ")) line.pop_back();
      out += line + "\n";
    }
    return out;
  }

 private:
  struct Cells {
    std::string what, a, b, change;
    bool heading;
  };
  // Kept until Text runs, because no line can be padded before the widest text of each column is
  // known.
  std::vector<Cells> rows_;
};

// The ratings of the engine statistics screen set side by side when they moved.
const std::pair<const char*, const char*> kRatings[] = {{"design_rating", "design rating"},
                                                        {"matchup_rating", "matchup rating"},
                                                        {"power_rating", "power rating"}};

}  // namespace

int CompareVehicles(const std::string& a, const std::string& b, bool json, std::ostream& out,
                    std::ostream& err) {
  MessageConsole mc;
  std::vector<std::string> notes;
  auto run = MakeRun(mc, notes);
  LoadFolderDatabase(mc, *run);
  const std::string where = (std::filesystem::current_path() / vehicle::kDatabaseFile).string();
  Side sides[2];
  std::vector<std::string> faults;
  const std::string* named[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    const std::variant<int, std::string> found = FindVehicle(*run, *named[i], where);
    if (const std::string* fault = std::get_if<std::string>(&found)) {
      faults.push_back((i == 0 ? "A: " : "B: ") + *fault);
      // The other vehicle is still looked up, so one run names the faults of both.
      continue;
    }
    Side& s = sides[i];
    s.slot = std::get<int>(found);
    s.name = NameText(run->VehicleName[static_cast<std::size_t>(s.slot)]);
    // A copy taken before anything is computed; the inputs are compared from it, so values the
    // computation writes into the Run do not show up as inputs.
    s.p = run->A[static_cast<std::size_t>(s.slot)];
    if (!Computable(s.p[vehicle::kModeCode]))
      faults.push_back(std::string(i == 0 ? "A: " : "B: ") + "#" + std::to_string(s.slot) + " " +
                       s.name + " is no finished vehicle the computation takes (mode code " +
                       NumberText(s.p[vehicle::kModeCode]) + ")");
  }
  if (!faults.empty()) {
    for (const std::string& f : faults) err << "trapwise: compare: " << f << "\n";
    return kBadInput;
  }
  for (const std::string& note : notes) err << "trapwise: note: " << note << "\n";
  for (Side& s : sides) Computed(*run, mc, s);

  const Columns columns(*run);
  const bool engine = sides[0].row.engine || sides[1].row.engine;
  auto title = [](const Side& s) { return "#" + std::to_string(s.slot) + " " + s.name; };
  std::string text = "A: " + title(sides[0]) + "\nB: " + title(sides[1]) + "\n\n";
  Table table;
  table.Heading("Inputs that differ", "");
  Json inputs = Json::array();
  for (int k : columns.Stored()) {
    // When either side has engine figures, the parameters the analysis sets are left out, as they
    // would differ as results and not as typed inputs. Parameter 18 is left out for every vehicle.
    if (k == 18 || (engine && Worked(k))) continue;
    const float x = sides[0].p[static_cast<std::size_t>(k)];
    const float y = sides[1].p[static_cast<std::size_t>(k)];
    if (x == y) continue;
    table.Row(columns.Name(k), NumberText(x), NumberText(y), "");
    Json d = Json::object();
    d["parameter"] = columns.Name(k);
    d["a"] = x;
    d["b"] = y;
    inputs.push_back(d);
  }
  if (inputs.empty()) table.Row("(none)", "", "", "");

  table.Gap();
  table.Heading("Results", "B - A");
  const Json objectA = ResultObject(sides[0].row), objectB = ResultObject(sides[1].row);
  // Takes the values from the JSON form of the rows rather than the table's texts; a field one
  // side lacks becomes null, so a and b are both present.
  auto both = [&objectA, &objectB](const std::string& field) {
    Json r = Json::object();
    r["a"] = objectA.contains(field) ? objectA[field] : Json(nullptr);
    r["b"] = objectB.contains(field) ? objectB[field] : Json(nullptr);
    return r;
  };
  Json results = Json::object();
  for (const auto& [field, words] : kCompared) {
    const std::string x = Field(sides[0].row, field), y = Field(sides[1].row, field);
    // A field neither side shows gets no row; one that a single side shows gets a dash on the
    // other and no change.
    if (x.empty() && y.empty()) continue;
    table.Row(words, x.empty() ? "-" : x, y.empty() ? "-" : y, Change(x, y));
    results[field] = both(field);
  }

  // A detailed vehicle's ratings that moved: the screen's three and every part's.
  Json ratings = Json::array();
  if (sides[0].row.engine && sides[1].row.engine) {
    table.Gap();
    table.Heading("Ratings that moved", "B - A");
    for (const auto& [field, words] : kRatings) {
      const std::string x = Field(sides[0].row, field), y = Field(sides[1].row, field);
      if (x == y) continue;
      table.Row(words, x.empty() ? "-" : x, y.empty() ? "-" : y, Change(x, y));
      Json r = both(field);
      r["rating"] = field;
      ratings.push_back(r);
    }
    for (const auto& [part, x] : sides[0].row.partRatings)
      for (const auto& [other, y] : sides[1].row.partRatings)
        if (part == other && x != y) {
          // Parts are matched by name, so one rated on only one side gives no row.
          table.Row(part, x, y, Change(x, y));
          Json r = Json::object();
          r["rating"] = part;
          r["a"] = ReadNumber(x) ? Json(*ReadNumber(x)) : Json(x);
          r["b"] = ReadNumber(y) ? Json(*ReadNumber(y)) : Json(y);
          ratings.push_back(r);
        }
    if (ratings.empty()) table.Row("(none)", "", "", "");
  }
  text += table.Text();
  for (int i = 0; i < 2; ++i)
    for (const std::string& m : sides[i].row.messages) text += (i == 0 ? "A: " : "B: ") + m + "\n";

  if (json) {
    Json j = Json::object();
    for (int i = 0; i < 2; ++i) {
      Json v = Json::object();
      v["slot"] = sides[i].slot;
      v["name"] = sides[i].name;
      v["messages"] = sides[i].row.messages;
      j[i == 0 ? "a" : "b"] = v;
    }
    j["inputs"] = inputs;
    j["results"] = results;
    // Null means neither side has engine figures; an empty list means that only one has them or
    // that no rating moved.
    j["ratings"] = engine ? ratings : Json(nullptr);
    return WriteOutput(j.dump(2) + "\n", out, err);
  }
  return WriteOutput(text, out, err);
}

}  // namespace textio
