// A headless console for the editor tests: typed-ahead keys, screens kept at each pause.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "devices/console.h"
#include "devices/headless.h"
#include "support/test_support.h"
#include "vehicle/run.h"
#include "vehicle/services.h"
#include "vehicle/tables.h"

namespace entry_test {

// Records the upward calls instead of making them.
class FakeServices : public vehicle::Services {
 public:
  void Help(int topic, int parameter) override { helps.emplace_back(topic, parameter); }
  void ExitHandling(int, int) override { ++exits; }
  std::vector<std::pair<int, int>> helps;
  int exits = 0;
};

// Keys that were all typed ahead: they wait from the start, and a discard throws them away.
class TypeAheadKeyboard : public devices::Keyboard {
 public:
  std::string WaitKey() override {
    if (next_ >= keys_.size()) throw devices::ScriptEnded{};
    return keys_[next_++];
  }
  bool KeyWaiting() override { return next_ < keys_.size(); }
  void Discard() override {
    ++discards;
    next_ = keys_.size();
  }
  void Add(const std::string& script) {
    for (auto& k : devices::ParseKeyScript(script)) keys_.push_back(std::move(k));
  }
  std::size_t Remaining() const { return keys_.size() - next_; }
  int discards = 0;

 private:
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
};

// A clock that keeps a copy of the screen as it stands at each pause.
class SnapshotClock : public devices::Clock {
 public:
  explicit SnapshotClock(const devices::Screen& screen) : screen_(screen) {}
  std::string Date() override { return "12-23-2026"; }
  std::string Time() override { return "10:00:00"; }
  void Pause(double seconds) override {
    pauses.push_back(seconds);
    atPause.push_back(screen_);
  }
  std::vector<double> pauses;
  std::vector<devices::Screen> atPause;

 private:
  const devices::Screen& screen_;
};

// One row of a screen from column `col` on, `length` characters (code page 437 = ASCII here).
inline std::string Text(const devices::Screen& s, int row, int col, int length) {
  return s.RowText(row).substr(col - 1, length);
}

// True when every cell of row `row`, columns col to col + length - 1, has colour fg on bg.
inline bool Coloured(const devices::Screen& s, int row, int col, int length, int fg, int bg = 0) {
  for (int i = col; i < col + length; ++i) {
    if (s.At(row, i).fg != fg || s.At(row, i).bg != bg) return false;
  }
  return true;
}

// The machine, a run with built-in tables, and the limits of the parameters the tests use.
struct Rig {
  Rig() {
    vehicle::FillTables(run);
    SetLimits(3, 20, 44);        // tire height
    SetLimits(4, 2500, 9999);    // RPM
    SetLimits(5, 0, 25);         // slippage
    SetLimits(10, 1, 2);         // nitrous used
    SetLimits(11, 0, 9);         // nitrous horsepower menu digit
    SetLimits(13, 3000, 14000);  // shift point
    SetLimits(60, 5, 17);        // compression ratio
    SetLimits(66, 1, 35);        // boost
  }
  void SetLimits(int p, float lowest, float highest) {
    run.Limits[p][1] = lowest;
    run.Limits[p][2] = highest;
  }
  void Keys(const std::string& script) { keyboard.Add(script); }
  const devices::Screen& screen() const { return h.screen; }
  const std::vector<devices::ToneRecord>& tones() const { return h.speaker.tones; }

  testing_support::TempFolder folder;
  devices::Headless h;
  TypeAheadKeyboard keyboard;
  SnapshotClock clock{h.screen};
  devices::Console c{h.screen, keyboard, h.speaker, clock, h.printer, h.settings};
  vehicle::Run run;
  FakeServices services;
};

using Tones = std::vector<devices::ToneRecord>;
inline const devices::ToneRecord kRedoTone{160, 0.5};
inline const devices::ToneRecord kInvalidTone{160, 1.5};
inline const devices::ToneRecord kEscTone{1900, 1};
inline const devices::ToneRecord kChirpLow{1100, 0.5};
inline const devices::ToneRecord kChirpHigh{1500, 1};

}  // namespace entry_test
