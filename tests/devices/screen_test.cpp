// The screen grid: print zones, line ends and scrolling, clearing, read-back, CP437.
#include "devices/screen.h"

#include <gtest/gtest.h>

#include "devices/cp437.h"

namespace {

// Rows are read back padded with blanks, so a blank row becomes "". The empty test must come
// first, since back() on an empty string is undefined.
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Zones start at columns 1, 15, 29, 43, 57 and 71.
TEST(Screen, CommaMovesToTheNext14ColumnZone) {
  devices::Screen s;
  s.Locate(3, 1);
  s.Print("A");
  s.NextZone();
  EXPECT_EQ(s.Col(), 15);
  // The 14 letters fill columns 15 to 28 and leave the cursor on 29. Standing on a zone start does
  // not count as having moved, so the next zone is 43.
  s.Print(std::string(14, 'B'));  // ends exactly on a zone start
  s.NextZone();
  EXPECT_EQ(s.Col(), 43);
  s.NextZone();
  s.NextZone();
  EXPECT_EQ(s.Col(), 71);
  s.NextZone();  // past the last zone: the next line
  EXPECT_EQ(s.Row(), 4);
  EXPECT_EQ(s.Col(), 1);
}

TEST(Screen, LineEndOnRow24ScrollsRowsOneTo24AndLeavesRow25) {
  devices::Screen s;
  s.Locate(1, 1);
  s.Print("top");
  s.Locate(2, 1);
  s.Print("second");
  s.Locate(25, 1);
  s.Print("row25");
  // The colour is set before the line end because the scroll fills the new row 24 with it.
  s.Color(7, 1);
  s.Locate(24, 1);
  s.Print("bottom");
  s.NewLine();
  EXPECT_EQ(Trim(s.RowText(1)), "second");
  EXPECT_EQ(Trim(s.RowText(23)), "bottom");
  EXPECT_EQ(Trim(s.RowText(24)), "");
  EXPECT_EQ(s.At(24, 1).bg, 1);  // the new row takes the current background
  EXPECT_EQ(Trim(s.RowText(25)), "row25");
  EXPECT_EQ(s.Row(), 24);
}

// After column 80 the wrap stays pending. If it happened at once, filling row 24 would scroll the
// screen and push the key bar up to row 23.
TEST(Screen, TextWrapsAtColumn80OnlyWhenTheNextCharacterComes) {
  devices::Screen s;
  s.Locate(24, 1);
  s.Print(std::string(80, 'x'));  // a full key bar does not scroll
  EXPECT_EQ(s.RowText(24), std::string(80, 'x'));
  EXPECT_EQ(s.Row(), 24);
  s.Locate(5, 79);
  s.Print("abc");
  EXPECT_EQ(s.CharAt(5, 80), 'b');
  EXPECT_EQ(s.CharAt(6, 1), 'c');
}

TEST(Screen, ClearUsesTheBackgroundAndReadBackGivesCharAndColours) {
  devices::Screen s;
  s.Color(14, 1);
  s.Clear();
  EXPECT_EQ(s.At(25, 80), (devices::Cell{' ', 14, 1}));
  EXPECT_EQ(s.Row(), 1);
  // Adding 16 to the foreground makes it blink, and the cell keeps the sum, 26. In the dump it
  // becomes the top bit: 80 + 40 + 0a = ca in hex.
  s.Color(10 + 16, 4);
  s.Locate(12, 40);
  s.Print("Q");
  EXPECT_EQ(s.CharAt(12, 40), 'Q');
  EXPECT_EQ(s.At(12, 40).fg, 26);
  // blink, background red, light green
  EXPECT_EQ(s.RowAttrs(12).substr(39 * 2, 2), "ca");
  // Each cell takes two hex digits, background first: 1 and e are the colours 1 and 14 left by the
  // clear.
  EXPECT_EQ(s.RowAttrs(12).substr(0, 2), "1e");
}

// The number form brings its own blank on both sides, and the picture pads 0.50 to five places,
// hence two blanks between them.
TEST(Screen, NumbersUseThePlainFormAndPictures) {
  devices::Screen s;
  s.Print("Hp =");
  s.PrintNumber(834.93);
  s.PrintUsing("##.##", 0.5);
  EXPECT_EQ(Trim(s.RowText(1)), "Hp = 834.93  0.50");
}

// Code 0 has to show as a blank, so that a row keeps its width.
TEST(Cp437, FrameCharactersShowAsTheirUnicodeForms) {
  EXPECT_EQ(devices::Cp437ToUtf8(static_cast<std::uint8_t>(201)), "╔");
  EXPECT_EQ(devices::Cp437ToUtf8(static_cast<std::uint8_t>(205)), "═");
  EXPECT_EQ(devices::Cp437ToUtf8(static_cast<std::uint8_t>(187)), "╗");
  EXPECT_EQ(devices::Cp437ToUtf8(static_cast<std::uint8_t>(186)), "║");
  EXPECT_EQ(devices::Cp437ToUtf8(static_cast<std::uint8_t>(188)), "╝");
  EXPECT_EQ(devices::Cp437ToUtf8(static_cast<std::uint8_t>(200)), "╚");
  EXPECT_EQ(devices::Cp437ToUtf8(static_cast<std::uint8_t>(204)), "╠");
  EXPECT_EQ(devices::Cp437ToUtf8(static_cast<std::uint8_t>(185)), "╣");
  EXPECT_EQ(devices::Cp437ToUtf8(static_cast<std::uint8_t>(0)), " ");
  EXPECT_EQ(devices::Cp437ToUtf8(std::string_view("A\xfa")), "A·");
  EXPECT_EQ(devices::Utf8ToCp437("║"), 186);
}

}  // namespace
