// The yes/no question with the answers " 1) Yes" and " 2) No".
#include <string>

#include "devices/arithmetic.h"
#include "devices/get_key.h"
#include "devices/keys.h"
#include "entry/editor_support.h"
#include "entry/editors.h"

namespace entry {

namespace {

using editor_support::PrintColoured;

// The nitrous question: its Enter means "No" and its status names both answers.
constexpr int kNos = 10;

// Only the nitrous question tells its stored values apart; for other parameters, having a value
// above 0 already means yes.
std::string StatusText(float currentValue, int parameter) {
  if (parameter != kNos) return "Yes";
  if (currentValue == 1) return "Yes";
  if (currentValue == 2) return "No";
  return "";
}

void DrawKeyLine(devices::Console& c, float currentValue) {
  editor_support::PrintKeyLine(c);
  if (currentValue > 0) PrintColoured(c, "      <ENTER = ACCEPT>", 2, 0);
}

}  // namespace

// Returns "1", "2" or the code of F1, F8 or F10, and stores nothing, so the caller must save the
// answer and act on the function keys. The two choices appear on questionRow and the row after it,
// and the echo of the answer goes to questionRow + 2.
std::string AskYesNo(devices::Console& c, const std::string& question, float currentValue,
                     int parameter, int statusRow, int questionRow, int column) {
  c.screen.Clear();
  const int t = devices::CInt(currentValue);
  if (currentValue > 0) {
    c.screen.Locate(statusRow, column);
    c.screen.Print("Current status: " + StatusText(currentValue, parameter));
  }
  c.screen.Locate(questionRow - 2, column);
  c.screen.PrintLine(question);
  c.screen.NewLine();
  c.screen.PrintLine(" 1) Yes");
  c.screen.PrintLine(" 2) No");
  DrawKeyLine(c, currentValue);

  std::string answer;
  for (;;) {
    answer = devices::GetKey(c);
    // Enter and the letters are turned into digits first, so the test below and the caller see one
    // form of each answer.
    if (answer == devices::keys::kEnter) answer = parameter == kNos ? "2" : "1";
    if (answer == "Y") answer = "1";
    if (answer == "N") answer = "2";
    if (answer == "1" || answer == "2" || answer == devices::keys::kF1 ||
        answer == devices::keys::kF8 || answer == devices::keys::kF10) {
      break;
    }
    c.Beep();
  }
  if (answer == "1" || answer == "2") {
    c.screen.Locate(questionRow + 2, column);
    PrintColoured(c, " " + answer, 11);
    c.screen.NewLine();
    c.Tone(1100, 0.5);
    c.Tone(1500, 0.5);
    // The pause comes just when the answer changes the stored value: "2" with a current value of 1
    // waits, "1" does not.
    if (answer[0] - '0' != t) c.clock.Pause(1);
  }
  return answer;
}

}  // namespace entry
