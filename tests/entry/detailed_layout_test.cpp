// The engine entry screens drawn from their table: the rows of every "Current" line and prompt,
// the numbered lists, and the help topic of every screen.
#include <gtest/gtest.h>

#include <string>

#include "detailed_rig.h"

namespace {

using detailed_rig::DetailedEntry;
using detailed_rig::kEngineVehicle;

// Checks, screen by screen, what the engine entry screens draw and which help topic F1 opens. Both
// table-driven tests load the complete vehicle first, so that the screen under test has a current
// value, and then open it directly by its code. Their scripts run out while that screen is still
// waiting, which is why they expect an empty result. Codes 19 and 20, boost and intercooler, are
// in neither table; the shared vehicle sets neither parameter 66 nor 67. The last test looks at
// list numbering and colours, which the tables do not cover.
struct HelpCase {
  int code;
  int topic;
  int parameter;  // the parameter whose range the help shows, 0 for none
};

// The parameter comes in through WithParamInterface because DetailedEntry already derives from
// testing::Test; TestWithParam would add a second Test base.
class ScreenHelp : public DetailedEntry, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(ScreenHelp, F1ShowsTheTopicOfTheScreen) {
  // Loads every current value before the call, so that no screen is opened on an empty parameter.
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  // After the help the screen waits for another key, finds none and the script ends; F1 does not
  // leave the entry screens.
  EXPECT_FALSE(Entry(GetParam().code, "{F1}"));
  // Must be an ASSERT: reading helps[0] of an empty list below would be undefined.
  ASSERT_FALSE(services.helps.empty());
  // A recorded help call is a pair of topic and parameter. For code 3, the engine size, that is
  // topic 110 with parameter 29.
  EXPECT_EQ(services.helps[0].first, GetParam().topic);
  EXPECT_EQ(services.helps[0].second, GetParam().parameter);
  // The topic is also left in the run, not just passed to the help service.
  EXPECT_EQ(run.HelpTopic, GetParam().topic);
}

// Topics do not rise with the codes: code 9 has 140 while code 7 has 145, so a topic cannot be
// worked out from its code and each pair is listed. Code 12 is the one row with parameter 0, a
// help without a range.
INSTANTIATE_TEST_SUITE_P(
    Codes, ScreenHelp,
    ::testing::Values(
        HelpCase{1, 103, 32}, HelpCase{2, 105, 33}, HelpCase{3, 110, 29}, HelpCase{4, 115, 34},
        HelpCase{5, 125, 40}, HelpCase{6, 130, 41}, HelpCase{7, 145, 42}, HelpCase{8, 150, 44},
        HelpCase{9, 140, 49}, HelpCase{10, 155, 46}, HelpCase{11, 160, 47}, HelpCase{12, 165, 0},
        HelpCase{13, 175, 53}, HelpCase{14, 180, 54}, HelpCase{15, 185, 51}, HelpCase{16, 190, 55},
        HelpCase{17, 195, 56}, HelpCase{18, 240, 65}, HelpCase{21, 200, 57}, HelpCase{22, 205, 58},
        HelpCase{23, 210, 59}, HelpCase{24, 215, 60}, HelpCase{25, 220, 61}, HelpCase{26, 225, 62},
        HelpCase{27, 230, 63}, HelpCase{28, 235, 64}, HelpCase{29, 370, 72}, HelpCase{30, 250, 68},
        HelpCase{31, 291, 75}, HelpCase{32, 299, 77}, HelpCase{33, 290, 80}, HelpCase{34, 293, 78},
        HelpCase{35, 294, 71}, HelpCase{36, 296, 79}, HelpCase{37, 295, 81}));

// The two rows are given per screen because long lists start higher up: the construction quality
// has its current line on row 4 and its prompt on row 9, while screens that take a typed number
// mostly use 10 and 16.
struct LayoutCase {
  int code;
  int currentRow;
  const char* current;
  int promptRow;
  const char* prompt;
};

class ScreenLayout : public DetailedEntry, public ::testing::WithParamInterface<LayoutCase> {};

// The "Current" line and the prompt of each screen, at their rows above the current-value row
// (10) and the prompt row (16).
TEST_P(ScreenLayout, CurrentLineAndPromptAtTheirRows) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  const LayoutCase k = GetParam();
  // With no keys at all, the screen stays exactly as it was first drawn.
  EXPECT_FALSE(Entry(k.code, ""));
  // The current line is compared whole, so a wrong unit, a missing decimal or extra text behind
  // the value fails the test.
  EXPECT_EQ(Row(k.currentRow), k.current);
  // Only the start of the prompt row is compared, because the input field follows on the same row.
  // On failure the whole row is printed.
  EXPECT_TRUE(Row(k.promptRow).starts_with(k.prompt)) << Row(k.promptRow);
}

