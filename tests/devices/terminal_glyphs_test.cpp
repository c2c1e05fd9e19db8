// The characters a terminal without a UTF-8 locale is given for code page 437.
#include "devices/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "devices/cp437.h"

namespace {

// The line-drawing letter of a code page 437 byte.
char Acs(int byte) {
  return devices::AcsKey(
      devices::FirstCodePoint(devices::Cp437ToUtf8(static_cast<std::uint8_t>(byte))));
}

// Single and double frames alike: 201 ╔, 205 ═, 187 ╗, 186 ║, 204 ╠, 185 ╣, 200 ╚, 188 ╝, and
// the single 218 ┌, 196 ─, 191 ┐, 179 │, 192 └, 217 ┘, 197 ┼; 219 █ a block.
TEST(TerminalGlyphs, FramesUseTheTerminalsLineDrawingCharacters) {
  const struct {
    int byte;
    char letter;
  } cases[] = {{201, 'l'}, {205, 'q'}, {187, 'k'}, {186, 'x'}, {204, 't'}, {185, 'u'},
               {200, 'm'}, {188, 'j'}, {218, 'l'}, {196, 'q'}, {191, 'k'}, {179, 'x'},
               {192, 'm'}, {217, 'j'}, {197, 'n'}, {203, 'w'}, {202, 'v'}, {219, '0'}};
  for (const auto& c : cases) EXPECT_EQ(Acs(c.byte), c.letter) << c.byte;
}

// Every frame character of the code page (179-218) has one; letters and digits have none.
TEST(TerminalGlyphs, EveryFrameCharacterHasALineDrawingLetter) {
  for (int byte = 179; byte <= 218; ++byte) EXPECT_NE(Acs(byte), 0) << byte;
  for (int byte : {'A', 'z', '0', ' ', '.'}) EXPECT_EQ(Acs(byte), 0) << byte;
}

}  // namespace
