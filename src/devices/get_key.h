// Waiting for one key, and the ordinal numbers that messages print.
#pragma once

#include <string>

#include "devices/console.h"

namespace devices {

// Waits until a key is available and returns it upper-cased.
std::string GetKey(Console& c);
// Prints "1st", "2nd", "3rd", or n with the picture "#" ("##" beyond -9 to 9) and "th".
void PrintOrdinal(Console& c, int n);

}  // namespace devices
