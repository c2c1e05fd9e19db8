// The database screen, its two messages and the vehicle-name screen, run headless.
#include "vehicle/database_screen.h"

#include <gtest/gtest.h>

#include "devices/headless.h"
#include "support/fakes.h"
#include "support/test_support.h"
#include "vehicle/database_fixture.h"

namespace {

using testing_support::RecordingServices;
using testing_support::Trimmed;

// A run of `count` vehicles named "CAR n", each with an E.T. and an MPH; slot 2 has no MPH.
vehicle::Run Garage(int count) {
  // Slot s gets numbers that can be told apart: vehicle 1 lists 10.51 and 101, vehicle 3 lists
  // 10.53 and 103, so a test can see which vehicle was copied, swapped or loaded.
  vehicle::Run run;
  for (int s = 1; s <= count; ++s) {
    run.VehicleName[s] = "CAR " + std::to_string(s);
    run.A[s][18] = 10.5f + static_cast<float>(s) / 100;
    run.A[s][1] = static_cast<float>(100 + s);
    run.A[s][13] = 6000;
  }
  // Runs after the loop, which would otherwise give slot 2 an MPH of 102; the load test needs this
  // zero.
  run.A[2][1] = 0;
  // The active slot is the first free one, as for a vehicle not entered yet: with 3 vehicles both
  // NextFree and AC are 4.
  run.NextFree = count + 1;
  run.AC = static_cast<float>(count + 1);
  return run;
}

// Drives the database screen with scripted keys. The run, screen and tone list live as long as the
// object, so a test can stop in the middle, look at the display and call Run again to go on; Beeps
// then counts over all those calls.
struct Screen {
  devices::Headless h;
  RecordingServices services;
  vehicle::Run run;
  // Starts at a value the screen is not expected to return, so a 0 or 1 proves that it really
  // returned.
  int result = -1;
  // Run sets this but does not clear it, so a test that checks it after a second Run must reset it
  // first.
  bool ended = false;
  // Runs the screen with the keys; the run stops early when the keys run out.
  void Run(const std::string& keys) {
    h.Keys(keys);
    try {
      result = vehicle::DatabaseScreen(h.console(), run, services);
    } catch (const devices::ScriptEnded&) {
      ended = true;
    }
  }
  int Beeps() const {
    int n = 0;
    // Counts only the error beep; the signal tones of a copy or a range delete have other pitches
    // and lengths and are left out.
    for (const auto& t : h.speaker.tones) n += t == devices::ToneRecord{160, 1};
    return n;
  }
};

const std::string kKeyBar =
    "<ESC=EXIT> <F4=SELECT> <F5=COPY> <F6=SWAP> <F7=PRINT> <F9=DELETE> <ENTER=DOWN>";

TEST(DatabaseScreen, ListsEveryVehicleUnderTheHeading) {
  Screen s;
  s.run = Garage(3);
  // Vehicle 2 has results, so the heading names it although the active slot is 4.
  s.run.LastComputed = 2;
  s.run.VehicleName[2] = "A NAME LONGER THAN TWENTY-FOUR";
  // With no keys the screen draws itself and stops at its first wait, leaving the list to be
  // examined.
  s.Run("");
  ASSERT_TRUE(s.ended);
  EXPECT_EQ(Trimmed(s.h, 1),
            "File #     Vehicle Name              Elapsed Time      MPH     [Current: #2]");
  EXPECT_EQ(Trimmed(s.h, 2), std::string(60, '-'));
  EXPECT_EQ(s.h.Row(3).substr(0, 60),
            "  1        CAR 1                       10.51           101.0");
  EXPECT_EQ(s.h.Row(4).substr(0, 60),
            "  2        A NAME LONGER THAN TWENT    10.52             0.0");
  EXPECT_EQ(Trimmed(s.h, 5), "  3        CAR 3                       10.53           103.0");
  EXPECT_EQ(Trimmed(s.h, 6), "");
  EXPECT_EQ(Trimmed(s.h, 24), kKeyBar);
  // Key names bright white, "=SELECT> " light cyan, and green "<ENTER=DOWN>" at the end.
  const std::string attrs = s.h.screen.RowAttrs(24);
  // RowAttrs gives two hex digits for each cell, hence the factor 2. Counted from 0, cell 12 is
  // the F of "F4", cell 14 the "=" after it, and cell 66 the "<" of "<ENTER=DOWN>".
  EXPECT_EQ(attrs.substr(2 * 12, 2), "0f");
  EXPECT_EQ(attrs.substr(2 * 14, 2), "0b");
  EXPECT_EQ(attrs.substr(2 * 66, 2), "02");
}

// Nothing is computed here, so the heading falls back on AC, which is 3 for two vehicles.
TEST(DatabaseScreen, CurrentIsTheActiveSlotBeforeAnyResults) {
  Screen s;
  s.run = Garage(2);
  s.Run("{Esc}");
  EXPECT_EQ(s.result, 0);
  EXPECT_NE(Trimmed(s.h, 1).find("[Current: #3]"), std::string::npos);
}

TEST(DatabaseScreen, NoOtherVehiclesYet) {
  Screen s;
  s.run.NextFree = 1;
  s.run.AC = 1;
  s.Run("");
  // The script was empty, so this shows that the screen returned without waiting for a key.
  EXPECT_FALSE(s.ended);
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.h.Row(10).substr(21, 35), "NO OTHER VEHICLES ARE AVAILABLE YET");
  EXPECT_EQ(s.Beeps(), 1);
  EXPECT_NEAR(s.h.seconds, 2 + 1 / 18.2, 1e-9);  // the beep, then the pause of 2 seconds
}

