// The engine and vehicle entry screens called directly: their rules as short key scripts.
#include "entry/engine/detailed_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/headless.h"
#include "support/fakes.h"
#include "support/test_support.h"

namespace {

using entry::DetailedEnd;
using testing_support::Trimmed;

constexpr int kSlot = 3;

// A vehicle in slot 3 with the built-in limits; every screen the entry screens wait on is kept.
class DetailedEntry : public ::testing::Test, protected testing_support::ScreenRig {
 protected:
  DetailedEntry() {
    run.AC = kSlot;
    h.keyboard.onWait = [this] { waited.push_back(h.screen); };
  }
  float& P(int k) { return run.A[kSlot][k]; }
  // Runs the entry screens with the entry code until they return (nullopt when the keys ran
  // out first).
  std::optional<DetailedEnd> Entry(int code, const std::string& keys) {
    Keys(keys);
    try {
      return entry::DetailedEntry(c, run, services, kSlot, code);
    } catch (const devices::ScriptEnded&) {
      return std::nullopt;
    }
  }
  // True when some screen that waited for a key showed the text at the start of the row.
  bool Showed(int row, const std::string& text) const {
    for (const devices::Screen& s : waited) {
      if (Trimmed(s, row).starts_with(text)) return true;
    }
    for (const devices::Screen& s : h.clock.atPause) {
      if (Trimmed(s, row).starts_with(text)) return true;
    }
    return false;
  }
  std::string Row(int row) const { return Trimmed(h, row); }
  std::vector<devices::Screen> waited;
};

TEST_F(DetailedEntry, SingleExhaustSkipsTheHeadersAndF8PassesBackOverThem) {
  P(7) = 20;
  P(12) = 5;
  EXPECT_FALSE(Entry(0, ""));
  EXPECT_EQ(Row(7), "Enter Exhaust pipe size:");
  EXPECT_EQ(Row(9), " 1)  1 1/2");
  EXPECT_EQ(Row(17), " 9)  4 0/0");
  EXPECT_EQ(Entry(0, "{F8}"), DetailedEnd::kBack);
  EXPECT_EQ(run.VehicleName[kSlot], "INCOMPLETE");
}

TEST_F(DetailedEntry, HeaderQuestionComesFirstAndAYesAsksTheSize) {
  P(7) = 20;
  P(12) = 2;
  EXPECT_FALSE(Entry(0, ""));
  EXPECT_EQ(Row(10), "Current status: Yes");
  EXPECT_EQ(Row(14), "Does this vehicle have headers?");
  EXPECT_EQ(P(32), 2);
  EXPECT_FALSE(Entry(0, "1"));
  EXPECT_EQ(Row(7), "Enter Header tube size:");
  EXPECT_EQ(Row(4), "");  // no current size in the full sequence
  EXPECT_EQ(P(32), 0);
  // F8 on the size list asks the question again; F8 there leaves the entry screens.
  EXPECT_EQ(Entry(0, "{F8}{F8}"), DetailedEnd::kBack);
  EXPECT_EQ(P(32), 0);
}

struct CategoryCase {
  float size;
  float category;  // 0: the category screen is shown
};

class EngineCategory : public DetailedEntry, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(EngineCategory, FollowsTheSizeOfAChevy) {
  const CategoryCase k = GetParam();
  const auto end = Entry(3, std::to_string(static_cast<int>(k.size)) + "{Enter}{Enter}");
  EXPECT_EQ(P(26), 4);  // Chevy, guessed from the size
  if (k.category == 0) {
    EXPECT_FALSE(end);
    EXPECT_EQ(Row(14), "Select engine block category:");
    EXPECT_EQ(Row(16), " 1)  Small Block");
    EXPECT_EQ(Row(17), " 2)  Big Block");
    EXPECT_EQ(P(27), 0);
  } else {
    EXPECT_EQ(end, DetailedEnd::kDone);
    EXPECT_EQ(P(27), k.category);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EngineCategory,
                         ::testing::Values(CategoryCase{383, 1}, CategoryCase{400, 0},
                                           CategoryCase{454, 2}));

struct CylinderCase {
  const char* size;
  float cylinders;
};

class CylinderDefault : public DetailedEntry, public ::testing::WithParamInterface<CylinderCase> {};

TEST_P(CylinderDefault, FollowsTheEngineSize) {
  EXPECT_FALSE(Entry(3, GetParam().size));
  EXPECT_EQ(P(28), GetParam().cylinders);
  EXPECT_EQ(Row(10), "Default number of Engine Cylinders:  " +
                         std::to_string(static_cast<int>(GetParam().cylinders)));
  EXPECT_EQ(Row(16), "Enter number of Engine Cylinders:");
}

INSTANTIATE_TEST_SUITE_P(Sizes, CylinderDefault,
                         ::testing::Values(CylinderCase{"300", 8}, CylinderCase{"265", 8},
                                           CylinderCase{"250", 6}, CylinderCase{"190", 4}));

TEST_F(DetailedEntry, PowerGlideHasTwoGearsAndItsDirectGearIsTheFinishLineGear) {
  P(40) = 3;
  EXPECT_EQ(Entry(4, "4 {Enter} {Enter}{Enter} {Enter}"), DetailedEnd::kDone);
  EXPECT_TRUE(
      Showed(10, "Current number of transmission gears:   2      (Press ENTER if correct)"));
  EXPECT_TRUE(Showed(10, "Default Gear #1 ratio is:  1.76     (Press ENTER if correct)"));
  EXPECT_TRUE(Showed(10, "Current finish line gear:  2nd     (Press ENTER if correct)"));
  EXPECT_EQ(P(35), 176);
  EXPECT_EQ(P(36), 100);
  EXPECT_EQ(P(37), 0);
  EXPECT_EQ(P(40), 2);
  EXPECT_EQ(P(5), 0);  // the first transmission type chosen changes no slip
}

TEST_F(DetailedEntry, GearsWithoutAOneToOneGearAreAskedAgain) {
  EXPECT_FALSE(Entry(4, "4 {Enter} {Enter} 120 X"));
  ASSERT_GE(waited.size(), 2u);
  const devices::Screen& message = waited[waited.size() - 2];
  EXPECT_EQ(Trimmed(message, 8),
            "ERROR IN TRANSMISSION GEAR INPUT: NO 1 : 1 TRANSMISSION GEAR FOUND.");
  EXPECT_EQ(Trimmed(message, 9), "CHECK AND RE-ENTER ALL TRANSMISSION GEARS");
  EXPECT_EQ(message.At(8, 1).fg, 12);
  EXPECT_EQ(message.At(9, 1).fg, 14);
  EXPECT_EQ(testing_support::ErrorBeeps(h), 1);
  EXPECT_EQ(Row(16), "Enter number of (forward) transmission gears:");
}

TEST_F(DetailedEntry, ManualToAutomaticSetsTheSlipOfAnAutomatic) {
  P(34) = 1;
  P(35) = 100;
  P(5) = 0.1f;
  EXPECT_FALSE(Entry(4, "2"));
  EXPECT_EQ(P(5), 10);
  EXPECT_EQ(Row(10), "Current number of transmission gears:   3      (Press ENTER if correct)");
}

TEST_F(DetailedEntry, DurationAt050ThatDoesNotFitTheTotalIsRefused) {
  P(42) = 300;
  P(44) = 240;
  EXPECT_FALSE(Entry(8, "290"));
  EXPECT_EQ(P(44), 240);
  bool message = false;
  for (const devices::Screen& s : h.clock.atPause) {
    for (int r = 1; r <= 25; ++r) {
      message |= Trimmed(s, r) == "ERROR --THIS VALUE MUST BE LESS THAN CAMSHAFT'S TOTAL DURATION!";
    }
  }
  EXPECT_TRUE(message);
  EXPECT_EQ(Row(16), "Enter TOTAL (advertised) camshaft duration:");
  // 285 fits a total of 300.
  EXPECT_EQ(Entry(8, "{Enter} 285"), DetailedEnd::kDone);
}

TEST_F(DetailedEntry, RetardedCamTimingIsStoredNegative) {
  P(53) = 205;
  EXPECT_EQ(Entry(12, "3 4"), DetailedEnd::kDone);
  EXPECT_EQ(P(48), -4);
  EXPECT_TRUE(Showed(8, "Current camshaft installation timing:  'Straight Up'"));
  EXPECT_TRUE(Showed(16, "Enter number of degrees retarded:"));
  waited.clear();
  EXPECT_EQ(Entry(12, "{Enter}{Enter}"), DetailedEnd::kDone);
  EXPECT_TRUE(Showed(10, "Current camshaft installation timing:  4 degree(s) Retarded"));
  EXPECT_EQ(P(48), -4);
  EXPECT_EQ(Entry(12, "2"), DetailedEnd::kDone);
  EXPECT_EQ(P(48), 0);
}

TEST_F(DetailedEntry, TwinTurbosStoreTheBoostNegative) {
  P(67) = 2;
  EXPECT_FALSE(Entry(18, "2 15{Enter} 2 {Enter}"));
  EXPECT_EQ(P(65), 2);
  EXPECT_EQ(P(66), -15);
  EXPECT_TRUE(Showed(14, "Select number of Turbochargers:"));
  // The boost changed: the compression follows.
  EXPECT_TRUE(Row(16).starts_with("Enter compression ratio (example: 10 = 10:1): "));
  waited.clear();
  EXPECT_FALSE(Entry(19, ""));
  EXPECT_EQ(Row(10), "Current TurboCharger Boost:  15");
}

TEST_F(DetailedEntry, ElevationZeroIsStoredAsFifty) {
  P(7) = -9;
  P(78) = 70;
  P(71) = 2990;
  P(79) = 50;
  P(81) = 2;
  EXPECT_EQ(Entry(33, "0{Enter}"), DetailedEnd::kDone);
  EXPECT_EQ(P(80), 50);
}

TEST_F(DetailedEntry, EmptyPressureShowsAsThirtyInches) {
  P(7) = -9;
  EXPECT_FALSE(Entry(35, ""));
  EXPECT_EQ(Row(10), "Current Adjusted Barometric Air Pressure is:  30.00");
  EXPECT_EQ(P(71), 3000);
}

TEST_F(DetailedEntry, WeatherScreensAfterTheChangedOneFollowWhileEmpty) {
  P(7) = -9;
  P(78) = 70;
  EXPECT_FALSE(Entry(33, "1200"));
  EXPECT_EQ(P(80), 1200);
  // Air temperature is set; the pressure is the next one still empty.
  EXPECT_EQ(Row(16), "Enter Adjusted Barometric Air Pressure at time of run:");
}

TEST_F(DetailedEntry, RockerRatioChangeRescalesTheValveLift) {
  P(26) = 4;
  P(27) = 1;
  P(28) = 8;
  P(51) = 150;
  P(49) = 510;
  EXPECT_FALSE(Entry(15, "160"));
  EXPECT_EQ(P(51), 160);
  EXPECT_EQ(P(49), 544);
  EXPECT_EQ(Row(10), "Current average Valve lift:  .544\"");
}

TEST_F(DetailedEntry, BodyAndWeatherScreensNeedACompleteEngineAnalysisVehicle) {
  for (const int code : {31, 33, 37}) {
    testing_support::ScreenRig rig;
    rig.run.A[kSlot][7] = 4;
    rig.Keys("X");
    EXPECT_EQ(entry::DetailedEntry(rig.c, rig.run, rig.services, kSlot, code), DetailedEnd::kBack);
    const devices::Screen& s = rig.screen();
    EXPECT_EQ(Trimmed(s, 10),
              "THIS FEATURE IS AVAILABLE ONLY DURING TRAPWISE' ENGINE ANALYSIS MODE");
    EXPECT_EQ(s.At(10, 1).fg, 14);
    EXPECT_EQ(Trimmed(s, 13), "Press any key to continue");
    EXPECT_EQ(s.At(13, 1).fg, 15);
    EXPECT_EQ(testing_support::ErrorBeeps(rig.h), 1);
    EXPECT_EQ(rig.run.A[kSlot][80], 0);
  }
}

// A complete engine-analysis vehicle: every screen has a current value.
constexpr std::pair<int, float> kEngineVehicle[] = {
    {7, -9},    {12, 2},   {26, 4},   {27, 1},    {28, 8},   {29, 350}, {32, 3},   {33, 5},
    {34, 2},    {35, 248}, {36, 148}, {37, 100},  {40, 3},   {41, 1},   {42, 290}, {44, 250},
    {46, 108},  {47, 70},  {48, 4},   {49, 650},  {51, 150}, {53, 205}, {54, 160}, {55, 1},
    {56, 1050}, {57, 1},   {58, 1},   {59, 1},    {60, 12},  {61, 1},   {62, 2},   {63, 3},
    {64, 2},    {65, 3},   {68, 2},   {71, 2992}, {72, 3},   {75, 6},   {77, 26},  {78, 75},
    {79, 40},   {80, 50},  {81, 2},
};

struct HelpCase {
  int code;
  int topic;
  int parameter;  // the parameter whose range the help shows, 0 for none
};

class ScreenHelp : public DetailedEntry, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(ScreenHelp, F1ShowsTheTopicOfTheScreen) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  EXPECT_FALSE(Entry(GetParam().code, "{F1}"));
  ASSERT_FALSE(services.helps.empty());
  EXPECT_EQ(services.helps[0].first, GetParam().topic);
  EXPECT_EQ(services.helps[0].second, GetParam().parameter);
  EXPECT_EQ(run.HelpTopic, GetParam().topic);
}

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
  EXPECT_FALSE(Entry(k.code, ""));
  EXPECT_EQ(Row(k.currentRow), k.current);
  EXPECT_TRUE(Row(k.promptRow).starts_with(k.prompt)) << Row(k.promptRow);
}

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
  EXPECT_FALSE(Entry(25, ""));
  EXPECT_EQ(Row(12), " 1) Racing Aluminum");
  EXPECT_EQ(Row(17), " 6) Stock `Smog' head");
  EXPECT_EQ(Row(18), "");
  waited.clear();
  EXPECT_FALSE(Entry(3, "{Enter}{Enter}"));
  EXPECT_EQ(Row(9), " 1)  Aftermarket");
  EXPECT_EQ(Row(12), " 4)  Chevy");
  EXPECT_EQ(Row(4), "Current Manufacturer:  Chevy");
  // The compression's example in colour 3 behind the prompt.
  waited.clear();
  EXPECT_FALSE(Entry(24, ""));
  EXPECT_EQ(h.screen.At(16, 25).fg, 3);
  EXPECT_EQ(h.screen.At(16, 1).fg, 7);
}

