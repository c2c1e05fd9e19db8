// The system's key strings: one character, or NUL followed by the scan code.
#pragma once

#include <string>

namespace devices::keys {

// The NUL is made by count because a string built from the literal "\0" would be empty.
inline std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kBlank = " ";
inline const std::string kUp = Extended(72);
inline const std::string kDown = Extended(80);
inline const std::string kPgUp = Extended(73);
inline const std::string kPgDn = Extended(81);
// Holds for n from 1 to 10 only, where the scan codes run without a gap.
inline std::string F(int n) { return Extended(58 + n); }  // F1 = 59 ... F10 = 68
inline const std::string kF1 = F(1);
inline const std::string kF2 = F(2);
inline const std::string kF3 = F(3);
inline const std::string kF4 = F(4);
inline const std::string kF5 = F(5);
inline const std::string kF6 = F(6);
inline const std::string kF7 = F(7);
inline const std::string kF8 = F(8);
inline const std::string kF9 = F(9);
inline const std::string kF10 = F(10);
// Shifted function keys count up from 84 in the same way: Shift-F8 is 84 + 7 = 91.
inline const std::string kShiftF1 = Extended(84);
inline const std::string kShiftF8 = Extended(91);
inline const std::string kShiftF9 = Extended(92);
// A control key is one character, the letter's place in the alphabet: D is 4, and R is 18, or
// 0x12.
inline const std::string kCtrlA = "\x01";
inline const std::string kCtrlD = "\x04";
inline const std::string kCtrlE = "\x05";
inline const std::string kCtrlR = "\x12";
inline const std::string kCtrlS = "\x13";
inline const std::string kCtrlV = "\x16";
// Not a key but 80 blanks, the width of one screen row.
inline const std::string kBlankLine(80, ' ');

// The name of a key in the key-script notation ("{F1}", "A").
std::string ScriptName(const std::string& key);

}  // namespace devices::keys
