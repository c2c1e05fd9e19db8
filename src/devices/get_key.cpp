/*
 * Reads a key in the form that menus can compare, and prints ordinals for messages.
 */
#include "devices/get_key.h"

#include <cctype>

namespace devices {

std::string GetKey(Console& c) {
  std::string k = c.keyboard.WaitKey();
  // Two-character keys, NUL and scan code, pass through unchanged.
  if (k.size() == 1) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
  return k;
}

void PrintOrdinal(Console& c, int n) {
  if (n == 1) {
    c.screen.Print("1st");
  } else if (n == 2) {
    c.screen.Print("2nd");
  } else if (n == 3) {
    c.screen.Print("3rd");
  } else {
    c.screen.PrintUsing((n < -9 || n > 9) ? "##" : "#", n);
    c.screen.Print("th");
  }
}

}  // namespace devices