TEST(DatabaseScreen, PagesOfTwentyKeepTheHeading) {
  Screen s;
  s.run = Garage(25);
  s.Run("");
  // Vehicle n of a page stands on row n + 2: the first page fills rows 3 to 22 with slots 1 to 20,
  // and the second uses rows 3 to 7 for slots 21 to 25.
  EXPECT_EQ(s.h.Row(22).substr(0, 3), " 20");
  EXPECT_EQ(s.h.screen.RowAttrs(24).substr(2 * 66, 2), "0e");  // more follow: yellow
  s.ended = false;
  s.Run("{Enter}");
  ASSERT_TRUE(s.ended);
  EXPECT_EQ(Trimmed(s.h, 2), std::string(60, '-'));
  EXPECT_EQ(s.h.Row(3).substr(0, 3), " 21");
  EXPECT_EQ(s.h.Row(7).substr(0, 3), " 25");
  // Row 8 held slot 6 on the first page, so the old lines must be cleared when the page turns.
  EXPECT_EQ(Trimmed(s.h, 8), "");
  EXPECT_EQ(s.h.screen.RowAttrs(24).substr(2 * 66, 2), "02");
}

TEST(DatabaseScreen, LoadRefusesAVehicleWithoutMph) {
  Screen s;
  s.run = Garage(3);
  s.Run("{F4}2{Enter}");
  ASSERT_TRUE(s.ended);
  EXPECT_EQ(s.Beeps(), 2);  // refused, then the 0 it counts as
  EXPECT_EQ(s.run.AC, 4);
  EXPECT_EQ(Trimmed(s.h, 3).substr(0, 3), "  1");  // the screen again
  // A successful load makes the chosen slot active and returns 1; leaving with Esc returns 0.
  s.Run("{F4}3{Enter}");
  EXPECT_EQ(s.result, 1);
  EXPECT_EQ(s.run.AC, 3);
}

TEST(DatabaseScreen, LoadPromptOnTheKeyBarRow) {
  Screen s;
  s.run = Garage(3);
  s.Run("{F4}1");
  EXPECT_EQ(Trimmed(s.h, 24), "Enter number of vehicle to load: 1");
}

