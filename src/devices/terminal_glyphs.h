// How the terminal shows the code page 437 characters: Unicode in a UTF-8 locale, otherwise
// the terminal's own line-drawing characters for frames and blocks and ASCII for the rest.
#pragma once

#include <string>

namespace devices {

// The Unicode code point of a UTF-8 text's first character.
wchar_t FirstCodePoint(const std::string& s);
// A plain ASCII stand-in for a character a terminal without Unicode cannot show.
wchar_t AsciiStandIn(wchar_t cp);
// The letter of the curses alternate character set (line drawing) that stands for a character
// outside a UTF-8 locale ('q' for a horizontal line); 0 for a character that has none.
char AcsKey(wchar_t cp);

}  // namespace devices