TEST_F(DetailedEntry, F8OnAFollowOnScreenShowsTheScreenBeforeIt) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  // A new piston brings the compression; F8 there shows the piston list again.
  EXPECT_FALSE(Entry(23, "2 {F8}"));
  EXPECT_EQ(P(59), 2);
  EXPECT_EQ(Row(12), "Select type of Piston:");
  EXPECT_EQ(Row(8), "Current Piston type:  Hyperutectic");
}

TEST_F(DetailedEntry, ScreensThatNeedAnotherChoiceFirstSendTheUserThere) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  P(55) = 4;  // injected: no carburetor size
  EXPECT_FALSE(Entry(17, "X"));
  EXPECT_TRUE(
      Showed(7, "YOU MUST FIRST SELECT A NEW CARB TYPE CATEGORY BEFORE SELECTING CARB SIZE"));
  EXPECT_EQ(Row(12), "Select type of Carburetor:");
  waited.clear();
  P(65) = 1;  // a supercharger has no intake manifold
  EXPECT_FALSE(Entry(21, "X"));
  EXPECT_TRUE(
      Showed(7, "INVALID SELECTION WITH A SUPERCHARGER: YOU MUST SELECT A NEW AIR INDUCTION"));
  EXPECT_EQ(P(57), 0);
  EXPECT_EQ(Row(11), "Select type of Air Induction system:");
  waited.clear();
  P(65) = 4;  // no blower: no boost
  EXPECT_FALSE(Entry(19, "X"));
  EXPECT_TRUE(
      Showed(7, "YOU MUST FIRST SELECT A NEW AIR INDUCTION CATEGORY BEFORE SELECTING BOOST"));
  EXPECT_EQ(Row(11), "Select type of Air Induction system:");
}