TEST(DatabaseScreen, CopyIntoTheNextFreeSlotWithANewName) {
  Screen s;
  s.run = Garage(3);
  // A parameter the list does not show, to prove that the copy takes more than the visible
  // columns.
  s.run.A[3][40] = 4;
  s.Run("{F5}3{Enter}Copy{Space}of{Space}three{Enter}");
  EXPECT_EQ(s.result, 1);
  EXPECT_EQ(s.run.AC, 4);
  EXPECT_EQ(s.run.NextFree, 5);
  EXPECT_EQ(s.run.VehicleName[4], "Copy of three");
  EXPECT_EQ(s.run.A[4][1], 103);
  EXPECT_EQ(s.run.A[4][40], 4);
  EXPECT_EQ(s.run.DbChanged, 1);
  EXPECT_EQ(s.h.speaker.tones[0], (devices::ToneRecord{800, 0.75}));
  EXPECT_EQ(s.h.speaker.tones[1], (devices::ToneRecord{1000, 0.3}));
}

// F8 on the name screen cancels the copy. The parameters must not stay behind in slot 4, and
// NextFree must not move on, or an unnamed vehicle would take up a slot.
TEST(DatabaseScreen, CopyBackedOutOfTheNameLeavesTheSlotAsItWas) {
  Screen s;
  s.run = Garage(3);
  s.Run("{F5}3{Enter}{F8}{Esc}");
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.run.AC, 4);
  EXPECT_EQ(s.run.NextFree, 4);
  EXPECT_EQ(s.run.A[4][1], 0);
  EXPECT_EQ(s.run.VehicleName[4], "");
}

TEST(DatabaseScreen, CopyOfAnUnlistedSlotIsRefused) {
  Screen s;
  s.run = Garage(3);
  // Blanks are what a single delete leaves as a name, so slot 2 lies below NextFree and still does
  // not count as a vehicle.
  s.run.VehicleName[2] = std::string(23, ' ');
  s.Run("{F5}2{Enter}{Esc}");
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.Beeps(), 2);
  EXPECT_EQ(s.run.NextFree, 4);
}

TEST(DatabaseScreen, CopyWhenFullShowsTheFullMessage) {
  Screen s;
  // With 114 vehicles NextFree is 115, and a copy is already refused there; slot 115 must remain
  // empty.
  s.run = Garage(114);
  s.run.NextFree = 115;
  s.Run("{F5}");
  ASSERT_TRUE(s.ended);
  EXPECT_EQ(Trimmed(s.h, 10),
            "WARNING!: YOUR VEHICLE DATABASE IS FULL AND HAS REACHED THE 115 VEHICLE");
  EXPECT_EQ(Trimmed(s.h, 11), "CAPACITY LIMIT OF THIS VERSION OF TRAPWISE!");
  EXPECT_EQ(Trimmed(s.h, 14), "EXIT THE PROGRAM COMPLETELY, THEN RESTART TRAPWISE!!!");
  EXPECT_EQ(Trimmed(s.h, 17), "Press any key to continue");
  s.Run("{Enter}{Esc}");
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.run.NextFree, 115);
  EXPECT_EQ(s.run.VehicleName[115], "");
  EXPECT_EQ(s.run.A[115][1], 0);
}

TEST(DatabaseScreen, SwapExchangesTwoVehicles) {
  Screen s;
  s.run = Garage(3);
  // The -1 costs the one beep and the question is put again; 3 then completes the swap. Names and
  // parameters must move together, so both are checked.
  s.Run("{F6}1{Enter}-1{Enter}3{Enter}{Esc}");  // a negative second number is asked again
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.run.VehicleName[1], "CAR 3");
  EXPECT_EQ(s.run.VehicleName[3], "CAR 1");
  EXPECT_EQ(s.run.A[1][1], 103);
  EXPECT_EQ(s.run.A[3][1], 101);
  EXPECT_EQ(s.run.DbChanged, 1);
  EXPECT_EQ(s.Beeps(), 1);
}

