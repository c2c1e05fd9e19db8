/*
 * Collects keys into a line of text with simple echo and Backspace editing, and turns such a line
 * into a whole number for the prompts.
 */
#include "vehicle/line_input.h"

#include <algorithm>

#include "devices/arithmetic.h"
#include "devices/keys.h"
#include "devices/number_form.h"

namespace vehicle {

LineInput ReadLine(devices::Console& c, int maxLength, const std::vector<std::string>& endKeys) {
  devices::Screen& s = c.screen;
  const int row = s.Row(), col = s.Col();
  // The starting column limits the length too, and a negative result becomes 0, so the echo cannot
  // run past the row.
  const std::size_t room =
      static_cast<std::size_t>(std::max(0, std::min(maxLength, devices::kCols - col)));
  LineInput in;
  for (;;) {
    std::string k = c.keyboard.WaitKey();
    if (k == devices::keys::kEnter ||
        std::find(endKeys.begin(), endKeys.end(), k) != endKeys.end()) {
      in.endKey = k;
      return in;
    }
    if (k == devices::keys::kBackspace) {
      if (in.text.empty()) continue;
      in.text.pop_back();
      // Steps back, blanks the character and steps back again, since printing moves the cursor.
      s.Locate(row, col + static_cast<int>(in.text.size()));
      s.Print(" ");
      s.Locate(row, col + static_cast<int>(in.text.size()));
      continue;
    }
    const bool printable = k.size() == 1 && static_cast<unsigned char>(k[0]) >= 32 &&
                           static_cast<unsigned char>(k[0]) != 127;
    if (!printable || in.text.size() >= room) continue;
    in.text += k;
    s.Print(k);
  }
}

int ReadNumber(devices::Console& c) {
  return devices::CInt(devices::ParseNumber(ReadLine(c, devices::kCols, {}).text));
}

}  // namespace vehicle
