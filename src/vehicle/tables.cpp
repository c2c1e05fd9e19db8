/*
 * Copies constant lists into the tables of a run and turns a stored choice value into its text.
 * Filling shifts the 0-based constants to the tables' own numbering and closes each table with -99
 * just past its last real entry. The option lists are laid end to end in one shared table, where
 * the lookup finds a text by adding the value to the list's base. Filling therefore has to come
 * before a lookup, and the order of the lists has to agree with their bases.
 */
#include "vehicle/tables.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "devices/arithmetic.h"

namespace vehicle {

namespace {

// Field widths of parameters 1-83: digits the whole-number editor accepts,
// 0 = chosen from a numbered list, -1 = never typed in.
constexpr int kWidths[83] = {
    3, 3,  2,  4,  2,  -1, -1, 3, 4,  0,   // 1-10
    0, 0,  4,  4,  0,  0,  -1, 4, 4,  4,   // 11-20
    4, -1, -1, -1, -1, 0,  0,  0, 3,  3,   // 21-30
    3, 0,  0,  0,  3,  3,  3,  3, 3,  1,   // 31-40
    0, 3,  3,  3,  3,  3,  3,  1, 3,  3,   // 41-50
    3, 0,  3,  3,  0,  4,  0,  0, 0,  4,   // 51-60
    0, 0,  0,  0,  0,  4,  0,  0, -1, -1,  // 61-70
    4, 0,  -1, -1, 0,  3,  2,  3, 3,  4,   // 71-80
    0, -1, -1,                             // 81-83
};

// Quarter-mile E.T. for 1 to 27 pounds per horsepower.
constexpr float kEtReference[27] = {
    6.05f,  7.4f,   8.35f,  9.1f,   9.7f,   10.25f, 10.75f, 11.20f, 11.60f,
    11.95f, 12.30f, 12.65f, 12.90f, 13.25f, 13.55f, 13.85f, 14.15f, 14.40f,
    14.65f, 14.90f, 15.10f, 15.30f, 15.50f, 15.65f, 15.80f, 16.00f, 16.10f,
};

// Nitrous horsepower for the menu choices 0-10.
constexpr int kNitrous[11] = {0, 100, 125, 150, 200, 225, 250, 300, 350, 400, 450};

// One option list: the parameter it belongs to, its base in the option table and its texts
// in value order (from value 0 for the header and exhaust pipe sizes, from 1 otherwise).
struct OptionList {
  // The lookup takes the first list whose number matches, so a parameter belongs in one list.
  int parameter;
  // Table entry that value 0 would have. A list counted from 1 stores its first entry less one, a
  // list counted from 0 its first entry itself: exhaust pipe sizes fill entries 40 to 49 with base
  // 40, the next list starts at entry 50 with base 49.
  int base;
  // The array behind this list lives as long as the constant table, and the views point at string
  // literals, so nothing here needs an owner.
  std::initializer_list<std::string_view> texts;
};

// The option lists in the order they fill the option table. The exhaust system list takes
// 9 entries, every other list 10.
const OptionList kOptionLists[] = {
    {12, 0, {"Open", "Free Flowing", "Average", "Dual", "Single"}},
    {15, 9, {"Slicks", "McCrearys", "Pro-Tracs", "Radials"}},
    {16, 19, {"Excellent", "Good", "Satisfactory", "Marginal", "Poor"}},
    {32,
     30,
     {"N/A", "1 1/2", "1 5/8", "1 3/4", "1 7/8", "2 0/0", "2 1/8", "2 1/4", "2 3/8", "2 1/2"}},
    {33,
     40,
     {"1 1/4", "1 1/2", "1 3/4", "2 0/0", "2 1/4", "2 1/2", "2 3/4", "3 0/0", "3 1/2", "4 0/0"}},
    {34,
     49,
     {"MANUAL", "Turbo 400 / C6 / 727", "Turbo 350 / C4 / 903", "PowerGlide", "4-speed auto"}},
    {41, 59, {"Roller", "Solid", "Hydraulic", "Stock"}},
    {55, 69, {"Dominator", "Holley", "Stock", "Injected"}},
    {57,
     79,
     {"Tunnel Ram", "Hi-rise single plane", "Med.-rise single plane", "Lo-rise single plane",
      "Dual Plane/Sports Car", "Stock cast iron smog"}},
    {58, 89, {"Crank-triggered MSD", "Hi-performance", "Stock Electronic", "Stock Mechanical"}},
    {59, 99, {"Forged", "Hyperutectic", "Cast", "Stock"}},
    {61,
     109,
     {"Racing Aluminum", "Racing Steel", "Closed-Chamber iron", "Open-chamber iron",
      "Stock Alum. Hi-Per", "Stock `Smog' head"}},
    {62, 119, {"Massive", "Generous", "Thorough", "Basic/Port Matched", "None"}},
    {63,
     129,
     {"Nitromethane", "Alcohol", "110+ octane Racing Fuel", "100-105 octane Racing Fuel",
      "Super Unleaded w/Booster", "93 octane Super Unleaded", "89 octane Unleaded",
      "87 octane Unleaded"}},
    {64, 139, {"225+ gph Electric", "125+ gph Electric", "40+ gph Electric", "Stock"}},
    {65, 149, {"Supercharger", "Turbocharger", "Hood Scoop", "Ram/Cowl Air", "No Hood Scoop"}},
    {67, 159, {"All-out dode", "Hi-performance", "Stock", "None"}},
    {81, 169, {"Cold", "Warm", "Hot", "Burning"}},
    {68, 179, {"Very Experienced", "Experienced", "Good", "Beginner"}},
    {26,
     189,
     {"Aftermarket", "AMC", "Buick", "Chevy", "Chrysler", "Ford", "Pontiac", "Oldsmobile",
      "Other"}},
    {75,
     199,
     {"Dragster/w wing", "Dragster", "Funny Car", "Altered/Roadster", "Fastback", "Sedan",
      "Station wagon"}},
    {72,
     209,
     {"Superb", "Outstanding", "Excellent (Most Cars)", "Good", "Satisfactory", "Marginal",
      "Poor"}},
};

// Names of parameters 1-83 as the system stores them (before padding to 23).
constexpr std::string_view kParamNames[83] = {
    "MPH",                      // 1
    "Gear",                     // 2
    "Tire height",              // 3
    "RPM",                      // 4
    "Trans. Slippage",          // 5
    "[Not used]",               // 6
    "[Not used]",               // 7
    "Driver Weight",            // 8
    "Vehicle Weight",           // 9
    "NOS",                      // 10
    "Nitrous HP",               // 11
    "Exhaust system",           // 12
    "Shift point",              // 13
    "Stall",                    // 14
    "Tire type",                // 15
    "Traction",                 // 16
    "[Not used]",               // 17
    "[Not Used]",               // 18
    "Actual track E.T.",        // 19
    "[Not Used]",               // 20
    "[Not Used]",               // 21
    "Misc2 [#22]",              // 22
    "Misc3 [#23]",              // 23
    "Misc4 [#24]",              // 24
    "Misc5 [#25]",              // 25
    "Manufacturer",             // 26
    "Engine Type",              // 27
    "[Not Used]",               // 28
    "[Not Used]",               // 29
    "Piston Bore",              // 30
    "Piston Stroke",            // 31
    "Header size",              // 32
    "Exhaust pipe size",        // 33
    "Trans type",               // 34
    "1st gear ratio",           // 35
    "2nd gear ratio",           // 36
    "Third gear ratio",         // 37
    "Fourth gear ratio",        // 38
    "Fifth gear ratio",         // 39
    "[Not used]",               // 40
    "Cam type",                 // 41
    "Total Duration",           // 42
    "Exh. Total Duration",      // 43
    "Duration @.050''",         // 44
    "Ex. duration @.050''",     // 45
    "CAM lobe centers",         // 46
    "Cam Overlap",              // 47
    "Cam installation timing",  // 48
    "Valve lift",               // 49
    "Exhaust Valve lift",       // 50
    "Rocker arm ratio",         // 51
    "Valves per Cylinder",      // 52
    "Intake valve size",        // 53
    "Exhaust valve size",       // 54
    "Carb type",                // 55
    "Carburetor CFM",           // 56
    "Intake Manifold",          // 57
    "Ignition",                 // 58
    "Piston type",              // 59
    "Compression",              // 60
    "Head type",                // 61
    "Port job",                 // 62
    "Fuel octane",              // 63
    "Fuel pump",                // 64
    "Hood scoop",               // 65
    "Boost",                    // 66
    "InterCooler",              // 67
    "Driver experience",        // 68
    "Misc6 [#69]",              // 69
    "Misc7 [#70]",              // 70
    "Misc8 [#71]",              // 71
    "Build Quality",            // 72
    "Misc10 [#73]",             // 73
    "Misc11 [#74]",             // 74
    "Body Style",               // 75
    "WheelBase length",         // 76
    "Body Frontal Area",        // 77
    "Air Temperature",          // 78
    "Humidity",                 // 79
    "Elevation",                // 80
    "Engine Temperature",       // 81
    "[Not Used]",               // 82
    "[Not Used]",               // 83
};

// The longest name, "Cam installation timing", has exactly 23 characters, so none of the present
// names is cut.
constexpr int kNameLength = 23;
// Last entry that belongs to a list: one block of 9 and 21 blocks of 10 make 219. Adding or
// removing a list changes this number and the size of the option table.
constexpr int kOptionTexts = 219;

// Pads with blanks, or cuts, to exactly 23 characters.
std::string PadName(std::string_view name) {
  // Cutting comes first, so the resize below can only lengthen: "MPH" gains 20 blanks, a
  // 30-character name would keep its first 23 characters.
  std::string s(name.substr(0, kNameLength));
  s.resize(kNameLength, ' ');
  return s;
}

}  // namespace

// Overwrites the tables in place, so a second call gives the same contents. Entry 0 of the widths,
// E.T. values and names is left alone because those count from 1; the limits and ratings are not
// touched.
void FillTables(Run& run) {
  // The constants start at index 0 and parameters at 1, hence k - 1: parameter 4 takes kWidths[3],
  // which is 4 digits.
  for (int k = 1; k <= 83; ++k) run.Width[k] = static_cast<float>(kWidths[k - 1]);
  run.Width[84] = -99;

  // The index is the pounds per horsepower itself, so 10 pounds reads entry 10, 11.95.
  for (int i = 1; i <= 27; ++i) run.EtTable[i] = kEtReference[i - 1];
  // The end mark lies outside the count set below, so a loop up to EtCount does not meet it.
  run.EtTable[28] = -99;
  run.EtCount = 27;

  // Menu choices already start at 0, so no shift is needed here: choice 4 gives 200 horsepower.
  for (int i = 0; i <= 10; ++i) run.NitrousTable[i] = kNitrous[i];
  run.NitrousTable[11] = -99;

  // The option texts: each list padded with empty texts to its block of 9 or 10 entries.
  int entry = 1;
  // The position in the table comes from the running entry, not from the list's base. Reordering
  // the lists without recomputing their bases would make the lookup return texts of another list.
  for (std::size_t l = 0; l < std::size(kOptionLists); ++l) {
    const OptionList& list = kOptionLists[l];
    // The first list starts at entry 1 and takes 9 entries, which puts the second at entry 10 and
    // list l at entry 10 * l from then on.
    const int block = l == 0 ? 9 : 10;
    int i = 0;
    // The counter i carries on into the next loop, which starts at the first entry without a text.
    // A list may hold no more texts than its block, or the next list would overwrite the surplus.
    for (std::string_view text : list.texts) run.OptionText[entry + i++] = std::string(text);
    // Clearing the rest keeps old texts out when the tables are filled again.
    for (; i < block; ++i) run.OptionText[entry + i].clear();
    // Advances by the whole block, however few texts the list has; after the last list entry is
    // 220.
    entry += block;
  }
  // The loop starts at entry 1, so entry 0 is emptied separately.
  run.OptionText[0].clear();
  run.OptionText[kOptionTexts + 1] = "-99";

  // Padding to one length lets the names line up in columns without further formatting.
  for (int k = 1; k <= 83; ++k) run.ParamName[k] = PadName(kParamNames[k - 1]);
  // The end mark is padded too, so a comparison has to allow for the 20 blanks after "-99".
  run.ParamName[84] = PadName("-99");
}

// Returns an empty text for a parameter without a list and for an index outside the table.
// Parameter 15 with value 2 gives 9 + 2 = 11, "McCrearys".
std::string ChoiceText(const Run& run, int parameter, float value) {
  for (const OptionList& list : kOptionLists) {
    if (list.parameter != parameter) continue;
    // Values are kept as floats in the parameter table, so they are rounded to a whole number
    // before they can serve as an index.
    const int index = list.base + devices::CInt(value);
    // Only the entries of the option table proper (1-219) hold texts.
    if (index < 1 || index > kOptionTexts) return {};
    return run.OptionText[index];
  }
  // Reached when no list belongs to the parameter, as with a typed-in number such as MPH.
  return {};
}

}  // namespace vehicle