// The guard looks at the first number only: 2 is refused when given first, but 5 followed by 2
// moves the example car to slot 5.
TEST(DatabaseScreen, SwapGuardsTheExampleCarsAsTheFirstVehicleOnly) {
  Screen s;
  s.run = Garage(5);
  s.run.VehicleName[2] = "EXAMPLE CAR #2";
  s.Run("{F6}2{Enter}");
  ASSERT_TRUE(s.ended);
  EXPECT_EQ(s.h.screen.RowText(6).substr(5, 64),
            "ERROR: PLEASE CONSULT CHAPTER II IN YOUR TRAPWISE USER'S MANUAL.");
  EXPECT_EQ(s.h.screen.RowText(15).substr(5, 25), "Press any key to continue");
  s.Run("{Enter}{F6}5{Enter}2{Enter}{Esc}");
  EXPECT_EQ(s.run.VehicleName[5], "EXAMPLE CAR #2");
  EXPECT_EQ(s.run.VehicleName[2], "CAR 5");
}

TEST(DatabaseScreen, SwapNeedsTwoVehicles) {
  Screen s;
  s.run = Garage(1);
  s.Run("{F6}");
  // No Esc was sent, so the 0 means that F6 itself left the screen, without any question or tone.
  EXPECT_EQ(s.result, 0);
  EXPECT_TRUE(s.h.speaker.tones.empty());
}

// Both the name and the slot count: the example name is protected in slot 3 but not in slot 5.
TEST(DatabaseScreen, DeleteRefusesAnExampleCarOfSlotsOneToFour) {
  Screen s;
  s.run = Garage(6);
  s.run.VehicleName[3] = "EXAMPLE CAR #3";
  s.run.VehicleName[5] = "EXAMPLE CAR #5";
  s.Run("{F9}3{Enter}");
  ASSERT_TRUE(s.ended);
  EXPECT_EQ(s.h.screen.RowText(7).substr(5, 71),
            "YOU CANNOT ALTER OR DELETE VEHICLE DATABASE EXAMPLE COMBINATIONS 1 - 4,");
  s.Run("{Enter}{F9}5{Enter}{Esc}");
  EXPECT_EQ(s.run.VehicleName[3], "EXAMPLE CAR #3");
  // A single delete writes 23 blanks, whereas a range delete leaves an empty string; code that
  // looks for free slots meets both forms.
  EXPECT_EQ(s.run.VehicleName[5], std::string(23, ' '));
  EXPECT_EQ(s.run.DbChanged, 1);
}

TEST(DatabaseScreen, DeleteWithZeroTouchesNothing) {
  Screen s;
  s.run = Garage(3);
  s.Run("{F9}{Enter}{Esc}");
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.Beeps(), 1);
  EXPECT_EQ(s.run.DbChanged, 0);
  // Enter alone counts as 0, and slot 0 must not be treated as a vehicle: a delete there would
  // have left blanks.
  EXPECT_EQ(s.run.VehicleName[0], "");
}

TEST(DatabaseScreen, RangeDeleteEmptiesTheNames) {
  Screen s;
  s.run = Garage(10);
  s.run.VehicleName[1] = "EXAMPLE CAR #1";
  // Both end points belong to the range, so 6 to 9 go while the neighbours 5 and 10 stay.
  s.Run("{Shift-F9}6{Enter}9{Enter}{Esc}");
  for (int slot = 6; slot <= 9; ++slot) EXPECT_EQ(s.run.VehicleName[slot], "") << slot;
  EXPECT_EQ(s.run.VehicleName[5], "CAR 5");
  EXPECT_EQ(s.run.VehicleName[10], "CAR 10");
  EXPECT_EQ(s.run.DbChanged, 1);
}

