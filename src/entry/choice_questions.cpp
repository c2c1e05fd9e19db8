// The two key questions of the dyno figures: gross or net horsepower, nitrous included or added.
#include <cmath>
#include <string>

#include "devices/get_key.h"
#include "devices/keys.h"
#include "devices/number_form.h"
#include "entry/choice_screens.h"
#include "entry/editor_support.h"
#include "vehicle/help_topics.h"

namespace entry {

namespace {

namespace keys = devices::keys;

// A value above 0 here also marks the horsepower figure as gross; 0 means it is net.
constexpr int kGross = 21;
namespace topic = vehicle::topic;

bool IsFunctionKey(const std::string& key) {
  return key == keys::kF1 || key == keys::kF8 || key == keys::kF10;
}

// The net horsepower with one decimal, in a picture as wide as it needs.
std::string NetPicture(double net) {
  if (net < 100) return devices::Picture("##.#", net);
  if (net < 1000) return devices::Picture("###.#", net);
  return devices::Picture("####.#", net);
}

void DrawHorsepowerKind(devices::Console& c, const vehicle::ParameterTable::value_type& p, int row,
                        int column) {
  const float gross = p[kGross];
  const float net = p[vehicle::NetHp];
  c.screen.Clear();
  // With no figure entered yet, the line with the current value is left out.
  if (double(gross) + net > 0) {
    c.screen.Locate(row, column);
    c.screen.Print("Current horsepower value is ");
    if (gross > 0) {
      c.screen.Print(devices::PlainNumber(std::floor(gross)) + ":  Gross hp.");
    } else {
      c.screen.Print(NetPicture(net) + ":  Net hp.");
    }
  }
  editor_support::PrintKeyLine(c);

  c.screen.Locate(16, 1);
  c.screen.PrintLine("Data input is: ");
  c.screen.NewLine();
  const int text = c.Colour() ? 11 : 7;
  c.screen.Color(text);
  // The highlighted digit is the choice that Enter will take, so this test and the Enter rule in
  // ChooseHorsepowerKind must agree.
  if (gross > 0) c.ColourOnly(15);
  c.screen.Print("1");
  c.screen.Color(text);
  c.screen.PrintLine(") Gross Horsepower");
  if (gross == 0) c.ColourOnly(15);
  c.screen.Print("2");
  c.screen.Color(text);
  c.screen.PrintLine(") Net Horsepower");
  c.screen.Color(7);
}

}  // namespace

// Moves one horsepower figure between the gross and net parameters, clearing the other so that the
// kind can be read from which one is filled. A nonzero keep makes the net figure the source even
// when a gross one exists. A function key is returned before anything in the row changes.
std::string ChooseHorsepowerKind(devices::Console& c, vehicle::Run& run, float slot, int row,
                                 int column, int modeSelection, int keep, int completed) {
  // A reference into the run, so the assignments below change the stored vehicle directly.
  auto& p = run.A[editor_support::TableIndex(slot, vehicle::kSlots)];
  DrawHorsepowerKind(c, p, row, column);
  std::string key;
  for (;;) {
    key = devices::GetKey(c);
    if (key == keys::kEnter) key = p[kGross] > 0 ? "1" : "2";
    if (key == "1" || key == "2" || IsFunctionKey(key)) break;
    c.Beep();
  }
  if (IsFunctionKey(key)) return key;

  c.Tone(1100, 0.5);
  c.Tone(1500, 1);
  editor_support::PrintColoured(c, key, 11);
  c.screen.NewLine();
  float& gross = p[kGross];
  float& net = p[vehicle::NetHp];
  if (key == "2") {
    // Gross 500 with keep 0 becomes net 500. With keep set, the gross figure is dropped and net
    // stays as it was.
    if (gross > 0 && keep == 0) net = gross;
    gross = 0;
  } else {
    c.keyboard.Discard();
    c.screen.NewLine();
    c.screen.Color(c.Colour() ? 30 : 15);
    c.screen.PrintLine("PREDICTED MPH & E.T. WILL BE AN BALLPARK ESTIMATE ONLY");
    c.screen.Color(7);
    c.clock.Pause(3);
    // Must run before net is cleared: net 450 with no gross becomes gross 450 and net 0. An
    // existing gross figure stays unless keep is set.
    if (gross == 0 || keep != 0) gross = net;
    net = 0;
  }
  // A dyno selection that is not yet completed leaves the mode code alone. Otherwise the code
  // becomes 4 with its sign kept, so -9 turns into -4 and 0 into 4.
  if (modeSelection != vehicle::analysis::kDyno || completed != 0) {
    p[vehicle::kModeCode] = p[vehicle::kModeCode] >= 0 ? 4.0f : -4.0f;
  }
  return key;
}

// Returns the chosen key without touching the vehicle, so applying the nitrous answer is up to the
// caller. F8 and F10 come back without the tones.
std::string AskNitrousIncluded(devices::Console& c, vehicle::Services& services) {
  // Each turn redraws the whole screen, which is needed after the help call; a wrong key stays in
  // the inner loop and just beeps.
  for (;;) {
    c.screen.Clear();
    c.screen.Locate(24, 1);
    c.screen.Print("<F1 = HELP>");
    c.screen.NextZone();
    editor_support::PrintColoured(c, "  <F8 = BACK>", 3);
    c.screen.NextZone();
    c.screen.Print("     <F10 = End>");

    c.screen.Locate(13, 1);
    c.ColourOnly(14, 0);
    c.screen.PrintLine("SELECT ONE OF THE FOLLOWING:");
    c.Reset();
    c.screen.NewLine();
    editor_support::PrintColoured(c, " 1", 15);
    c.screen.PrintLine(") The Nitrous Oxide Hp level you just entered IS INCLUDED in the engine's");
    c.screen.PrintLine("    horsepower figure you supplied earlier.");
    c.screen.NewLine();
    c.screen.PrintLine(" 2) The Nitrous Oxide Hp you just entered IS IN ADDITION TO the engine");
    c.screen.PrintLine("    horsepower figure you supplied earlier.");

    std::string key;
    for (;;) {
      key = devices::GetKey(c);
      if (key == "1" || key == "2" || IsFunctionKey(key)) break;
      c.Beep();
    }
    if (key == keys::kF1) {
      services.Help(topic::kNitrousIncluded, 0);
      continue;
    }
    if (key == "1" || key == "2") {
      c.Tone(1100, 0.5);
      c.Tone(1500, 0.5);
    }
    return key;
  }
}

}  // namespace entry
