#include "textio/vehicle_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <system_error>

#include "devices/cp437.h"
#include "textio/named_cells.h"
#include "vehicle/database_record.h"

namespace textio {

namespace {

constexpr std::size_t kNameLength = 24;

std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// How the record keeps parameter k, learnt from the record itself: a value that does not come
// back is not stored, a fraction that does not come back marks a whole-number field.
Storage ProbeStorage(int k) {
  Params in{}, out{};
  in[static_cast<std::size_t>(k)] = 1.5f;
  vehicle::Record r{};
  std::string name;
  vehicle::PutVehicle(r, in, "PROBE");
  vehicle::GetVehicle(r, out, name);
  const float back = out[static_cast<std::size_t>(k)];
  if (back == 0) return Storage::kNotStored;
  return back == 1.5f ? Storage::kSingle : Storage::kWhole;
}

// Parameters whose stored value the computation itself writes (the speed relations, the
// shift point of the engine analysis, the RPM drop, the E.T., the horsepower): the typed
// limits are not theirs to meet, since a derived value may lie beyond them.
bool Computed(int k) {
  return (k >= 1 && k <= 6) || k == 13 || k == 17 || k == 18 || k == 20 || k == 21;
}

// The mode codes a stored vehicle can carry.
bool KnownModeCode(float v) {
  const int code = static_cast<int>(v);
  if (code >= 1 && code <= 5) return true;
  if (code >= vehicle::mode::kUnfinished && code <= 49) return true;
  return code == vehicle::mode::kEngineAnalysis || code == vehicle::mode::kMphTyped ||
         code == vehicle::mode::kRpmTyped || code == vehicle::mode::kEngineIgnored ||
         code == vehicle::mode::kEngineTest;
}

bool Whole(float v) { return std::nearbyint(v) == v; }

// Splits UTF-8 text into its characters (a broken sequence counts byte by byte).
std::vector<std::string> Characters(const std::string& utf8) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    std::size_t n = lead < 0x80         ? 1
                    : (lead >> 5) == 6  ? 2
                    : (lead >> 4) == 14 ? 3
                    : (lead >> 3) == 30 ? 4
                                        : 1;
    n = std::min(n, utf8.size() - i);
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}

// True for a continuation byte of a UTF-8 sequence.
bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the UTF-8 character at `at` that a terminal shows as a character: 0 for a
// control character (C0, DEL, C1), a broken or overlong sequence, or a code point beyond
// Unicode.
std::size_t PrintableLength(const std::string& text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x20 || lead == 0x7f) return 0;
  if (lead < 0x80) return 1;
  const std::size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (n == 0 || at + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if (!Continuation(static_cast<unsigned char>(text[at + k]))) return 0;
  const unsigned char second = static_cast<unsigned char>(text[at + 1]);
  if (lead == 0xC2 && second < 0xA0) return 0;  // C1 controls U+0080 to U+009F
  if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
  if (lead == 0xF0 && second < 0x90) return 0;  // overlong
  if (lead == 0xF4 && second > 0x8F) return 0;  // beyond U+10FFFF
  return n;
}

// The fault of a value against the limits the entry screens apply; "" when within them.
std::string LimitFault(const vehicle::Run& run, int k, float v) {
  const std::string value = NumberText(v);
  if (k == vehicle::kModeCode) {
    if (!KnownModeCode(v))
      return value +
             " is not a mode code (1 to 5 quick or dyno, 10 to 49 unfinished, -1, -4, -9, -14 "
             "detailed, -40 engine test)";
    return "";
  }
  // Nothing typed (or chosen) yet: the table starts at 0 and a screen never shown leaves it so.
  if (v == 0) return "";
  if (Computed(k) || run.Width[k] < 0) return "";
  const float lo = run.Limits[k][1], hi = run.Limits[k][2];
  if (lo == -1 && hi == -1) return "";
  if (k == 11) {
    // The nitrous horsepower keeps the horsepower of the chosen menu entry, not the choice.
    for (int choice = 1; choice <= 9; ++choice)
      if (v == static_cast<float>(run.NitrousTable[static_cast<std::size_t>(choice)])) return "";
    return value +
           " is not a horsepower of the nitrous menu (100, 125, 150, 200, 225, 250, 300, "
           "350, 400 or 450)";
  }
  if (run.Width[k] == 0 && !Whole(v)) return value + " is not one of the choices (a whole number)";
  // A negative boost keeps its size and says that there are two turbochargers.
  const float typed = k == 66 ? std::fabs(v) : v;
  const std::string what = k == 66 ? "boost " + NumberText(typed) : value;
  if (typed < lo) return what + " is below the lowest acceptable value " + NumberText(lo);
  if (typed > hi) return what + " is above the highest acceptable value " + NumberText(hi);
  return "";
}

// The fault of one value of parameter k against its storage and the run's limits; "" when
// the value is acceptable.
std::string ValueFault(const vehicle::Run& run, const Columns& columns, int k, float v) {
  const std::string value = NumberText(v);
  const bool whole = columns.StorageOf(k) == Storage::kWhole;
  if (whole && !Whole(v)) return value + " is not a whole number (the database keeps it as one)";
  const std::string limit = LimitFault(run, k, v);
  if (!limit.empty()) return limit;
  if (whole && (v < -32768 || v > 32767))
    return value + " is outside the whole-number range of the database (-32768 to 32767)";
  return "";
}

// What a parameter holds, for the parameters that hold a value under a placeholder name of the
// limits file ("[Not used]", "MiscN").
struct Described {
  int k;
  const char* name;
};
constexpr Described kDescribed[] = {
    {6, "Finish-line RPM less slip"},
    {7, "Mode code"},
    {17, "RPM drop at a shift"},
    {18, "Predicted E.T."},
    {20, "Net horsepower"},
    {21, "Gross horsepower"},
    {28, "Cylinders"},
    {29, "Engine size (cubic inches)"},
    {40, "Finish-line gear"},
    {71, "Barometric pressure"},
};

bool Placeholder(const std::string& name) {
  const std::string n = Lower(Trim(name));
  return n.empty() || n.starts_with("[not used]") || n.starts_with("misc");
}

}  // namespace