TEST_F(DetailedEntry, IntercoolerAloneIsAlwaysAsked) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  P(65) = 2;
  P(66) = 10;
  P(67) = 2;
  EXPECT_EQ(Entry(20, "{Enter}"), DetailedEnd::kDone);
  EXPECT_TRUE(Showed(12, "Select type of InterCooler:"));
  // Through the induction with the same boost, a set intercooler is not asked again.
  waited.clear();
  EXPECT_EQ(Entry(18, "{Enter} {Enter} 1"), DetailedEnd::kDone);
  EXPECT_FALSE(Showed(12, "Select type of InterCooler:"));
  EXPECT_EQ(P(66), 10);
}

TEST_F(DetailedEntry, F10SavesAndShowsTheSameScreenAgain) {
  P(7) = 20;
  P(12) = 5;
  run.VehicleName[kSlot] = "INCOMPLETE";
  EXPECT_FALSE(Entry(0, "{F10}"));
  EXPECT_EQ(services.exits, 1);
  EXPECT_EQ(run.DbChanged, 1);
  EXPECT_EQ(Row(7), "Enter Exhaust pipe size:");
  // The questions that read their keys themselves do the same.
  services.exits = 0;
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  EXPECT_FALSE(Entry(12, "{F10}"));
  EXPECT_EQ(services.exits, 1);
  EXPECT_EQ(Row(14), "Select camshaft installation:");
}

}  // namespace
