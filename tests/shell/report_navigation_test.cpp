// The keys of the five report screens for a vehicle with engine analysis, the batch
// recomputation and the field change from the engine data summary.
#include <string>
#include <vector>

#include "compute_fixture.h"
#include "devices/keys.h"
#include "shell/fields/field_change.h"

namespace compute_test {
namespace {

using shell::ChainEnd;

// The screens by the title on their first row.
enum Screen { kResults, kStatistics, kVehicleSummary, kEngineSummary, kRatings, kOther };

class ReportNavigation : public ComputeTest {
 protected:
  // A 350 CID Chevy with a hydraulic cam, a 750 Holley and 2 inch headers in slot `slot`.
  void DetailedVehicle(int slot, const std::string& name = "MY CHEVELLE") {
    const std::pair<int, float> values[] = {
        {1, 150},  {2, 411},  {3, 30},   {4, 7000},  {5, 5},     {7, -9},   {8, 200},
        {9, 3000}, {10, 2},   {12, 2},   {13, 6500}, {14, 3500}, {15, 1},   {16, 1},
        {26, 4},   {27, 1},   {29, 350}, {32, 5},    {33, 5},    {34, 2},   {41, 3},
        {42, 285}, {44, 265}, {46, 110}, {47, 60},   {49, 625},  {51, 150}, {53, 200},
        {54, 155}, {55, 2},   {56, 750}, {57, 3},    {60, 11},   {61, 5},   {62, 3},
        {63, 3},   {65, 5},   {72, 3},   {78, 80},   {81, 1},    {71, 3000}};
    for (auto [k, v] : values) run.A[slot][k] = v;
    run.VehicleName[slot] = name;
    run.AC = static_cast<float>(slot);
  }
  void SetUp() override { DetailedVehicle(5); }

