// The decimal editor: edits behind the caller's prompt with a blinking underscore as its cursor.
#include <cmath>
#include <string>

#include "devices/arithmetic.h"
#include "devices/keys.h"
#include "devices/number_form.h"
#include "entry/editor_support.h"
#include "entry/editors.h"

namespace entry {

namespace {

using editor_support::AcceptChirp;
using editor_support::InRange;
using editor_support::IsDigit;
using editor_support::PrintColoured;
using editor_support::TableIndex;

// The field's start position, noted where the caller left the cursor.
struct Field {
  int row;
  int col;
};

// Shows the blinking underscore at the cursor and steps back onto it.
void ShowMark(devices::Console& c) {
  const int row = c.screen.Row();
  const int col = c.screen.Col();
  c.screen.Color(c.Colour() ? 23 : 31);
  c.screen.Print("_");
  c.screen.Color(7);
  c.screen.Locate(row, col);
}

// Prints text in colour 11, in both display modes, then goes back to 7.
void PrintEcho(devices::Console& c, const std::string& text) {
  c.screen.Color(11);
  c.screen.Print(text);
  c.screen.Color(7);
}

void DrawKeyLine(devices::Console& c, float current, float lowest, float highest) {
  const bool inLimits = InRange(std::fabs(current), lowest, highest);
  c.screen.Locate(24, 1);
  c.screen.Print("<F1 = HELP>");
  if (current == 0 || inLimits) PrintColoured(c, "      <F8 = BACK>", 3);
  c.screen.Print("      <F10 = END>");
  if (inLimits) PrintColoured(c, "      <ENTER = ACCEPT>", 2, 0);
}

// A key the field does not take: a low tone and " Redo", then the text as it was.
void WrongKey(devices::Console& c, const Field& field, const std::string& text) {
  c.Tone(160, 0.5);
  c.screen.Locate(field.row, field.col);
  PrintColoured(c, " Redo                     ", 14);
  c.screen.NewLine();
  c.clock.Pause(1);
  c.screen.Locate(field.row, field.col);
  c.screen.Print(std::string(22, ' '));
  c.screen.Locate(field.row, field.col);
  PrintEcho(c, text);
  ShowMark(c);
}

// A value outside the limits: a longer low tone and the message at the field's start.
void InvalidEntry(devices::Console& c, const Field& field) {
  c.Tone(160, 1.5);
  c.screen.Locate(field.row, field.col);
  PrintColoured(c, "INVALID ENTRY -TRY AGAIN!             ", 12);
  c.screen.NewLine();
  c.clock.Pause(1);
  c.screen.Locate(field.row, field.col);
  c.screen.PrintLine(std::string(33, ' '));
}

}  // namespace

EditResult InputDecimal(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                        float slot, float parameter, int helpTopic) {
  const Field field{c.screen.Row(), c.screen.Col()};
  const int s = TableIndex(slot, vehicle::kSlots);
  const int p = TableIndex(parameter, vehicle::kParams);
  float& stored = run.A[s][p];
  const float v0 = stored;
  const float lowest = run.Limits[p][1];
  const float highest = run.Limits[p][2];
  // The range tests of this editor take the stored value without its sign.
  const bool inLimits = InRange(std::fabs(v0), lowest, highest);

  DrawKeyLine(c, v0, lowest, highest);
  for (;;) {
    c.screen.Locate(field.row, field.col);
    ShowMark(c);
    std::string text;
    bool byColon = false;
    bool restart = false;
    bool ended = false;
    while (!ended && !restart) {
      const std::string key = c.keyboard.WaitKey();
      if (key == devices::keys::kEnter && text.empty()) {
        if (!inLimits) {
          WrongKey(c, field, text);
          continue;
        }
        AcceptChirp(c);
        return {EditStatus::kAccepted, v0};
      } else if (key == devices::keys::kEnter) {
        ended = true;
      } else if (key == devices::keys::kF1) {
        services.Help(helpTopic, p);
        return {EditStatus::kHelp, vehicle::kHelpResult};
      } else if (key == devices::keys::kF8) {
        return {EditStatus::kBack, vehicle::kBackResult};
      } else if (key == devices::keys::kF10) {
        return {EditStatus::kEnd, vehicle::kEndResult};
      } else if (key == devices::keys::kBackspace) {
        if (text.empty()) continue;  // nothing to take back
        c.screen.Locate(c.screen.Row(), c.screen.Col() - 1);
        c.screen.Print("  ");
        c.screen.Locate(c.screen.Row(), c.screen.Col() - 2);
        ShowMark(c);
        text.pop_back();
      } else if (key == devices::keys::kEsc) {
        c.Tone(1900, 1);
        c.screen.PrintLine(std::string(36, ' '));
        restart = true;
      } else if (IsDigit(key) || key == ".") {
        PrintEcho(c, key);
        ShowMark(c);
        text += key;
      } else if (key == ":") {
        // A compression ratio reads 10.5:1 on the screen.
        PrintEcho(c, ":1");
        c.screen.NewLine();
        byColon = true;
        ended = true;
      } else {
        WrongKey(c, field, text);
      }
    }
    if (restart) continue;

    const float value = static_cast<float>(devices::ParseNumber(text));
    if (!InRange(value, lowest, highest)) {
      InvalidEntry(c, field);
      continue;
    }
    AcceptChirp(c);
    stored = static_cast<float>(devices::RoundTo(value, 2));
    if (byColon && stored != v0) {
      // Keys typed ahead during the pause must not reach the next field.
      c.clock.Pause(1);
      c.keyboard.Discard();
    }
    return {EditStatus::kAccepted, stored};
  }
}

}  // namespace entry
