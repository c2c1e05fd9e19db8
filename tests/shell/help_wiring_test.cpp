// F1 through the shell's services: the help topic of each screen, the field's range, and the
// screen drawn again afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_rig.h"
#include "devices/headless.h"
#include "shell/fields/field_screens.h"
#include "shell/services.h"
#include "shell_fixture.h"
#include "support/help_fixture.h"
#include "support/test_support.h"

namespace {

using testing_support::HelpText;
using testing_support::PageBreak;
using testing_support::TopicLine;
using testing_support::Trimmed;

// The screen as text and attributes.
std::string Picture(const devices::Screen& s) {
  std::string p;
  for (int r = 1; r <= devices::kRows; ++r) p += s.RowUtf8(r) + "\n" + s.RowAttrs(r) + "\n";
  return p;
}

TEST(HelpService, ShowsTheTopicAndLeavesTheScreenCleared) {
  testing_support::TempFolder folder;
  testing_support::WriteTopicTitleFiles();
  devices::Headless h;
  auto run = testing_support::MakeTestRun();
  shell::ShellServices services(h.console(), *run);
  h.screen.Color(14, 1);
  h.screen.Print("the caller's screen");
  std::string shown;
  h.keyboard.onWait = [&] { shown = Trimmed(h, 1); };
  h.Keys("{Enter}");
  services.Help(260, 0);
  EXPECT_EQ(shown, "     TOPIC 260");
  EXPECT_EQ(run->HelpTopic, 260);
  EXPECT_EQ(Trimmed(h, 1), "");
  EXPECT_EQ(h.screen.Foreground(), 7);
  EXPECT_EQ(h.screen.Background(), 0);
  EXPECT_EQ(h.screen.BorderColour(), 0);
}

// F1 on the vehicle weight screen: topic 4 with the weight's range, then the screen again.
TEST(HelpService, VehicleWeightScreenShowsItsRange) {
  chain_rig::Rig rig;
  shell::ShellServices services(rig.c, rig.run);
  shell::Context x{rig.c, rig.run, services};
  rig.folder.Write("Dode107.HLP", HelpText({TopicLine(3, "Driver weight"), "The driver.",
                                            TopicLine(4, "Vehicle weight"), "What the car weighs.",
                                            PageBreak("Where to weigh it"), "At the track scales.",
                                            TopicLine(5, "Nitrous")}));
  rig.P(9) = 3200;
  std::vector<devices::Screen> waits;
  rig.h.keyboard.onWait = [&] { waits.push_back(rig.h.screen); };
  rig.Keys("{F1}{Enter}{PgUp}{Enter}{Enter}3000{Enter}");
  EXPECT_EQ(rig.Until([&](shell::Context&) { return shell::VehicleWeightScreen(x); }), 3000);
  ASSERT_GE(waits.size(), 6u);
  EXPECT_EQ(Trimmed(waits[1], 1), "     Vehicle weight");
  EXPECT_EQ(Trimmed(waits[1], 3), "What the car weighs.");
  EXPECT_EQ(testing_support::Text(waits[1], 23, 70, 8), "more >>>");
  // The second page, PgUp back to the first, then the second page again.
  EXPECT_EQ(Trimmed(waits[2], 1), "  Where to weigh it");
  EXPECT_EQ(Trimmed(waits[3], 1), "     Vehicle weight");
  EXPECT_EQ(Trimmed(waits[3], 3), "What the car weighs.");
  const devices::Screen& last = waits[4];
  EXPECT_EQ(Trimmed(last, 3), "At the track scales.");
  EXPECT_EQ(testing_support::Text(last, 6, 1, 29), "LOWEST ACCEPTABLE VALUE:  350");
  EXPECT_EQ(testing_support::Text(last, 6, 37, 32), " HIGHEST ACCEPTABLE VALUE:  6000");
  EXPECT_EQ(Trimmed(last, 6),
            "LOWEST ACCEPTABLE VALUE:  350        HIGHEST ACCEPTABLE VALUE:  6000");
  // Enter: the vehicle weight screen as it was before F1.
  EXPECT_EQ(Picture(waits[5]), Picture(waits[0]));
  EXPECT_EQ(Trimmed(waits[5], 10), "Current weight of vehicle:  3200");
  EXPECT_EQ(Trimmed(waits[5], 16), "Enter vehicle's weight:");
}

// One quick-compute vehicle with F1 on every screen it passes: each shows its own topic, and
// the screen is drawn again as it was.
TEST(HelpOnEveryScreen, QuickComputeVehicle) {
  testing_support::TempFolder folder;
  testing_support::WriteColourConfig();
  shell_fixture::WriteDatabase({shell_fixture::Finished("FIRST CAR")});
  testing_support::WriteTopicTitleFiles();
  struct Step {
    int topic;          // the topic F1 shows there (21: the missing-file message)
    std::string after;  // the keys that answer the screen
  } steps[] = {
      {260, "1"},                          // mode menu: quick compute
      {2, "{Space} 411 30 7257 05 {F2}"},  // calculator
      {3, "180"},                          // driver weight
      {4, "3000"},                         // vehicle weight
      {5, "{Enter}"},                      // nitrous question: no
      {7, "2"},                            // exhaust
      {8, "6500"},                         // shift point
      {9, "3500"},                         // stall
      {11, "1"},                           // tire type
      {12, "2"},                           // traction
      {21, "MY{Space}CAR{Enter}"},         // vehicle name
      {297, ""},                           // results
      {298, "{Enter}"},                    // results, Shift-F1; on to the summary
      {320, "{F4}"},                       // vehicle data summary; the database
      {340, ""},                           // database
  };
  std::string script = "1";
  struct Expected {
    std::size_t key;  // index of the F1 key in the script
    int topic;
  };
  std::vector<Expected> expected;
  for (const Step& s : steps) {
    expected.push_back({devices::ParseKeyScript(script).size(), s.topic});
    const std::string f1 = s.topic == 298 ? "{Shift-F1}" : "{F1}";
    script += f1 + (s.topic == 21 ? "x" : "{Enter}") + s.after;
  }
  devices::Headless h;
  std::vector<std::pair<std::size_t, devices::Screen>> waits;  // next key index, screen
  const std::size_t total = devices::ParseKeyScript(script).size();
  h.keyboard.onWait = [&] { waits.emplace_back(total - h.keyboard.Remaining(), h.screen); };
  EXPECT_FALSE(testing_support::RunProgram(h, script));
  auto at = [&](std::size_t key) -> const devices::Screen* {
    for (const auto& [k, s] : waits)
      if (k == key) return &s;
    return nullptr;
  };
  for (const Expected& e : expected) {
    const devices::Screen* before = at(e.key);
    const devices::Screen* help = at(e.key + 1);
    const devices::Screen* after = at(e.key + 2);
    ASSERT_TRUE(before && help && after) << "topic " << e.topic;
    if (e.topic == 21) {
      // Printed over the name screen from behind "Wait...   ", as for every file-less topic.
      EXPECT_EQ(testing_support::Text(*help, 2, 1, 11), "Wait...   :");
      EXPECT_EQ(testing_support::Text(*help, 3, 1, 43),
                "HELP FILE MISSING, RENAMED, OR INACCESSABLE");
    } else {
      EXPECT_EQ(Trimmed(*help, 1), "     TOPIC " + std::to_string(e.topic));
    }
    EXPECT_EQ(Picture(*after), Picture(*before)) << "topic " << e.topic;
  }
}

}  // namespace