  Screen Current() const {
    const std::string title = Row(1);
    if (title.find("COMPUTER ENGINE ANALYSIS RESULTS") != std::string::npos) return kResults;
    if (title.find("COMPUTER VEHICLE ANALYSIS") != std::string::npos) return kResults;
    if (title.find("ENGINE STATISTICS SCREEN") != std::string::npos) return kStatistics;
    if (title.find("VEHICLE DATA SUMMARY") != std::string::npos) return kVehicleSummary;
    if (title.find("ENGINE DATA SUMMARY") != std::string::npos) return kEngineSummary;
    if (title.find("COMBINATION PART RATINGS") != std::string::npos) return kRatings;
    return kOther;
  }
  // Counts the computations of each slot between the key waits (a computation sets parameter
  // 17, the watch clears it) and logs the screens.
  std::vector<int> computed = std::vector<int>(12, 0);
  std::vector<std::string> screens;
  void Watch() {
    h.keyboard.onWait = [this] {
      screens.push_back(h.ScreenText());
      for (int s = 1; s <= 11; ++s) {
        if (P(s, 17) != 0) ++computed[s];
        P(s, 17) = 0;
      }
    };
  }
  bool Showed(const std::string& text) const {
    for (const std::string& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

// The way to each screen from the results.
const char* const kWayTo[] = {"", "{Enter}", "{Enter}{Enter}", "{Enter}{Enter}{Enter}", "{Ctrl-A}"};

// Each key of the table on each screen: where it leads, and the keys that only beep.
TEST_F(ReportNavigation, KeysOfEveryScreen) {
  struct Case {
    Screen from;
    std::string keys;
    Screen to;
    int beeps;
  } cases[] = {
      {kResults, "{Enter}", kStatistics, 0},
      {kResults, "{Ctrl-A}", kRatings, 0},
      {kResults, "{Ctrl-S}", kStatistics, 0},
      {kResults, "{Ctrl-V}", kVehicleSummary, 0},
      {kResults, "{Ctrl-E}", kEngineSummary, 0},
      {kResults, "{Ctrl-R}", kResults, 0},
      {kResults, "{F3}{F8}{Esc}{Shift-F8}1", kResults, 5},
      {kStatistics, "{Enter}", kVehicleSummary, 0},
      {kStatistics, "{F8}", kResults, 0},
      {kStatistics, "{F3}", kRatings, 0},
      {kStatistics, "{Ctrl-A}", kRatings, 0},
      {kStatistics, "{Ctrl-E}", kEngineSummary, 0},
      {kStatistics, "{Ctrl-V}", kVehicleSummary, 0},
      {kStatistics, "{Ctrl-R}", kResults, 0},
      {kStatistics, "{Ctrl-S}", kStatistics, 0},
      {kStatistics, "{Esc}{F7}1A", kStatistics, 4},
      {kVehicleSummary, "{Enter}", kEngineSummary, 0},
      {kVehicleSummary, "{F8}", kStatistics, 0},
      {kVehicleSummary, "{Ctrl-A}", kRatings, 0},
      {kVehicleSummary, "{Ctrl-S}", kStatistics, 0},
      {kVehicleSummary, "{Ctrl-E}", kEngineSummary, 0},
      {kVehicleSummary, "{Esc}{F3}{Shift-F8}IOT", kVehicleSummary, 6},
      {kEngineSummary, "{Enter}", kResults, 0},
      {kEngineSummary, "{F8}", kVehicleSummary, 0},
      {kEngineSummary, "{Ctrl-A}", kRatings, 0},
      {kEngineSummary, "{Ctrl-S}", kStatistics, 0},
      {kEngineSummary, "{Ctrl-V}", kVehicleSummary, 0},
      {kEngineSummary, "{Ctrl-R}", kResults, 0},
      {kEngineSummary, "{Ctrl-E}", kEngineSummary, 0},
      {kEngineSummary, "{Esc}{F3}{F7}{Shift-F8}IOXZ", kEngineSummary, 8},
      {kRatings, "{Enter}", kEngineSummary, 0},
      {kRatings, "{F8}", kStatistics, 0},
      {kRatings, "{Esc}", kStatistics, 0},
      {kRatings, "{Ctrl-S}", kStatistics, 0},
      {kRatings, "{Ctrl-E}", kEngineSummary, 0},
      {kRatings, "{Ctrl-V}", kVehicleSummary, 0},
      {kRatings, "{Ctrl-R}", kResults, 0},
      {kRatings, "{Ctrl-A}{F2}{F3}{Shift-F8}1", kRatings, 5},
  };
  for (const Case& k : cases) {
    const int before = Beeps();
    const std::string keys = kWayTo[k.from] + k.keys;
    EXPECT_FALSE(Compute(keys)) << keys;
    EXPECT_EQ(Current(), k.to) << keys << "\n" << h.ScreenText();
    EXPECT_EQ(Beeps() - before, k.beeps) << keys;
  }
}

// F2 starts a new vehicle from every screen but the part ratings.
TEST_F(ReportNavigation, F2OnEveryScreen) {
  for (int from = kResults; from <= kEngineSummary; ++from) {
    EXPECT_EQ(Compute(std::string(kWayTo[from]) + "{F2}"), ChainEnd::kVehicleCycle) << from;
    EXPECT_EQ(h.keyboard.Remaining(), 0u);
  }
}

// F1 on each screen: help on its topic, then the same screen; F10 and "N" the same screen.
TEST_F(ReportNavigation, HelpAndExitOnEveryScreen) {
  const int topics[] = {297, 300, 320, 330, 310};
  for (int from = kResults; from <= kRatings; ++from) {
    EXPECT_FALSE(Compute(std::string(kWayTo[from]) + "{F1}{Space}")) << from;
    EXPECT_EQ(Current(), from) << from;
    EXPECT_EQ(run.HelpTopic, topics[from]) << from;
    EXPECT_FALSE(Compute(std::string(kWayTo[from]) + "{F10}N")) << from;
    EXPECT_EQ(Current(), from) << from;
  }
}

// F4 on each screen: the database screen and, without a load, the same screen again; Ctrl-D
// leads back to the results.
TEST_F(ReportNavigation, DatabaseOnEveryScreen) {
  for (int from = kResults; from <= kRatings; ++from) {
    EXPECT_FALSE(Compute(std::string(kWayTo[from]) + "{F4}{Esc}")) << from;
    EXPECT_EQ(Current(), from) << from;
    EXPECT_FALSE(Compute(std::string(kWayTo[from]) + "{Ctrl-D}{Esc}")) << from;
    EXPECT_EQ(Current(), kResults) << from;
  }
}

// Without a prediction (no headers: the combination error) the part ratings are not reached:
// Ctrl-A does nothing, F3 on the engine statistics beeps.
TEST_F(ReportNavigation, NoAdviceWithoutAPrediction) {
  P(5, 32) = 0;
  EXPECT_FALSE(Compute("{Enter}{Ctrl-A}"));
  EXPECT_EQ(Current(), kResults);
  EXPECT_FALSE(Compute("{Enter}{Enter}{F3}"));
  EXPECT_EQ(Current(), kStatistics);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_FALSE(Compute("{Enter}{Enter}{Ctrl-A}"));
  EXPECT_EQ(Current(), kStatistics);
  EXPECT_EQ(Beeps(), 1);
}

// An engine-test vehicle (mode code -40): Enter on the results leads to the engine
// statistics, but it has no engine analysis in the navigation's sense: F3 beeps, Ctrl-S and
// Ctrl-A are ignored, and F8 on the vehicle data summary goes to the results.
TEST_F(ReportNavigation, EngineTestVehicle) {
  P(5, 7) = -40;
  EXPECT_FALSE(Compute("{Enter}"));
  EXPECT_EQ(Current(), kStatistics);
  EXPECT_FALSE(Compute("{Enter}{F3}{Ctrl-S}{Ctrl-A}"));
  EXPECT_EQ(Current(), kStatistics);
  EXPECT_EQ(Beeps(), 1);
  // The results of an engine-only vehicle are drawn over the screen as it is; reached from the
  // vehicle data summary (F8, Ctrl-R) they start on a cleared screen: nothing of the summary
  // stays beside the horsepower, the basis line and the key bar.
  for (const char* keys : {"{Enter}{Enter}{F8}", "{Enter}{Enter}{Ctrl-R}"}) {
    EXPECT_FALSE(Compute(keys));
    EXPECT_EQ(Row(24),
              "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F7=PRINT> <F10=QUIT>")
        << keys;
    EXPECT_EQ(Row(22), "   All calculations based upon MPH & Shift Point data supplied by user.")
        << keys;
    for (int row = 1; row <= 21; ++row) {
      if (Row(row).find("Horsepower") == std::string::npos) {
        EXPECT_EQ(Row(row), "") << keys << " row " << row;
      }
    }
    EXPECT_EQ(Row(23), "") << keys;
    EXPECT_EQ(run.HelpTopic, 297);
  }
}

// Shift-F8 on the engine statistics, start point 5, last loaded slot 9: slots 6 to 9 are
// computed in turn and the results of slot 9 are shown; slot 5 is not computed again.
TEST_F(ReportNavigation, BatchRecomputation) {
  for (int s = 6; s <= 9; ++s) QuickVehicle(s, "CAR " + std::to_string(s));
  DetailedVehicle(5);
  run.NextFree = 10;
  run.LastLoaded = 9;
  Watch();
  EXPECT_FALSE(Compute("{Enter}{Shift-F8}5{Enter}"));
  EXPECT_TRUE(Showed("Enter start point: 5"));
  EXPECT_EQ(Current(), kResults);
  EXPECT_EQ(At(3, 1, 20), "Vehicle: #9  CAR 9  ");
  EXPECT_EQ(run.LastComputed, 9);
  EXPECT_EQ(run.Slot(), 9);
  EXPECT_EQ(run.DbChanged, 1);
  EXPECT_EQ(computed, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0}));
}

// A start point at the last loaded slot: that slot itself is computed and shown.
TEST_F(ReportNavigation, BatchFromTheLastLoadedSlot) {
  for (int s = 6; s <= 9; ++s) QuickVehicle(s, "CAR " + std::to_string(s));
  DetailedVehicle(5);
  run.NextFree = 10;
  run.LastLoaded = 9;
  Watch();
  EXPECT_FALSE(Compute("{Enter}{Shift-F8}9{Enter}"));
  EXPECT_EQ(At(3, 1, 20), "Vehicle: #9  CAR 9  ");
  EXPECT_EQ(run.LastComputed, 9);
  EXPECT_EQ(computed, (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0}));
}

// A start point outside 1 to NextFree: the vehicle data summary, nothing computed.
TEST_F(ReportNavigation, BatchWithAStartPointOutOfRange) {
  run.NextFree = 6;
  for (const std::string number : {"0", "7", "200"}) {
    Watch();
    computed.assign(12, 0);
    EXPECT_FALSE(Compute("{Enter}{Shift-F8}" + number + "{Enter}")) << number;
    EXPECT_EQ(Current(), kVehicleSummary) << number;
    EXPECT_EQ(computed[5], 1) << number;
    EXPECT_EQ(run.DbChanged, 0) << number;
  }
}

// Field keys of the engine data summary: "1" to "9" and "A" to "W" without "I" and "O".
TEST(EngineFieldNumbers, Keys) {
  const std::pair<std::string, int> keys[] = {
      {"1", 1},  {"9", 9},  {"A", 10}, {"H", 17}, {"J", 18}, {"N", 22}, {"P", 23},
      {"S", 26}, {"W", 30}, {"I", 0},  {"O", 0},  {"X", 0},  {"0", 0},  {"w", 0},
  };
  for (const auto& [key, field] : keys) EXPECT_EQ(shell::EngineFieldNumber(key), field) << key;
}

// The header tube size of a dual exhaust: the notice, then the exhaust system screen; a new
// exhaust is computed, F8 there shows the engine data summary again.
TEST_F(ReportNavigation, HeaderSizeOfADualExhaustAsksForANewExhaust) {
  P(5, 12) = 4;
  Watch();
  EXPECT_FALSE(Compute("{Enter}{Enter}{Enter}1"));
  EXPECT_EQ(Row(7), "YOU MUST FIRST CHOOSE A NEW EXHAUST SYSTEM BEFORE CONTINUING THIS SELECTION");
  EXPECT_EQ(h.screen.At(7, 1).fg, 14);
  EXPECT_EQ(Row(10), "Press any key to continue");
  EXPECT_EQ(h.screen.At(10, 1).fg, 15);
  EXPECT_EQ(computed[5], 1);

  run.DbChanged = 0;
  EXPECT_FALSE(Compute("{Enter}{Enter}{Enter}1{Space}{F8}"));
  EXPECT_EQ(Current(), kEngineSummary);
  EXPECT_EQ(P(5, 12), 4);
  EXPECT_EQ(run.DbChanged, 0);

  // A new exhaust of an engine vehicle asks its header size and exhaust pipe first; the change
  // is marked for the save.
  computed.assign(12, 0);
  EXPECT_FALSE(Compute("{Enter}{Enter}{Enter}1{Space}2 2 5"));
  EXPECT_EQ(P(5, 12), 2);
  EXPECT_EQ(P(5, 32), 2);
  EXPECT_EQ(P(5, 33), 5);
  EXPECT_EQ(run.DbChanged, 1);
  EXPECT_EQ(Current(), kResults);
  EXPECT_EQ(computed[5], 2);

  // The exhaust pipe of an open exhaust: the same notice.
  P(5, 12) = 1;
  EXPECT_FALSE(Compute("{Enter}{Enter}{Enter}2"));
  EXPECT_EQ(Row(7), "YOU MUST FIRST CHOOSE A NEW EXHAUST SYSTEM BEFORE CONTINUING THIS SELECTION");
}

// The other fields run the engine entry screens with the field's number, then the vehicle is
// computed; the fields of an example car are protected.
class EngineFieldChange : public ReportNavigation {
 protected:
  // Runs the field change with entry screens that make `change` and record their sub-field.
  std::optional<shell::ReportStep::Kind> Change(int field, const std::string& keys,
                                                std::function<void(vehicle::Run&)> change) {
    h.Keys(keys);
    try {
      const shell::ReportStep step =
          shell::ChangeEngineField(x, field, [&](shell::Context& y, int subField) {
            subFields.push_back(subField);
            change(y.run);
            return 1.0f;
          });
      return step.kind;
    } catch (const devices::ScriptEnded&) {
      return std::nullopt;
    }
  }
  std::vector<int> subFields;
};

TEST_F(EngineFieldChange, TransmissionToManual) {
  Watch();
  EXPECT_EQ(Change(4, "3200", [](vehicle::Run& r) { r.A[5][34] = 1; }),
            shell::ReportStep::Kind::kCompute);
  EXPECT_EQ(subFields, std::vector<int>{4});
  EXPECT_EQ(run.SubField, 4);
  EXPECT_TRUE(Showed("Current stall point:  3500"));
  EXPECT_EQ(P(5, 14), 3200);
  EXPECT_FLOAT_EQ(P(5, 5), 0.1f);
  EXPECT_EQ(run.DbChanged, 1);
}

TEST_F(EngineFieldChange, TransmissionToAnotherAutomaticAsksTheSlippage) {
  Watch();
  EXPECT_FALSE(Change(4, "3200", [](vehicle::Run& r) { r.A[5][34] = 3; }));
  EXPECT_TRUE(Showed("Current stall point:  3500"));
  EXPECT_TRUE(Showed("Current transmission slippage:"));
  EXPECT_EQ(P(5, 14), 3200);
}

TEST_F(EngineFieldChange, SameTransmissionAsksNothingMore) {
  Watch();
  EXPECT_EQ(Change(6, "", [](vehicle::Run& r) { r.A[5][41] = 2; }),
            shell::ReportStep::Kind::kCompute);
  EXPECT_TRUE(screens.empty());
  EXPECT_EQ(subFields, std::vector<int>{6});
  EXPECT_FLOAT_EQ(P(5, 5), 5);
}

// A boost of another size asks the tire type; one turbo to two at the same boost does not.
TEST_F(EngineFieldChange, BoostSize) {
  P(5, 65) = 2;
  P(5, 66) = 8;
  Watch();
  EXPECT_EQ(Change(19, "", [](vehicle::Run& r) { r.A[5][66] = -8; }),
            shell::ReportStep::Kind::kCompute);
  EXPECT_TRUE(screens.empty());
  EXPECT_FALSE(Change(19, "", [](vehicle::Run& r) { r.A[5][66] = 12; }));
  EXPECT_TRUE(Showed("Current tires:  Slicks"));
  EXPECT_EQ(subFields, (std::vector<int>{19, 19}));
}

TEST_F(EngineFieldChange, ExampleCarIsProtected) {
  DetailedVehicle(3, "EXAMPLE CAR #3");
  Watch();
  EXPECT_FALSE(Change(7, "", [](vehicle::Run& r) { r.A[3][42] = 300; }));
  EXPECT_TRUE(subFields.empty());
  EXPECT_EQ(At(6, 6, 64), "ERROR: PLEASE CONSULT CHAPTER II IN YOUR TRAPWISE USER'S MANUAL.");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Change(7, "{Space}", [](vehicle::Run&) {}), shell::ReportStep::Kind::kShow);
  EXPECT_EQ(run.DbChanged, 0);
}

}  // namespace
}  // namespace compute_test
