// The plain line input of the database and name screens.
#pragma once

#include <string>
#include <vector>

#include "devices/console.h"

namespace vehicle {

// What a line input ended with: the text typed and the key that ended it.
struct LineInput {
  std::string text;
  std::string endKey;
};

// Reads a line at the cursor: printable keys are echoed (at most maxLength, and never past the
// end of the row), Backspace takes the last one back, Enter or one of endKeys ends the line.
// Every other key is passed over.
LineInput ReadLine(devices::Console& c, int maxLength, const std::vector<std::string>& endKeys);
// Reads a whole number with the line input; an empty or unreadable entry reads as 0.
int ReadNumber(devices::Console& c);

}  // namespace vehicle