Columns::Columns(const vehicle::Run& run) {
  std::map<std::string, int> uses;
  for (int k = 1; k < vehicle::kParams; ++k) {
    storage_[static_cast<std::size_t>(k)] = ProbeStorage(k);
    if (storage_[static_cast<std::size_t>(k)] == Storage::kNotStored) continue;
    stored_.push_back(k);
    ++uses[Lower(Trim(run.ParamName[static_cast<std::size_t>(k)]))];
  }
  for (int k : stored_) {
    std::string name = Trim(run.ParamName[static_cast<std::size_t>(k)]);
    if (uses[Lower(name)] > 1) name += " [#" + std::to_string(k) + "]";
    // The name files written before kept: still read.
    plainNames_[static_cast<std::size_t>(k)] = name;
    names_[static_cast<std::size_t>(k)] = name;
  }
  // A parameter that holds a value under a placeholder name is named after what it holds,
  // unless the limits file gave it a name of its own.
  for (const Described& d : kDescribed) {
    const auto k = static_cast<std::size_t>(d.k);
    if (storage_[k] != Storage::kNotStored && Placeholder(run.ParamName[k])) names_[k] = d.name;
  }
}

std::optional<int> Columns::Find(const std::string& column) const {
  const std::string key = Lower(Trim(column));
  if (key == "slot") return 0;
  if (key == "name") return -1;
  for (int k : stored_)
    if (Lower(names_[static_cast<std::size_t>(k)]) == key) return k;
  for (int k : stored_)
    if (Lower(plainNames_[static_cast<std::size_t>(k)]) == key) return k;
  return std::nullopt;
}

std::vector<std::string> Columns::Header() const {
  std::vector<std::string> h = {"slot", "name"};
  for (int k : stored_) h.push_back(names_[static_cast<std::size_t>(k)]);
  return h;
}

