// The plain number form and the pictures used on screen and in text files.
#pragma once

#include <string>
#include <string_view>

namespace devices {

// Blank or "-", the shortest form of the single with at most 7 significant digits, one blank.
std::string PlainNumber(double value);
// The number without the sign blank and the trailing blank (as STR$ without its blank).
std::string NumberText(double value);
// The number right-aligned in the picture ("##.##", "  #.#", ".###"); "%" when too wide.
std::string Picture(std::string_view picture, double value);
// Reads the leading number of a text as far as it forms one (VAL: blanks are passed over).
double ParseNumber(std::string_view text);

}  // namespace devices
