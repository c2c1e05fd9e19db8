// The keys of the results screen and the vehicle data summary of a quick-compute vehicle, and
// the field change from the summary.
#include <string>
#include <vector>

#include "compute_fixture.h"
#include "devices/keys.h"
#include "devices/program_exit.h"
#include "shell/fields/field_change.h"
#include "support/help_fixture.h"

namespace compute_test {
namespace {

using devices::ToneRecord;
using shell::ChainEnd;

constexpr const char* kResultsTitle = "                      COMPUTER VEHICLE ANALYSIS";
constexpr const char* kSummaryTitle = "                         VEHICLE DATA SUMMARY";

class Navigation : public ComputeTest {
 protected:
  void SetUp() override {
    QuickVehicle(3, "SECOND CAR");
    P(3, 1) = 120;
    P(3, 18) = 11.9f;
    QuickVehicle(5);
  }
  bool OnResults() const { return Row(1) == kResultsTitle; }
  bool OnSummary() const { return Row(1) == kSummaryTitle; }
  // Every screen shown while a key was awaited, after the keys of `Compute`.
  std::vector<std::string> screens;
  void LogScreens() {
    h.keyboard.onWait = [this] { screens.push_back(h.ScreenText()); };
  }
  // Logs the screens and counts the computations of AC between the key waits (a computation sets
  // parameter 17 to 2000; the watch puts it back to 0).
  int computations = 0;
  void Watch() {
    h.keyboard.onWait = [this] {
      screens.push_back(h.ScreenText());
      if (P(run.Slot(), 17) == 2000) ++computations;
      P(run.Slot(), 17) = 0;
    };
  }
  bool Showed(const std::string& text) const {
    for (const std::string& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

// Where a key sequence from the results screen leaves a quick-compute vehicle.
TEST_F(Navigation, KeysOfTheResultsAndTheSummary) {
  struct Case {
    std::string keys;
    bool summary;  // true: the summary is shown at the end, false: the results
    int beeps;
  } cases[] = {
      {"{Enter}", true, 0},                   // results -> summary
      {"{Enter}{Enter}", false, 0},           // summary Enter: the results (no engine data)
      {"{Enter}{F8}", false, 0},              // summary F8: the results
      {"{Ctrl-V}", true, 0},                  // Ctrl-V: the summary
      {"{Enter}{Ctrl-R}", false, 0},          // Ctrl-R: the results
      {"{Enter}{Ctrl-E}", false, 0},          // Ctrl-E without engine data: the results
      {"{Ctrl-A}", false, 0},                 // Ctrl-A without engine data: ignored
      {"{Enter}{Ctrl-A}", true, 0},           //   also on the summary
      {"{Ctrl-S}", false, 0},                 // Ctrl-S without engine data: ignored
      {"{F8}{Esc}{F3}{Shift-F8}", false, 4},  // not keys of the results
      {"{Enter}{Esc}{Shift-F8}I", true, 3},   // not keys of the summary
      {"{Enter}O", true, 1},                  // no field O
  };
  for (const Case& k : cases) {
    const int before = Beeps();
    EXPECT_FALSE(Compute(k.keys)) << k.keys;
    EXPECT_EQ(OnSummary(), k.summary) << k.keys << "\n" << h.ScreenText();
    EXPECT_EQ(OnResults(), !k.summary) << k.keys;
    EXPECT_EQ(Beeps() - before, k.beeps) << k.keys;
    EXPECT_EQ(run.LastComputed, 5);
  }
}

// Ctrl-A and Ctrl-S on a quick vehicle leave the results screen as it is: nothing is drawn
// again (a mark put on the screen at the first key stays) and no beep is given.
TEST_F(Navigation, CtrlAAndCtrlSAreIgnoredWithoutEngineAnalysis) {
  h.keyboard.onWait = [this] {
    if (h.keyboard.waits == 1) {
      h.screen.Locate(25, 1);
      h.screen.Print("MARK");
    }
  };
  EXPECT_FALSE(Compute("{Ctrl-A}{Ctrl-S}"));
  EXPECT_EQ(h.keyboard.waits, 3);
  EXPECT_EQ(Row(25), "MARK");
  EXPECT_EQ(Beeps(), 0);
}

// F2 on either screen starts a new vehicle.
TEST_F(Navigation, F2LeadsToTheVehicleCycle) {
  EXPECT_EQ(Compute("{F2}"), ChainEnd::kVehicleCycle);
  EXPECT_EQ(Compute("{Enter}{F2}"), ChainEnd::kVehicleCycle);
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
}

// The keys read on the report screens are kept as the last key.
TEST_F(Navigation, TheLastKeyReadIsKept) {
  EXPECT_FALSE(Compute("{Enter}{F3}"));
  EXPECT_EQ(run.LastKey, devices::keys::kF3);
  EXPECT_EQ(run.HelpTopic, 320);
}

// F1 shows help on the topic of the screen, Shift-F1 on the results the second topic, then the
// same screen again.
TEST_F(Navigation, HelpThenTheSameScreen) {
  testing_support::WriteTopicTitleFiles();
  LogScreens();
  EXPECT_FALSE(Compute("{F1}{Enter}{Enter}{F1}{Enter}{Enter}{Shift-F1}{Enter}"));
  EXPECT_TRUE(OnResults());
  ASSERT_EQ(screens.size(), 9u);
  EXPECT_EQ(screens[1].rfind("     TOPIC 297 ", 0), 0u);
  EXPECT_EQ(screens[2], screens[0]);
  EXPECT_NE(screens[3].find("VEHICLE DATA SUMMARY"), std::string::npos);
  EXPECT_EQ(screens[4].rfind("     TOPIC 320 ", 0), 0u);
  EXPECT_EQ(screens[5], screens[3]);
  EXPECT_EQ(screens[7].rfind("     TOPIC 298 ", 0), 0u);
  EXPECT_EQ(screens[8], screens[0]);
  EXPECT_EQ(run.HelpTopic, 297);
}

// F10 and "N": the exit prompt, then the same screen again; "Y" restarts.
TEST_F(Navigation, F10AsksToExit) {
  LogScreens();
  EXPECT_FALSE(Compute("{F10}N{Enter}{F10}N"));
  EXPECT_TRUE(OnSummary());
  EXPECT_TRUE(Showed("EXIT TO MAIN MENU (Yes or No) ?"));
  EXPECT_THROW(Compute("{F10}Y"), devices::RestartProgram);
}

// F4 and Ctrl-D open the database screen. Without a load F4 shows the same screen again and
// Ctrl-D the results; a load computes the loaded vehicle.
TEST_F(Navigation, DatabaseFromTheReportScreens) {
  EXPECT_FALSE(Compute("{Enter}{F4}{Esc}"));
  EXPECT_TRUE(OnSummary());
  EXPECT_FALSE(Compute("{Enter}{Ctrl-D}{Esc}"));
  EXPECT_TRUE(OnResults());
  EXPECT_EQ(run.LastComputed, 5);

  // Ctrl-D and a load: RPM from the MPH first (120 MPH on the 4.11 gear and 30 inch tire give
  // 5525 without slip, 5801 with 5%), then the computation of slot 3.
  EXPECT_FALSE(Compute("{Ctrl-D}{F4}3{Enter}"));
  EXPECT_TRUE(OnResults());
  EXPECT_EQ(run.LastComputed, 3);
  EXPECT_EQ(At(3, 1, 23), "Vehicle: #3  SECOND CAR");
  EXPECT_EQ(P(3, 17), 2000);
  EXPECT_EQ(run.DbChanged, 0);
}

// Field keys: the number of each key.
TEST_F(Navigation, FieldNumbers) {
  const std::pair<std::string, int> keys[] = {
      {"1", 1},  {"9", 9}, {"A", 10}, {"H", 17}, {"J", 18}, {"N", 22}, {"P", 23},
      {"S", 26}, {"I", 0}, {"O", 0},  {"T", 0},  {"0", 0},  {"a", 0},  {"\r", 0},
  };
  for (const auto& [key, field] : keys) EXPECT_EQ(shell::VehicleFieldNumber(key), field) << key;
}

// Field 6: the acceptance tone, the notice (error beep, one second on row 24), then the summary
// again without a computation and without a change of the database.
TEST_F(Navigation, FieldSixShowsTheNotReadyNotice) {
  Watch();
  EXPECT_FALSE(Compute("{Enter}6"));
  EXPECT_TRUE(OnSummary());
  EXPECT_EQ(computations, 1);
  EXPECT_EQ(run.DbChanged, 0);
  const std::vector<ToneRecord> tones(h.speaker.tones.end() - 2, h.speaker.tones.end());
  EXPECT_EQ(tones, (std::vector<ToneRecord>{{1100, 0.5}, {160, 1}}));
  EXPECT_GE(h.seconds, 1.0);
}

// The fields of an example car cannot be changed: the error beep and the example-protection
// message, then the summary again.
TEST_F(Navigation, ExampleProtection) {
  QuickVehicle(3, "EXAMPLE CAR #3");
  Watch();
  EXPECT_FALSE(Compute("{Enter}8"));
  EXPECT_EQ(At(6, 6, 64), "ERROR: PLEASE CONSULT CHAPTER II IN YOUR TRAPWISE USER'S MANUAL.");
  EXPECT_EQ(h.speaker.tones.back(), (ToneRecord{160, 1}));
  EXPECT_FALSE(Compute("{Enter}8{Enter}"));
  EXPECT_TRUE(OnSummary());
  EXPECT_EQ(P(3, 9), 3000);
  EXPECT_EQ(computations, 2);
  for (const ToneRecord& t : h.speaker.tones) EXPECT_NE(t.hz, 1100);
}

// Field 24 (the database) without a load: the summary again, nothing computed; with a load the
// loaded vehicle is computed, and the database does not count as changed.
TEST_F(Navigation, DatabaseField) {
  Watch();
  EXPECT_FALSE(Compute("{Enter}Q{Esc}"));
  EXPECT_TRUE(OnSummary());
  EXPECT_EQ(computations, 1);
  EXPECT_EQ(run.DbChanged, 0);
  EXPECT_EQ(run.SubField, 24);

  EXPECT_FALSE(Compute("{Enter}Q{F4}3{Enter}"));
  EXPECT_TRUE(OnResults());
  EXPECT_EQ(At(3, 1, 23), "Vehicle: #3  SECOND CAR");
  EXPECT_EQ(run.LastComputed, 3);
  EXPECT_EQ(run.DbChanged, 0);
}

// A changed field of a named vehicle: the RPM from the MPH, DbChanged = 1, the computation and
// the results. 3300 pounds at the same MPH need more horsepower: 401.32138 * 3500 / 3200 =
// 438.94526.
TEST_F(Navigation, ChangedFieldIsComputed) {
  Watch();
  EXPECT_FALSE(Compute("{Enter}8 3300 1"));  // four digits end the entry
  EXPECT_TRUE(OnResults()) << h.ScreenText();
  EXPECT_EQ(P(5, 9), 3300);
  EXPECT_EQ(computations, 2);
  EXPECT_EQ(run.DbChanged, 1);
  EXPECT_EQ(run.SubField, 8);
  EXPECT_NEAR(P(5, 20), 438.94526, 1e-4);
  EXPECT_EQ(At(20, 42, 31), "Net Horsepower (exact):  438.95");
  EXPECT_EQ(P(5, 4), 5685);
  EXPECT_EQ(Beeps(), 0);
}

// A field screen left with F8 changes nothing, but the vehicle is computed again.
TEST_F(Navigation, BackedOutFieldIsComputedAgain) {
  Watch();
  EXPECT_FALSE(Compute("{Enter}C{F8}"));
  EXPECT_TRUE(OnResults());
  EXPECT_EQ(computations, 2);
  EXPECT_EQ(run.DbChanged, 0);
  EXPECT_EQ(P(5, 13), 5700);
}

// The body and weather fields only apply to a vehicle with engine analysis: the message, then
// the computation again.
TEST_F(Navigation, BodyAndWeatherFieldsNeedEngineAnalysis) {
  for (const std::string key : {"G", "H", "J", "K", "L", "M", "N"}) {
    Watch();
    computations = 0;
    EXPECT_FALSE(Compute("{Enter}" + key)) << key;
    EXPECT_EQ(Row(10), "THIS FEATURE IS AVAILABLE ONLY DURING TRAPWISE' ENGINE ANALYSIS MODE")
        << key;
    EXPECT_EQ(h.screen.At(10, 1).fg, 14) << key;
    EXPECT_EQ(Row(13), "Press any key to continue") << key;
    EXPECT_EQ(h.screen.At(13, 1).fg, 15) << key;
    EXPECT_EQ(h.speaker.tones.back(), (ToneRecord{160, 1})) << key;
    computations = 0;
    EXPECT_FALSE(Compute("{Enter}" + key + "{Enter}")) << key;
    EXPECT_TRUE(OnResults()) << key;
    EXPECT_EQ(computations, 2) << key;
    EXPECT_EQ(run.DbChanged, 0) << key;
  }
}

}  // namespace
}  // namespace compute_test