std::string NumberText(float v) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
  if (result.ec != std::errc()) return std::to_string(v);
  return std::string(text, result.ptr);
}

std::optional<float> ReadNumber(const std::string& text) {
  std::string t = Trim(text);
  if (t.empty()) return 0.0f;
  if (t[0] == '+') t.erase(0, 1);
  if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' || t[0] == '.'))
    return std::nullopt;
  float v = 0;
  const auto result = std::from_chars(t.data(), t.data() + t.size(), v);
  if (result.ec != std::errc() || result.ptr != t.data() + t.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

std::string NameText(const std::string& cp437Name) {
  std::string name = cp437Name.substr(0, kNameLength);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return devices::Cp437ToUtf8(name);
}

std::optional<std::string> NameFromText(const std::string& utf8) {
  std::string name;
  for (const std::string& ch : Characters(utf8)) {
    const int byte = devices::Utf8ToCp437(ch);
    if (byte < 0) return std::nullopt;
    name += static_cast<char>(byte);
  }
  return name;
}

std::string Shown(const std::string& text, std::size_t most) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  std::size_t shown = 0, at = 0;
  while (at < text.size() && shown < most) {
    const std::size_t n = PrintableLength(text, at);
    if (n == 0) {
      const unsigned char b = static_cast<unsigned char>(text[at]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
      ++at;
    } else {
      out.append(text, at, n);
      at += n;
    }
    ++shown;
  }
  if (at < text.size()) out += "...";
  return out;
}

std::vector<std::string> CheckColumns(const Columns& columns,
                                      const std::vector<std::string>& names) {
  std::vector<std::string> faults;
  std::map<int, std::string> seen;
  for (const std::string& name : names) {
    const std::optional<int> k = columns.Find(name);
    if (!k) {
      faults.push_back("unknown column " + Quoted(Trim(name)));
    } else if (seen.contains(*k)) {
      faults.push_back("column " + Quoted(Trim(name)) + " is given twice");
    } else {
      seen[*k] = name;
    }
  }
  if (!seen.contains(-1)) faults.push_back("there is no \"name\" column");
  return faults;
}

CheckedRow CheckRow(const vehicle::Run& run, const Columns& columns, const TextRow& row) {
  CheckedRow out;
  out.faults = row.faults;
  VehicleText v;
  v.row = row.row;
  const std::string where = "row " + std::to_string(row.row);
  bool named = false;
  for (std::size_t i = 0; i < row.columns.size() && i < row.cells.size(); ++i) {
    const std::optional<int> k = columns.Find(row.columns[i]);
    if (!k) continue;  // reported by CheckColumns
    const std::string at = where + ", column " + Quoted(Trim(row.columns[i])) + ": ";
    const std::string cell = row.cells[i].value_or("");
    if (*k == -1) {
      const std::string text = Trim(cell);
      if (text.empty()) continue;
      const std::optional<std::string> name = NameFromText(text);
      if (!name) {
        out.faults.push_back(at + Quoted(text) + " has a character the program cannot show");
        continue;
      }
      v.name = name->substr(0, kNameLength);
      named = true;
      continue;
    }
    const std::optional<float> number = ReadNumber(cell);
    if (!number) {
      out.faults.push_back(at + Quoted(Trim(cell)) + " is not a number");
      continue;
    }
    if (*k == 0) {
      if (Trim(cell).empty()) continue;
      if (!Whole(*number) || *number < 1 || *number > vehicle::kMaxVehicles) {
        out.faults.push_back(at + NumberText(*number) + " is not a slot from 1 to 115");
        continue;
      }
      v.slot = static_cast<int>(*number);
      continue;
    }
    const std::string fault = ValueFault(run, columns, *k, *number);
    if (!fault.empty()) {
      out.faults.push_back(at + fault);
      continue;
    }
    v.p[static_cast<std::size_t>(*k)] = *number;
  }
  if (!named && row.faults.empty())
    out.faults.push_back(where + ", column \"name\": the name is missing");
  if (out.faults.empty()) out.vehicle = v;
  return out;
}

}  // namespace textio
