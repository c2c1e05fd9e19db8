// The shipped database: the example vehicles in slots 1 to 4, built from their readable source
// by the example-database tool and written as this version writes a database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "devices/headless.h"
#include "support/fakes.h"
#include "support/test_support.h"
#include "support/tmux.h"
#include "vehicle/database.h"
#include "vehicle/database_screen.h"

namespace {

using testing_support::ReadFile;
namespace fs = std::filesystem;
using testing_support::ShellQuote;

constexpr std::size_t kRecord = 386;
const char* const kNames[] = {"EXAMPLE CAR 1: 350 NOVA", "EXAMPLE CAR 2: TURBO 302",
                              "EXAMPLE CAR 3: QUICK", "EXAMPLE CAR 4: 454 N2O"};

fs::path Shipped() { return fs::path(TRAPWISE_SOURCE_DIR) / "data" / "DODE007.DB"; }

// The tool run on the source gives the shipped file byte for byte.
TEST(ExampleCars, RegeneratingGivesTheSameBytes) {
  testing_support::TempFolder folder;
  const fs::path source = fs::path(TRAPWISE_SOURCE_DIR) / "data" / "source" / "example_cars.txt";
  const std::string command = ShellQuote(TRAPWISE_EXAMPLE_DATABASE_BINARY) + " " +
                              ShellQuote(source.string()) + " built.db";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string built = ReadFile("built.db");
  EXPECT_EQ(built.size(), 5 * kRecord);
  EXPECT_TRUE(built == ReadFile(Shipped()));
  // The tool leaves nothing else behind.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator{}), 1);
}

// Loading the shipped file changes nothing: its records are of this version, so nothing is to
// be upgraded or saved. Two detailed vehicles (one naturally aspirated on gasoline, one with
// boost or nitrous) and a quick-compute one, each with its E.T.
TEST(ExampleCars, LoadedAsTheyAreWithTheirEts) {
  testing_support::TempFolder folder;
  testing_support::CopyShippedData();
  devices::Headless h;
  auto run = testing_support::MakeTestRun();
  vehicle::LoadDatabase(h.console(), *run);
  vehicle::UpgradeRecords(*run);
  EXPECT_EQ(run->DbChanged, 0);
  EXPECT_EQ(run->NextFree, 5);
  EXPECT_EQ(run->LastLoaded, 4);
  int natural = 0, boosted = 0, quick = 0;
  for (int slot = 1; slot <= 4; ++slot) {
    const auto& p = run->A[slot];
    EXPECT_EQ(run->VehicleName[slot].substr(0, 24).find(kNames[slot - 1]), 0u) << slot;
    EXPECT_TRUE(vehicle::IsExampleCar(*run, slot)) << slot;
    EXPECT_GT(p[18], 9) << slot;
    EXPECT_LT(p[18], 15) << slot;
    EXPECT_GT(p[1], 90) << slot;
    if (p[7] == -9 && p[10] == 2 && p[65] > 2 && p[63] > 2) ++natural;
    if (p[7] == -9 && (p[10] == 1 || p[65] == 1 || p[65] == 2)) ++boosted;
    if (p[7] >= 1 && p[7] <= 5) ++quick;
  }
  EXPECT_GE(natural, 1);
  EXPECT_GE(boosted, 1);
  EXPECT_GE(quick, 1);
  EXPECT_EQ(h.ScreenText().find("WARNING"), std::string::npos);
}

// A first start with a new data folder: the example cars are on the database screen; leaving
// without a change saves nothing.
TEST(ExampleCars, FirstStartShowsThemAndSavesNothing) {
  testing_support::TempFolder folder;
  testing_support::CopyShippedData();
  devices::Headless h;
  testing_support::RunProgram(h, "1{F4}");
  const std::string screen = h.ScreenText();
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_NE(screen.find("  " + std::to_string(slot) + "        " + kNames[slot - 1]),
              std::string::npos)
        << slot << "\n"
        << screen;
  }
  devices::Headless again;
  testing_support::RunProgram(again, "1{F4}{Esc}{F10}Y");
  EXPECT_TRUE(ReadFile("DODE007.DB") == ReadFile(Shipped()));
  EXPECT_FALSE(fs::exists("DODE007.DBK"));
}

}  // namespace
