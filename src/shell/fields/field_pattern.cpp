// The field pattern every single-field screen follows, and the ignore-engine warning that
// several of them put first.
#include "shell/fields/field_pattern.h"

#include <string>

#include "devices/keys.h"
#include "entry/editors.h"
#include "reports/summaries.h"

namespace shell {

namespace {

namespace keys = devices::keys;

void PrintCurrent(Context& x, const FieldLayout& f) {
  // Without its own test a field shows its current line only above 0, so a parameter that is zero
  // or negative leaves the row blank.
  const bool show = f.showCurrent ? f.showCurrent(x) : x.run.P(f.parameter) > 0;
  if (!show) return;
  x.c.screen.Locate(kCurrentRow, kColumn);
  x.c.screen.Print(f.caption);
  if (f.printCurrent) {
    f.printCurrent(x);
  } else {
    x.c.screen.PrintNumber(x.run.P(f.parameter));
  }
}

}  // namespace

float FieldPattern(Context& x, const FieldLayout& f) {
  devices::Screen& s = x.c.screen;
  // Help and exit handling make EditScreen call this again, so it has to draw the whole screen
  // from the clear onwards.
  return EditScreen(x, f.topic, [&] {
    s.Clear();
    PrintCurrent(x, f);
    s.Locate(kPromptRow, kColumn);
    if (f.decimal) {
      // Print leaves the cursor right after the prompt, where the decimal editor takes its input.
      s.Print(f.prompt);
      return entry::InputDecimal(x.c, x.run, x.services, x.run.AC, f.parameter, f.topic);
    }
    s.PrintLine(f.prompt);
    return entry::InputNumber(x.c, x.run, x.services, x.run.AC, f.parameter, f.topic);
  });
}

bool IgnoreEngineWarning(Context& x, int topic, int helpTopic) {
  for (;;) {
    x.run.HelpTopic = topic;
    const std::string k = reports::ShowIgnoreEngineWarning(x.c);
    if (k == keys::kF1) {
      x.services.Help(helpTopic, 0);
      continue;
    }
    // Any key other than F1, Esc and F8 counts as going on.
    return k != keys::kEsc && k != keys::kF8;
  }
}

}  // namespace shell
