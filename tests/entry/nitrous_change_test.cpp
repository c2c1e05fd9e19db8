// The nitrous change screen: its menu, the choice, and the horsepower, MPH and RPM that follow.
#include "entry/nitrous_change.h"

#include <gtest/gtest.h>

#include <string>

#include "choice_rig.h"
#include "engine/horsepower.h"
#include "engine/speed_relations.h"

namespace choice_test {
namespace {

using entry::EditResult;
using entry::EditStatus;

// A computed quick vehicle with 150 horsepower of nitrous.
class NitrousChange : public ScreenTest {
 protected:
  // The tests start from 600 net horsepower in 20 and 150 of nitrous in 11, with 10 at 1. Those
  // that need a vehicle without nitrous set 10 to 2 and 11 to 0 themselves.
  NitrousChange() {
    P(1) = 150;
    P(2) = 411;
    P(3) = 30;
    P(4) = 7257;
    P(5) = 5;
    P(7) = 4;
    P(8) = 180;
    P(9) = 3000;
    P(10) = 1;
    P(11) = 150;
    P(20) = 600;
  }
  EditResult Change(const std::string& script) {
    Keys(script);
    return entry::ChangeNitrousHP(c, run, services, kSlot, 6);
  }
  // The MPH and RPM the engine gives the row with the net horsepower `net`.
  std::pair<float, float> Expected(float net) {
    // Expected values come from the engine's own functions, so these tests check which net
    // horsepower the screen passes on, not the formulas.
    engine::Row row = run.A[kSlot];
    row[20] = net;
    row[1] = engine::ComputeNewMPH(row, 1320, c);
    // Runs after the new MPH is in the row; the other way round it would be given the old one.
    engine::CalculateRPM(row, c);
    return {row[1], row[4]};
  }
};

TEST_F(NitrousChange, MenuWithCurrentNitrous) {
  EXPECT_THROW(Change(""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 4), "Current NOS Horsepower:   150");
  EXPECT_EQ(Trimmed(screen(), 7), "Enter new Nitrous hp. level:");
  const char* lines[] = {" 0) 0",   " 1) 100", " 2) 125", " 3) 150", " 4) 200",
                         " 5) 225", " 6) 250", " 7) 300", " 8) 350", " 9) 400"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Trimmed(screen(), 8 + i), lines[i]);
}

// Without nitrous there is no 0 line: the nine choices fill rows 8 to 16 and row 17 stays empty.
TEST_F(NitrousChange, MenuWithoutNitrousStartsAtOne) {
  P(10) = 2;
  P(11) = 0;
  EXPECT_THROW(Change(""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 4), "Current NOS Horsepower:  None");
  EXPECT_EQ(Trimmed(screen(), 8), " 1) 100");
  EXPECT_EQ(Trimmed(screen(), 16), " 9) 400");
  EXPECT_EQ(Trimmed(screen(), 17), "");
}

// 150 * 2 / 3.7 = 81.08, taken as 81, so 600 becomes 519.
TEST_F(NitrousChange, From150ToNoneLowersNetHorsepowerBy81) {
  // Has to come before Change, which overwrites the row the expected values are built from.
  const auto [mph, rpm] = Expected(600 - 81);
  const EditResult r = Change("0");
  EXPECT_EQ(r.status, EditStatus::kAccepted);
  EXPECT_EQ(P(11), 0);
  EXPECT_EQ(P(10), 2);
  EXPECT_FLOAT_EQ(P(20), 519);
  EXPECT_FLOAT_EQ(P(1), mph);
  EXPECT_FLOAT_EQ(P(4), rpm);
}

TEST_F(NitrousChange, MoreNitrousRaisesNetHorsepower) {
  // 400 - 150 = 250 more: 250 * 2 / 3.7 = 135.1, 135 net horsepower.
  const auto [mph, rpm] = Expected(600 + 135);
  Change("9");
  EXPECT_EQ(P(11), 400);
  EXPECT_EQ(P(10), 1);
  EXPECT_FLOAT_EQ(P(20), 735);
  EXPECT_FLOAT_EQ(P(1), mph);
  EXPECT_FLOAT_EQ(P(4), rpm);
}

// The 0 is refused and the menu waits for the 3, which means 150: 600 + 81 = 681.
TEST_F(NitrousChange, ZeroRefusedWhenTheListStartsAtOne) {
  P(10) = 2;
  P(11) = 0;
  EXPECT_EQ(Change("0 3").status, EditStatus::kAccepted);
  // Tones 0 and 1 are the editor accepting the digit; the screen's own refusal follows as number
  // 2.
  EXPECT_EQ(tones()[2], (devices::ToneRecord{160, 1}));  // after the editor's chirp
  EXPECT_EQ(P(11), 150);
  EXPECT_EQ(P(10), 1);
  EXPECT_FLOAT_EQ(P(20), 681);
}

// With -9 in 7 the nitrous itself changes, but the net horsepower is left alone.
TEST_F(NitrousChange, EngineAnalysisKeepsItsHorsepower) {
  P(7) = -9;
  Change("0");
  EXPECT_EQ(P(11), 0);
  EXPECT_FLOAT_EQ(P(20), 600);
}

// Enter hands back the stored 150, which must count as horsepower and not as a menu digit.
TEST_F(NitrousChange, EnterKeepsTheStoredHorsepower) {
  EXPECT_EQ(Change("{Enter}").status, EditStatus::kAccepted);
  EXPECT_EQ(P(11), 150);
  EXPECT_EQ(P(10), 1);
  EXPECT_FLOAT_EQ(P(20), 600);
}

// Help and exit both come back to the menu, so one script can go through all three keys; nothing
// in the row may change.
TEST_F(NitrousChange, BackHelpAndExit) {
  EXPECT_EQ(Change("{F1} {F10} {F8}").status, EditStatus::kBack);
  EXPECT_EQ(services.helps, (std::vector<std::pair<int, int>>{{6, 11}}));
  EXPECT_EQ(services.exits, 1);
  EXPECT_EQ(P(11), 150);
  EXPECT_FLOAT_EQ(P(20), 600);
  EXPECT_FLOAT_EQ(P(1), 150);
}

}  // namespace
}  // namespace choice_test
