// The machine of the engine entry screen tests: a vehicle in slot 3 with the built-in limits,
// every screen kept that waited for a key, and a complete engine-analysis vehicle.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/headless.h"
#include "entry/engine/detailed_entry.h"
#include "support/fakes.h"
#include "support/test_support.h"

namespace detailed_rig {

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

// A complete engine-analysis vehicle: every screen has a current value.
constexpr std::pair<int, float> kEngineVehicle[] = {
    {7, -9},    {12, 2},   {26, 4},   {27, 1},    {28, 8},   {29, 350}, {32, 3},   {33, 5},
    {34, 2},    {35, 248}, {36, 148}, {37, 100},  {40, 3},   {41, 1},   {42, 290}, {44, 250},
    {46, 108},  {47, 70},  {48, 4},   {49, 650},  {51, 150}, {53, 205}, {54, 160}, {55, 1},
    {56, 1050}, {57, 1},   {58, 1},   {59, 1},    {60, 12},  {61, 1},   {62, 2},   {63, 3},
    {64, 2},    {65, 3},   {68, 2},   {71, 2992}, {72, 3},   {75, 6},   {77, 26},  {78, 75},
    {79, 40},   {80, 50},  {81, 2},
};

}  // namespace detailed_rig
