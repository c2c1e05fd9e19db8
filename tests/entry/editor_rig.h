// A headless console for the editor tests: typed-ahead keys, screens kept at each pause.
#pragma once

#include <vector>

#include "devices/console.h"
#include "devices/headless.h"
#include "support/fakes.h"
#include "support/test_support.h"
#include "vehicle/run.h"

namespace entry_test {

using testing_support::Text;

// True when every cell of row `row`, columns col to col + length - 1, has colour fg on bg.
inline bool Coloured(const devices::Screen& s, int row, int col, int length, int fg, int bg = 0) {
  for (int i = col; i < col + length; ++i) {
    if (s.At(row, i).fg != fg || s.At(row, i).bg != bg) return false;
  }
  return true;
}

// The machine with every key typed ahead, and a run with the built-in tables and limits; the
// tests lean on the limits of tire height (20-44), RPM (2500-9999), slippage (0-25), nitrous
// used (1-2), the nitrous menu digit (0-9), shift point (3000-14000), compression ratio (5-17)
// and boost (1-35).
struct Rig : testing_support::ScreenRig {
  Rig() { h.keyboard.typeAhead = true; }
  void SetLimits(int p, float lowest, float highest) {
    run.Limits[p][1] = lowest;
    run.Limits[p][2] = highest;
  }
};

using Tones = std::vector<devices::ToneRecord>;
inline const devices::ToneRecord kRedoTone{160, 0.5};
inline const devices::ToneRecord kInvalidTone{160, 1.5};
inline const devices::ToneRecord kEscTone{1900, 1};
inline const devices::ToneRecord kChirpLow{1100, 0.5};
inline const devices::ToneRecord kChirpHigh{1500, 1};

}  // namespace entry_test
