// The detailed-analysis chain from the mode menu to the results, walked with one key script,
// and the engine test mode.
#include <gtest/gtest.h>

#include <string>

#include "chain_rig.h"
#include "shell/chains.h"
#include "shell/mode_menu.h"

namespace {

using chain_rig::Rig;

// Every screen of a new detailed vehicle, from the mode menu up to the name.
const std::string kDetailedVehicle =
    "2                  # the mode menu: detailed analysis\n"
    "180 3200 2         # driver and vehicle weight, no nitrous\n"
    "4500 2 411         # stall, exhaust Free Flowing, rear gear 4.11\n"
    "1 30{Enter} 2      # Slicks, tire height 30, traction Good\n"
    "1 3 5              # headers: yes, 1 3/4; exhaust pipe 2 1/2\n"
    "350 {Enter}{Enter} # 350 CID, 8 cylinders and Chevy by default (small block by size)\n"
    "2 {Enter}          # Turbo 400 with its 3 gears\n"
    "{Enter}{Enter}{Enter} # the default ratios 2.48, 1.48, 1.00\n"
    "{Enter}{Enter}     # finish-line gear 3 (the 1:1 gear), slippage 10\n"
    "1 290 250 650      # Roller cam, durations 290 and 250, lift .650\n"
    "{Enter} 108 70{Enter} # rocker ratio 1.5 by default, lobe separation, overlap\n"
    "1 4                # cam timing 4 degrees advanced\n"
    "1 {Enter}{Enter}   # Racing Aluminum heads with their valves 2.05 and 1.60\n"
    "2 1 12.5{Enter}    # Generous port job, Forged pistons, compression 12.5\n"
    "1 1050 3           # Dominator, 1050 CFM, Hood Scoop\n"
    "1 1 3 2            # Tunnel Ram, MSD ignition, 110+ octane, 125+ gph pump\n"
    "0{Enter} 75{Enter} 2992 40{Enter} 2 # sea level, 75 degrees, 29.92, 40%, Warm\n"
    "6 {Enter}{Enter}{Enter} # Sedan with its 26 square feet, build quality, driver\n";

// The parameters of the finished vehicle: what was typed and the defaults that were accepted.
struct Expected {
  int parameter;
  float value;
};
constexpr Expected kRow[] = {
    {2, 411},  {3, 30},    {5, 10},    {7, -9},   {8, 180},  {9, 3200},  {10, 2},   {11, 0},
    {12, 2},   {14, 4500}, {15, 1},    {16, 2},   {21, 0},   {26, 4},    {27, 1},   {28, 8},
    {29, 350}, {32, 3},    {33, 5},    {34, 2},   {35, 248}, {36, 148},  {37, 100}, {38, 0},
    {39, 0},   {40, 3},    {41, 1},    {42, 290}, {44, 250}, {46, 108},  {47, 70},  {48, 4},
    {49, 650}, {51, 150},  {53, 205},  {54, 160}, {55, 1},   {56, 1050}, {57, 1},   {58, 1},
    {59, 1},   {60, 12.5}, {61, 1},    {62, 2},   {63, 3},   {64, 2},    {65, 3},   {66, 0},
    {67, 0},   {68, 2},    {71, 2992}, {72, 3},   {75, 6},   {77, 26},   {78, 75},  {79, 40},
    {80, 50},  {81, 2},
};

TEST(DetailedChain, NewVehicleFromTheModeMenuToTheResults) {
  Rig r;
  r.Keys(kDetailedVehicle + "TEST{Space}CAR{Enter}");
  r.Until([](shell::Context& x) {
    shell::ModeMenu(x, shell::DefaultModeTable());
    return 0;
  });
  EXPECT_EQ(r.Row(1), "                     COMPUTER ENGINE ANALYSIS RESULTS");
  EXPECT_EQ(r.Row(6), "118.6   4.11   30.0   6011   10.0");
  EXPECT_EQ(r.Row(22), "         All calculations based upon current Elevation of 50 feet.");
  EXPECT_EQ(r.run.VehicleName[5], "TEST CAR");
  EXPECT_EQ(r.run.NextFree, 6);
  EXPECT_EQ(r.run.EntryFinished, 1);
  auto& p = r.run.A[5];
  for (const Expected& e : kRow) EXPECT_EQ(p[e.parameter], e.value) << "parameter " << e.parameter;
  EXPECT_GT(p[vehicle::NetHp], 0);
}

}  // namespace
