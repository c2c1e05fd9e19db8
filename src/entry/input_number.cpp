// The whole-number editor: a dotted field on row 18 that accepts digits only.
#include <string>
#include <string_view>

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

constexpr int kEntryRow = 18;
constexpr int kMessageRow = 19;
constexpr int kNitrousHp = 11;
constexpr std::string_view kDots = ".............";

// The first `width` dots of the field (none for a width of 0 or less).
std::string Dots(int width) {
  if (width <= 0) return {};
  return std::string(kDots.substr(0, static_cast<std::size_t>(width)));
}

// What the stored value allows: which keys show on the key line and which are accepted.
struct StartValue {
  float v0;
  bool inLimits;   // lowest <= v0 <= highest
  bool nitrous;    // the parameter is the nitrous horsepower
  bool nitrousHp;  // ... and it holds a horsepower of 100 to 400
  bool ShowBack() const { return v0 == 0 || inLimits || nitrous; }
  bool BackAccepted() const { return v0 == 0 || inLimits || nitrousHp; }
  bool ShowAccept() const { return nitrous ? nitrousHp : inLimits; }
  bool EnterTakesValue() const { return inLimits || nitrous; }
};

void DrawKeyLine(devices::Console& c, const StartValue& start) {
  c.screen.Locate(24, 1);
  c.screen.Print("<F1 = HELP>");
  if (start.ShowBack()) PrintColoured(c, "     <F8 = BACK>", 3);
  c.screen.Print("     <F10 = END>");
  if (start.ShowAccept()) PrintColoured(c, "      <ENTER = ACCEPT>", 2, 0);
}

// Draws the dotted field and leaves the cursor where the first digit goes.
void DrawField(devices::Console& c, int width) {
  c.screen.Locate(kEntryRow, 1);
  c.screen.PrintLine(Dots(width));
  c.screen.Locate(kEntryRow, 1);
  if (width == 0) c.screen.Print(" ");
}

// A key the field does not take: a low tone and " Redo", then the field as it was.
void WrongKey(devices::Console& c, int width, const std::string& text) {
  c.Tone(160, 0.5);
  c.screen.Locate(kEntryRow, 1);
  PrintColoured(c, " Redo              ", 14);
  c.screen.NewLine();
  c.clock.Pause(1);
  c.screen.Locate(kEntryRow, 1);
  c.screen.Print(Dots(width) + std::string(8, ' '));
  c.screen.Locate(kEntryRow, 1);
  c.screen.Print(text);
}

// A value outside the limits: a longer low tone and the message on row 19.
void InvalidEntry(devices::Console& c) {
  c.Tone(160, 1.5);
  c.screen.Locate(kEntryRow, 1);
  c.screen.PrintLine(std::string(7, ' '));
  PrintColoured(c, "INVALID ENTRY --TRY AGAIN!", 12, 0);
  c.screen.NewLine();
}

}  // namespace

EditResult InputNumber(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                       float slot, float parameter, int helpTopic) {
  const int s = TableIndex(slot, vehicle::kSlots);
  const int p = TableIndex(parameter, vehicle::kParams);
  float& stored = run.A[s][p];
  const float lowest = run.Limits[p][1];
  const float highest = run.Limits[p][2];
  const int width = devices::CInt(run.Width[p]);
  const StartValue start{stored, InRange(stored, lowest, highest), p == kNitrousHp,
                         p == kNitrousHp && InRange(stored, 100, 400)};

  for (;;) {
    DrawKeyLine(c, start);
    DrawField(c, width);
    std::string text;
    bool byEnter = false;
    bool restart = false;
    bool ended = false;
    while (!ended && !restart) {
      const std::string key = c.keyboard.WaitKey();
      if (key == devices::keys::kEnter) {
        if (text.empty() && start.EnterTakesValue()) text = devices::NumberText(start.v0);
        byEnter = true;
        ended = true;
      } else if (key == devices::keys::kF1) {
        services.Help(helpTopic, p);
        return {EditStatus::kHelp, vehicle::kHelpResult};
      } else if (key == devices::keys::kF8 && start.BackAccepted()) {
        return {EditStatus::kBack, vehicle::kBackResult};
      } else if (key == devices::keys::kF10) {
        return {EditStatus::kEnd, vehicle::kEndResult};
      } else if (key == devices::keys::kEsc) {
        c.Tone(1900, 1);
        c.screen.Locate(kMessageRow, 1);
        c.screen.Print(std::string(45, ' '));
        restart = true;
      } else if (key == devices::keys::kBackspace && !text.empty()) {
        // The last digit sits at the field's start column plus its index.
        const int col = (width == 0 ? 2 : 1) + static_cast<int>(text.size()) - 1;
        text.pop_back();
        c.screen.Locate(kEntryRow, col);
        c.screen.Print(".");
        c.screen.Locate(kEntryRow, col);
      } else if (IsDigit(key)) {
        if (width == 0) {
          PrintColoured(c, key, 11);
        } else {
          c.screen.Print(key);
        }
        text += key;
        const int row = c.screen.Row();
        const int col = c.screen.Col();
        c.screen.Locate(kMessageRow, 1);
        c.screen.Print(std::string(40, ' '));
        c.screen.Locate(row, col);
        if (static_cast<int>(text.size()) >= width) ended = true;
      } else {
        WrongKey(c, width, text);
      }
    }
    if (restart) continue;

    const float value = static_cast<float>(devices::ParseNumber(text));
    if (p != kNitrousHp && !InRange(value, lowest, highest)) {
      InvalidEntry(c);
      continue;
    }
    if (byEnter && width == 0) {
      c.ColourOnly(11);
      c.screen.PrintUsing("#", stored);
      c.screen.Color(7);
      c.screen.NewLine();
    }
    AcceptChirp(c);
    if (value != start.v0 && !byEnter) {
      // Keys typed ahead during the pause must not reach the next field.
      c.clock.Pause(1);
      c.keyboard.Discard();
    }
    if (value >= 0) stored = value;
    return {EditStatus::kAccepted, value};
  }
}

}  // namespace entry
