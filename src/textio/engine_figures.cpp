#include "textio/engine_figures.h"

#include <cctype>

#include "devices/cp437.h"
#include "reports/engine_statistics.h"
#include "reports/part_ratings.h"
#include "textio/message_console.h"

namespace textio {

namespace {

// Left-column labels of the engine statistics screen and the fields they give.
struct Label {
  const char* text;
  const char* field;
};
constexpr Label kLeft[] = {
    {"Combination / Design Rating:", "design_rating"},
    {"Engine-to-Vehicle Matchup Rating:", "matchup_rating"},
    {"Engine Overall Power Rating:", "power_rating"},
    {"Computer Estimated Shift Point:", "shift_point"},
    {"Estimated Engine Powerband Width:", "powerband"},
    {"Engine Size in CID :", "cid"},
    {"Computer Predicted HP per CID:", "hp_per_cid"},
    {"Computer Est. of Lost Exhaust HP:", "lost_exhaust_hp"},
    {"Nr. of Badly Mismatched Parts:", "bad_parts"},
};
// Right-column lines that carry their figure on the same line.
constexpr Label kRight[] = {
    {"Optimum Carb CFM:", "carb_cfm"},
    {"Opt Injector Size:", "injector_size"},
    {"Opt Primary Header Len:", "header_length"},
    {"Shift MPH in 1st gear:", "shift_mph_1"},
    {"2nd gear:", "shift_mph_2"},
    {"3rd gear:", "shift_mph_3"},
    {"4th gear:", "shift_mph_4"},
    {"5th gear:", "shift_mph_5"},
};
// Right-column titles whose figure is on the line below.
constexpr Label kTitled[] = {
    {"Optimum Turbo Flow Rate:", "turbo_flow"},
    {"Optimum Throttle Body:", "throttle_body"},
};

// The width of the left column's labels, and where the best and worst parts begin.
constexpr int kPartColumn = 36;
// Left-hand text is read from columns 1 to 46, right-hand text from 47 to the edge of the screen.
constexpr int kRightColumn = 47;
// The part-ratings screen: list rows, the rating's column, the suggestions' column.
constexpr int kListFirst = reports::kFirstListRow;
constexpr int kListLast = reports::kLastListRow;
constexpr int kRatingColumn = 29;

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Rows and columns count from 1, and a span past the last column is cut there. Cells are gathered
// before the conversion because one screen character can become several bytes in UTF-8.
std::string Cells(const devices::Screen& s, int row, int col, int length) {
  std::string out;
  for (int c = col; c < col + length && c <= devices::kCols; ++c) out += s.CharAt(row, c);
  return Trim(devices::Cp437ToUtf8(out));
}

// "NAME Rating: 123.4" as a part and its rating.
void AddPart(ResultRow& row, const std::string& text, const std::string& field) {
  // The marker is 9 characters long, hence the offset below: "CARB Rating: 87.5" gives the part
  // "CARB" and the rating "87.5". Text without the marker adds nothing.
  const std::size_t at = text.find(" Rating: ");
  if (at == std::string::npos) return;
  row.Add(field + "_part", Trim(text.substr(0, at)));
  row.Add(field + "_rating", Trim(text.substr(at + 9)));
}

// Two passes over rows 5 to 23: the left column with the best and worst parts first, then the
// right column. Both match on trimmed text, so indentation does not matter.
void ReadStatistics(ResultRow& row, const devices::Screen& s) {
  int highest = 0, lowest = 0;
  bool inLowest = false;
  for (int r = 5; r <= 23; ++r) {
    const std::string left = Cells(s, r, 1, kRightColumn - 1);
    for (const Label& label : kLeft)
      if (left.starts_with(label.text))
        row.Add(label.field, Trim(left.substr(std::string(label.text).size())));
    if (left.starts_with("Highest Rated")) inLowest = false;
    if (left.starts_with("Lowest Rated")) inLowest = true;
    // 51 columns from 36 on, cut at the screen edge: a part line may run on into the right
    // column's area.
    const std::string part = Cells(s, r, kPartColumn, kRightColumn - kPartColumn + 40);
    // A part stands beside either heading, beside the "(100 = Perfect)" line, or below "Lowest
    // Rated" where columns 1 to 35 are blank. So the row of "Lowest Rated" gives lowest_1 and a
    // blank-labelled row with a part under it lowest_2.
    if (left.starts_with("Highest Rated") || left.starts_with("(100 = Perfect)") ||
        (left.starts_with("Lowest Rated")) || (inLowest && Cells(s, r, 1, 35).empty())) {
      // Skipped before the counters move, so a row without a part leaves no gap in the numbering.
      if (part.empty()) continue;
      if (inLowest) {
        AddPart(row, part, "lowest_" + std::to_string(++lowest));
      } else {
        AddPart(row, part, "highest_" + std::to_string(++highest));
      }
    }
  }
  for (int r = 5; r <= 23; ++r) {
    const std::string right = Cells(s, r, kRightColumn, devices::kCols - kRightColumn + 1);
    for (const Label& label : kRight) {
      if (!right.starts_with(label.text)) continue;
      std::string value = Trim(right.substr(std::string(label.text).size()));
      // The header length carries an inch mark, the injector its unit.
      if (value.ends_with("\"")) value.pop_back();
      // The unit is 7 characters with its blank: "42 lbs/hr" becomes "42", which can then be read
      // as a number.
      if (value.ends_with(" lbs/hr")) value.resize(value.size() - 7);
      row.Add(label.field, value);
    }
    for (const Label& label : kTitled)
      if (right.starts_with(label.text))
        row.Add(label.field, Cells(s, r + 1, kRightColumn, devices::kCols - kRightColumn + 1));
  }
}

// The blanks the screen doubles to fill out a line of its column, as one.
std::string SingleBlanks(const std::string& text) {
  std::string out;
  for (char ch : text)
    if (!(ch == ' ' && !out.empty() && out.back() == ' ')) out += ch;
  return out;
}

// A suggestion's next screen line added to it: a word the screen broke with a hyphen at the
// end of a line ("re-" and "tarded") is whole again; other lines join with a blank.
void JoinLine(std::string& suggestion, const std::string& line) {
  if (suggestion.empty()) {
    suggestion = SingleBlanks(line);
    return;
  }
  const std::size_t wordStart = suggestion.find_last_of(' ') + 1;
  const std::string lastWord = suggestion.substr(wordStart);
  const bool broken = lastWord.size() >= 3 && lastWord.back() == '-' && lastWord[0] != '-' &&
                      std::islower(static_cast<unsigned char>(lastWord[lastWord.size() - 2])) &&
                      std::islower(static_cast<unsigned char>(line[0]));
  if (broken) {
    suggestion.pop_back();
  } else {
    suggestion += ' ';
  }
  suggestion += SingleBlanks(line);
}

void ReadPartRatings(ResultRow& row, const devices::Screen& s) {
  for (int r = kListFirst; r <= kListLast; ++r) {
    const std::string name = Cells(s, r, 1, kRatingColumn - 1);
    if (!name.empty()) row.partRatings.emplace_back(name, Cells(s, r, kRatingColumn, 5));
  }
  // The suggestions, one empty row after each; their lines joined into the sentence they make.
  std::string suggestion;
  for (int r = kListFirst; r <= kListLast + 1; ++r) {
    const std::string line = r <= kListLast ? Cells(s, r, reports::kSuggestionColumn,
                                                    devices::kCols - reports::kSuggestionColumn + 1)
                                            : "";
    if (line.empty()) {
      if (!suggestion.empty() && suggestion != "none") row.suggestions.push_back(suggestion);
      suggestion.clear();
    } else {
      JoinLine(suggestion, line);
    }
  }
}

}  // namespace

// Only names listed here reach the output: a third highest part would be stored in the row as
// highest_3 but not written.
std::vector<std::string> EngineFieldNames() {
  std::vector<std::string> n;
  for (const Label& label : kLeft) n.push_back(label.field);
  for (const char* part : {"highest_1", "highest_2", "lowest_1", "lowest_2"}) {
    n.push_back(std::string(part) + "_part");
    n.push_back(std::string(part) + "_rating");
  }
  n.push_back("carb_cfm");
  n.push_back("turbo_flow");
  n.push_back("throttle_body");
  n.push_back("injector_size");
  n.push_back("header_length");
  for (int g = 1; g <= 5; ++g) n.push_back("shift_mph_" + std::to_string(g));
  return n;
}

// Each screen gets a new console, so no text of one is left under the other and nothing lands in
// the caller's messages. The screen is read after the report returns; a key wait or pause on a
// MessageConsole clears it, so the figures must be drawn after any such stop.
void AddEngineFigures(ResultRow& row, const vehicle::Run& run, const engine::Prediction& r) {
  row.engine = true;
  MessageConsole statistics;
  reports::ShowEngineStatistics(statistics.console(), run, r);
  ReadStatistics(row, statistics.screen);
  MessageConsole ratings;
  reports::ShowPartRatings(ratings.console(), run, r);
  ReadPartRatings(row, ratings.screen);
}

}  // namespace textio
