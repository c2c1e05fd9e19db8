// The plain number form and the pictures, to the character.
#include "devices/number_form.h"

#include <gtest/gtest.h>

namespace {

struct PlainCase {
  double value;
  const char* text;
};

TEST(PlainNumber, ShortestFormWithSignBlankAndTrailingBlank) {
  const PlainCase cases[] = {
      {0, " 0 "},
      {7257, " 7257 "},
      {-7257, "-7257 "},
      {0.5, " .5 "},
      {-0.25, "-.25 "},
      {11.2, " 11.2 "},  // a single 11.2 has no stray digits
      {834.93, " 834.93 "},
      {1.0 / 3.0, " .3333333 "},  // 7 significant digits
      {2.0 / 3.0, " .6666667 "},  // the 7th digit rounded
      {1234567.4, " 1234567 "},
      {9999999.0, " 9999999 "},
      {12345678.0, " 1.234568E+07 "},  // from 1E+07 up
      {1e7, " 1E+07 "},
      {-2.5e9, "-2.5E+09 "},
      {0.0000001, " .0000001 "},
      {0.00000001234, " 1.234E-08 "},  // below 1E-07
      {7224.9999, " 7225 "},           // the single of 7224.9999 is 7225
      {100000, " 100000 "},
  };
  for (const auto& c : cases) EXPECT_EQ(devices::PlainNumber(c.value), c.text) << c.value;
}

struct PictureCase {
  const char* picture;
  double value;
  const char* text;
};

TEST(Picture, RightAlignedRoundedWithOverflowMark) {
  const PictureCase cases[] = {
      {"##.##", 0.5, " 0.50"},  // a digit place before the point prints the leading zero
      {".###", 0.55, ".550"},   // no digit place before the point: no zero
      {"##.##", 11.112, "11.11"},
      {"##.##", 11.115, "11.12"},  // halves round up
      {"##.#", 123.46, "%123.5"},  // too wide: "%" and the number at the picture's decimals
      {"#", 4, "4"},
      {"#", 12, "%12"},
      {"##", 12, "12"},
      {"##", -5, "-5"},  // the minus sign takes a digit place
      {"##", -15, "%-15"},
      {"#.##", -0.5, "-.50"},  // the sign takes the zero's place
      {"#.##", -1.5, "%-1.50"},
      {"###.#", 0, "  0.0"},
      {"####", 7257.4, "7257"},
      {"####", 7257.5, "7258"},
      {"  #.#", 5.25, "  5.3"},  // literal blanks kept
      {" ##.#", 9.94, "  9.9"},
      {"#####", 0, "    0"},
      {"###.##", -12.345, "-12.35"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(devices::Picture(c.picture, c.value), c.text) << c.picture << " " << c.value;
}

TEST(ParseNumber, ReadsAsFarAsTheTextFormsANumber) {
  EXPECT_DOUBLE_EQ(devices::ParseNumber("150"), 150);
  EXPECT_DOUBLE_EQ(devices::ParseNumber("  10.5:1"), 10.5);
  EXPECT_DOUBLE_EQ(devices::ParseNumber("-3.25abc"), -3.25);
  EXPECT_DOUBLE_EQ(devices::ParseNumber(".5"), 0.5);
  EXPECT_DOUBLE_EQ(devices::ParseNumber("1.5E+03"), 1500);
  EXPECT_DOUBLE_EQ(devices::ParseNumber(""), 0);
  EXPECT_DOUBLE_EQ(devices::ParseNumber("abc"), 0);
  EXPECT_DOUBLE_EQ(devices::ParseNumber("10..5"), 10);
  EXPECT_DOUBLE_EQ(devices::ParseNumber(" 2 4 0 "), 240);
}

}  // namespace