// The texts are the values of kEngineVehicle after formatting, so a change there has to be
// repeated here. Parameter 53 holds 205 and shows as 2.05, 51 holds 150 and shows as 1.5 : 1, 49
// holds 650 and shows as .650", and 71 holds 2992 and shows as 29.92.
INSTANTIATE_TEST_SUITE_P(
    Codes, ScreenLayout,
    ::testing::Values(
        LayoutCase{1, 4, "Current Header tube size:  1 3/4", 7, "Enter Header tube size:"},
        LayoutCase{2, 4, "Current Exhaust Pipe size:  2 1/2", 7, "Enter Exhaust pipe size:"},
        LayoutCase{3, 10, "Current Engine size:  350", 16, "Enter engine size (in CID):"},
        LayoutCase{4, 7, "Current transmission type:  Turbo 400 / C6 / 727", 11,
                   "Select transmission type:"},
        LayoutCase{5, 10, "Current finish line gear:  3rd     (Press ENTER if correct)", 16,
                   "Enter finish line gear:"},
        LayoutCase{6, 8, "Current CAM type is:  Roller", 12, "Select type of Camshaft:"},
        LayoutCase{7, 10, "Current total camshaft duration:  290", 16,
                   "Enter TOTAL (advertised) camshaft duration:"},
        LayoutCase{8, 10, "Current camshaft duration AT .050'':  250", 16,
                   "Enter camshaft duration at .050'':"},
        LayoutCase{9, 10, "Current average Valve lift:  .650\"", 16,
                   "Enter mean intake & exhaust valve lift:"},
        LayoutCase{10, 10, "Current camshaft lobe separation: 108", 16,
                   "Enter camshaft lobe separation:"},
        LayoutCase{11, 10, "Current camshaft overlap:  70", 16, "Enter camshaft overlap:"},
        LayoutCase{12, 8, "Current camshaft installation timing:  Advanced", 14,
                   "Select camshaft installation:"},
        LayoutCase{13, 10, "Current intake valve size: 2.05", 16, "Enter intake valve size:"},
        LayoutCase{14, 10, "Current exhaust valve size: 1.60", 16, "Enter exhaust valve size:"},
        LayoutCase{15, 10, "Current Rocker arm ratio:  1.5 : 1", 16,
                   "Enter rocker arm ratio (Example: '152' = '1.52'):"},
        LayoutCase{16, 7, "Current Carburetor type:  Dominator", 12, "Select type of Carburetor:"},
        LayoutCase{17, 10, "Current Carburetor(s) total size in CFM is:  1050", 16,
                   "Select total size of Carburetor(s) in CFM:"},
        LayoutCase{18, 6, "Current Vehicle Air Induction system:  Hood Scoop", 11,
                   "Select type of Air Induction system:"},
        LayoutCase{21, 6, "Current Manifold type:  Tunnel Ram", 10, "Select type of Manifold:"},
        LayoutCase{22, 8, "Current Ignition type:  Crank-triggered MSD", 12,
                   "Select type of Ignition:"},
        LayoutCase{23, 8, "Current Piston type:  Forged", 12, "Select type of Piston:"},
        LayoutCase{24, 10, "Current compression ratio:  12 : 1", 16,
                   "Enter compression ratio (example: 10 = 10:1): "},
        LayoutCase{25, 6, "Current Head type:  Racing Aluminum", 10, "Select type of Head:"},
        LayoutCase{26, 7, "Current degree of head port job:  Generous", 11,
                   "Select degree of head Port job:"},
        LayoutCase{27, 5, "Current Fuel type is:  110+ octane Racing Fuel", 8, "Select Fuel type:"},
        LayoutCase{28, 8, "Current Fuel pump is:  125+ gph Electric", 12, "Select Fuel pump:"},
        LayoutCase{29, 4, "Current vehicle construction Quality is:  Excellent (Most Cars)", 9,
                   "Select overall engine & chassis construction Quality for this vehicle:"},
        LayoutCase{30, 7, "Current level of Driver experience is:  Experienced", 12,
                   "Select Driver experience for this class of vehicle:"},
        LayoutCase{31, 5, "Current Body Style is:  Sedan", 9, "Select Body Style:"},
        LayoutCase{32, 10, "Current vehicle Frontal Area is:  26", 16,
                   "Enter body style Frontal Area in square feet:"},
        LayoutCase{33, 10, "Current Elevation:   50", 16, "Enter track Elevation above sea level:"},
        LayoutCase{34, 10, "Current Air Temperature is:  75", 16,
                   "Enter Air Temperature AT TIME OF RUN:"},
        LayoutCase{35, 10, "Current Adjusted Barometric Air Pressure is:  29.92", 16,
                   "Enter Adjusted Barometric Air Pressure at time of run:"},
        LayoutCase{36, 10, "Current relative Humidity:  40", 16,
                   "Enter relative Humidity at time of run:"},
        LayoutCase{37, 7, "Current Engine Operating Temperature is:  Warm", 12,
                   "Select Engine Operating Temperature at time of run:"}));

TEST_F(DetailedEntry, ChoiceListsNumberTheirTextsAndThreeUseTwoBlanks) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  // The head list stands for the usual form, with one blank behind the parenthesis.
  EXPECT_FALSE(Entry(25, ""));
  EXPECT_EQ(Row(12), " 1) Racing Aluminum");
  EXPECT_EQ(Row(17), " 6) Stock `Smog' head");
  // Six choices fill rows 12 to 17; an empty row 18 shows that the list ends there.
  EXPECT_EQ(Row(18), "");
  waited.clear();
  // The manufacturer has no code of its own here: the two Enters keep the engine size and the
  // cylinders, and its list comes next.
  EXPECT_FALSE(Entry(3, "{Enter}{Enter}"));
  EXPECT_EQ(Row(9), " 1)  Aftermarket");
  EXPECT_EQ(Row(12), " 4)  Chevy");
  // Parameter 26 holds 4, the same number that Chevy has in the list on row 12.
  EXPECT_EQ(Row(4), "Current Manufacturer:  Chevy");
  // The compression's example in colour 3 behind the prompt.
  waited.clear();
  EXPECT_FALSE(Entry(24, ""));
  // Column 25 is the opening parenthesis of the example: "Enter compression ratio " takes up the
  // 24 columns before it. Column 1 checks that the prompt itself keeps its own colour.
  EXPECT_EQ(h.screen.At(16, 25).fg, 3);
  EXPECT_EQ(h.screen.At(16, 1).fg, 7);
}

}  // namespace
