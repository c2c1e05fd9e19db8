/*
 * Fills vehicle parameters with likely starting values, looked up from choices already stored in
 * the same row. The four functions are independent of one another and write straight into the row,
 * so the input parameters must be set before the call and an earlier entry in the target is
 * overwritten. Where a choice has no match, the target keeps its old value.
 */
#include "engine/defaults.h"

#include <algorithm>
#include <initializer_list>

namespace engine {

namespace {

// Writes the ratios into parameters 35, 36, ...
void WriteRatios(Row& p, std::initializer_list<float> ratios) {
  // Ratios are stored times 100 with first gear first, so 252 means 2.52 and 67 is a 0.67
  // overdrive. Parameters past the end of the list are left alone.
  int k = 35;
  for (float r : ratios) p[k++] = r;
}

// The engine sizes each manufacturer built, in the order they are searched.
struct MakerSizes {
  int maker;
  std::initializer_list<int> sizes;
};

const MakerSizes kMakerSizes[] = {
    {2, {232, 258, 290, 304, 343, 390}},
    {3, {181, 215, 231, 300, 430, 252}},
    {4, {153, 173, 177, 194, 200, 229, 230, 235, 250, 261, 262, 265, 267, 283, 287, 305, 327, 331,
         332, 310, 350, 355, 360, 373, 378, 383, 388, 396, 400, 402, 406, 427, 432, 454, 459, 464}},
    {5, {198, 225, 273, 318, 322, 323, 340, 344, 345, 361, 365, 392, 413, 417, 426, 440, 445, 446}},
    {6,
     {144, 170, 221, 260, 272, 289, 292, 293, 294, 302, 312, 351, 352, 356, 370, 428, 429, 434,
      460}},
    {7, {324, 347, 389, 421, 455}},
    {8, {330, 403, 425}},
};

}  // namespace

void DefaultGearRatios(Row& p, int gearCount) {
  const double type = Get(p, 34);
  switch (gearCount) {
    case 1:
      WriteRatios(p, {176});
      break;
    case 2:
      WriteRatios(p, {176, 100});
      break;
    case 3:
      if (type == 1) {
        WriteRatios(p, {233, 174, 100});
      } else if (type == 2) {
        WriteRatios(p, {248, 148, 100});
      } else if (type == 3) {
        WriteRatios(p, {252, 152, 100});
      } else if (type == 4 || type == 5) {
        WriteRatios(p, {246, 176, 100});
      }
      break;
    case 4:
      if (type == 1) {
        WriteRatios(p, {252, 188, 146, 100});
      } else {
        // Every type except 1 lands here, unlike the three-gear case, where a type outside 1 to 5
        // writes nothing.
        WriteRatios(p, {274, 157, 100, 67});
      }
      break;
    case 5:
      WriteRatios(p, {275, 194, 134, 100, 74});
      break;
    default:
      break;
  }
}

void GuessManufacturer(Row& p) {
  const double size = Get(p, 29);
  for (const MakerSizes& m : kMakerSizes) {
    // The whole-number sizes are compared with a double, so an entry such as 350.5 matches none of
    // them.
    if (std::find(m.sizes.begin(), m.sizes.end(), size) != m.sizes.end()) {
      p[26] = static_cast<float>(m.maker);
      return;
    }
  }
  // The largest size in the table is 464, so 465 to 468 leave parameter 26 unchanged.
  if (size >= 469) p[26] = 1;
}

void DefaultValveSizes(Row& p) {
  const double block = Get(p, 27);
  const double head = Get(p, 61);
  if (block != 1 && block != 2) return;
  const bool small = block == 1;
  int intake = 0, exhaust = 0;
  if (head == 1 || head == 2) {
    intake = small ? 205 : 230;
    exhaust = small ? 160 : 194;
  } else if (head == 3 || head == 4) {
    if (!small) {
      intake = 219;
      exhaust = 188;
    } else if (p[62] >= 4) {
      // The port job matters only for block 1 with head 3 or 4; jobs 4 and up get the smaller
      // pair.
      intake = 194;
      exhaust = 150;
    } else {
      intake = 202;
      exhaust = 160;
    }
  } else if (head == 5) {
    intake = small ? 194 : 205;
    exhaust = small ? 150 : 172;
  } else if (head == 6) {
    intake = small ? 176 : 202;
    exhaust = small ? 146 : 160;
  } else {
    return;
  }
  p[53] = static_cast<float>(intake);
  p[54] = static_cast<float>(exhaust);
}

void DefaultFrontalArea(Row& p) {
  constexpr float kArea[9] = {0, 20, 13, 23, 20, 23, 26, 26, 8};
  const double style = Get(p, 75);
  for (int s = 1; s <= 8; ++s) {
    // The match is exact: a style of 0, 9 or 2.5 writes nothing. Entry 0 of the table is padding
    // that lets the style number serve as the index.
    if (style == s) {
      p[77] = kArea[s];
      return;
    }
  }
}

}  // namespace engine