TEST(DatabaseScreen, RangeDeleteAsksBothPointsOnTheKeyBarRow) {
  Screen s;
  s.run = Garage(10);
  s.Run("{Shift-F9}6");
  EXPECT_EQ(Trimmed(s.h, 24), "Enter STARTNG delete point: (press <ENTER> to Abort) 6");
  std::string yellow;
  // The question takes 28 cells, the note 24, and one blank comes before the answer: 53 in all.
  for (int col = 1; col <= 53; ++col) yellow += "0e";  // the question and its abort note
  EXPECT_EQ(s.h.screen.RowAttrs(24).substr(0, 2 * 53), yellow);
  const std::vector<devices::ToneRecord> tones = {{1800, 2}, {3000, 1}, {1800, 2}};
  EXPECT_EQ(s.h.speaker.tones, tones);
  Screen second;
  second.run = Garage(10);
  second.Run("{Shift-F9}6{Enter}9");
  ASSERT_TRUE(second.ended);
  // The end point is asked without the abort note, in light magenta.
  EXPECT_EQ(Trimmed(second.h, 24), "Enter ENDING delete point: 9");
  EXPECT_EQ(second.h.screen.RowAttrs(24).substr(0, 2), "0d");
  EXPECT_EQ(second.h.screen.RowAttrs(24).substr(2 * 25, 2), "0d");
}

TEST(DatabaseScreen, RangeFromAnExampleCarIsRefusedButOneInsideIsDeleted) {
  Screen s;
  s.run = Garage(10);
  s.run.VehicleName[1] = "EXAMPLE CAR #1";
  s.run.VehicleName[2] = "EXAMPLE CAR #2";
  s.Run("{Shift-F9}1{Enter}{Enter}");
  EXPECT_EQ(s.run.VehicleName[1], "EXAMPLE CAR #1");
  EXPECT_EQ(s.run.DbChanged, 0);
  // From 3 the end point must be at least 5.
  s.Run("{Shift-F9}3{Enter}4{Enter}5{Enter}{Esc}");  // 4 is too short a range: asked again
  EXPECT_EQ(s.run.VehicleName[2], "EXAMPLE CAR #2");
  for (int slot = 3; slot <= 5; ++slot) EXPECT_EQ(s.run.VehicleName[slot], "") << slot;
  s.run = Garage(10);
  s.run.VehicleName[2] = "EXAMPLE CAR #2";
  // Only the starting slot is checked for an example car. Slot 1 is an ordinary car in this
  // garage, so the range 1 to 3 takes the example car in slot 2 with it.
  s.Run("{Shift-F9}1{Enter}3{Enter}{Esc}");
  EXPECT_EQ(s.run.VehicleName[2], "");
}

TEST(DatabaseScreen, RangeDeleteCanAlwaysBeAbortedWithZero) {
  Screen s;
  s.run = Garage(1);
  s.run.NextFree = 1;
  s.run.AC = 1;
  s.Run("{Shift-F9}{Enter}{Esc}");
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.run.VehicleName[1], "CAR 1");
  EXPECT_EQ(s.Beeps(), 1);
}

// The one beep belongs to the unknown X; F1 asks for its help topic silently.
TEST(DatabaseScreen, HelpAndUnknownKeys) {
  Screen s;
  s.run = Garage(2);
  s.Run("X{F1}{Esc}");
  EXPECT_EQ(s.services.Topics(), std::vector<int>{340});
  EXPECT_EQ(s.Beeps(), 1);
}

// Drives the vehicle-name screen. Unlike the helper above it does not catch the end of the script,
// so each script must finish the screen or the test fails.
struct NameScreen {
  devices::Headless h;
  RecordingServices services;
  vehicle::Run run;
  int result = 99;
  void Run(const std::string& keys, int slot = 5, int newVehicle = 1) {
    h.Keys(keys);
    result = vehicle::VehicleNameScreen(h.console(), run, services, slot, newVehicle);
  }
};

TEST(VehicleNameScreen, ShowsTheWarningAndTakesTheName) {
  NameScreen n;
  n.Run("Blue{Space}Camaro{Backspace}o{Enter}");
  EXPECT_EQ(n.result, 0);
  EXPECT_EQ(n.run.VehicleName[5], "Blue Camaro");
  EXPECT_EQ(n.run.DbChanged, 1);
  EXPECT_EQ(Trimmed(n.h, 3), "WARNING: IF YOU DO NOT NAME THIS NEW VEHICLE, IT WILL NOT BE SAVED");
  EXPECT_EQ(Trimmed(n.h, 5), "Current name of vehicle:  none");
  EXPECT_EQ(Trimmed(n.h, 10),
            "Enter up to 24  characters as a name for this new vehicle:  " + std::string(20, '.'));
  EXPECT_EQ(Trimmed(n.h, 11), "Blue Camaro");
}

TEST(VehicleNameScreen, CutsToTwentyFourCharacters) {
  NameScreen n;
  n.run.VehicleName[5] = "OLD NAME";
  // Of the 30 characters typed the first 24 are kept, up to X. The last argument 0 marks an
  // existing vehicle and drops NEW from the warning.
  n.Run("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123{Enter}", 5, 0);
  EXPECT_EQ(n.run.VehicleName[5], "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_EQ(Trimmed(n.h, 3), "WARNING: IF YOU DO NOT NAME THIS VEHICLE, IT WILL NOT BE SAVED");
  EXPECT_EQ(Trimmed(n.h, 5), "Current name of vehicle:  OLD NAME");
}

// Such a name is stored but leaves DbChanged alone, and AskVehicleName below takes it as a reason
// to ask again.
TEST(VehicleNameScreen, TwoLeadingBlanksDoNotMarkTheDatabase) {
  NameScreen n;
  n.Run("{Space}{Space}X{Enter}");
  EXPECT_EQ(n.run.VehicleName[5], "  X");
  EXPECT_EQ(n.run.DbChanged, 0);
}

TEST(VehicleNameScreen, EmptyEntryOffersToDeleteTheName) {
  NameScreen n;
  n.run.VehicleName[5] = "KEEP ME";
  // Enter without text does not clear the name by itself: n keeps it, and only y in the second run
  // empties it and marks the database.
  n.Run("{Enter}n", 5, 0);
  EXPECT_EQ(n.run.VehicleName[5], "KEEP ME");
  EXPECT_EQ(Trimmed(n.h, 13), "Delete current vehicle name (Y/N)? N");
  n.h.settings.soundSwitch = 0;
  n.Run("{Enter}Xy", 5, 0);
  EXPECT_EQ(n.run.VehicleName[5], "");
  EXPECT_EQ(n.run.DbChanged, 1);
  // The six warning tones sound even with the sound switched off; the wrong key is silent then.
  EXPECT_EQ(n.h.speaker.tones.size(), 12u + 1u);
}

TEST(VehicleNameScreen, FunctionKeys) {
  NameScreen n;
  // F1 and F10 both start the entry afresh, so AB and CD are lost and only EF is stored.
  n.Run("AB{F1}CD{F10}EF{Enter}");
  EXPECT_EQ(n.services.Topics(), std::vector<int>{21});
  EXPECT_EQ(n.services.exits, 1);
  EXPECT_EQ(n.run.VehicleName[5], "EF");
  // F8 returns -88 and discards GH, so the name stored by the run before remains.
  n.Run("GH{F8}");
  EXPECT_EQ(n.result, -88);
  EXPECT_EQ(n.run.VehicleName[5], "EF");
}

TEST(AskVehicleName, AsksAgainWhileTheNameStartsWithTwoBlanks) {
  NameScreen n;
  // The first two names are rejected for their leading blanks and the third is taken.
  n.h.Keys("{Space}{Space}A{Enter}{Space}{Space}B{Enter}OK{Enter}");
  EXPECT_EQ(vehicle::AskVehicleName(n.h.console(), n.run, n.services, 5, 1), 0);
  EXPECT_EQ(n.run.VehicleName[5], "OK");
  // The asking has a limit: the fourth name is accepted even with two blanks in front. The empty
  // key queue at the end proves that all four entries were read.
  n.h.Keys(
      "{Space}{Space}1{Enter}{Space}{Space}2{Enter}{Space}{Space}3{Enter}{Space}{Space}4{Enter}");
  EXPECT_EQ(vehicle::AskVehicleName(n.h.console(), n.run, n.services, 5, 1), 0);
  EXPECT_EQ(n.run.VehicleName[5], "  4");
  EXPECT_EQ(n.h.keyboard.Remaining(), 0u);
}

}  // namespace
