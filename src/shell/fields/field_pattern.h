// The pattern every single-field screen follows, and the small pieces the field screens share.
#pragma once

#include <functional>
#include <string_view>

#include "engine/vehicle_row.h"
#include "entry/editors.h"
#include "shell/context.h"

namespace shell {

// The screen rows of the single-field screens.
constexpr int kCurrentRow = 10;
constexpr int kPromptRow = 16;
constexpr int kColumn = 1;

// Parameter numbers the field screens use by name.
constexpr int kMph = 1;
constexpr int kGear = 2;
constexpr int kRpm = 4;
constexpr int kDriverWeight = 8;
constexpr int kNos = 10;
constexpr int kNitrousHp = 11;
constexpr int kExhaust = 12;
constexpr int kShiftPoint = 13;
constexpr int kStall = 14;
constexpr int kTireType = 15;
constexpr int kTraction = 16;
constexpr int kGrossHp = 21;
constexpr int kFirstGearRatio = 35;
constexpr int kFinishLineGear = 40;

// What one single-field screen shows and edits.
struct FieldLayout {
  int topic;
  int parameter;
  std::string_view caption;
  std::string_view prompt;
  // The current value after the caption; the plain number form when empty.
  std::function<void(Context&)> printCurrent = {};
  // True when the current line is shown; parameter > 0 when empty.
  std::function<bool(Context&)> showCurrent = {};
  // The decimal editor at the end of the prompt instead of the whole-number editor on row 18.
  bool decimal = false;
};

// A screen that reports an editor result, with its help and exit handling: help shows it again,
// F10 runs the exit handling and shows it again. Returns -88 or the accepted value.
template <typename Screen>
float EditScreen(Context& x, int topic, Screen screen) {
  for (;;) {
    x.run.HelpTopic = topic;
    const entry::EditResult r = screen();
    switch (r.status) {
      case entry::EditStatus::kHelp:
        continue;
      case entry::EditStatus::kEnd:
        x.services.ExitHandling();
        continue;
      case entry::EditStatus::kBack:
        return vehicle::kBackResult;
      case entry::EditStatus::kAccepted:
        return r.value;
    }
  }
}

// The field pattern: the current value, the prompt and the editor; help and the exit handling
// ask again. Returns -88 or the accepted value.
float FieldPattern(Context& x, const FieldLayout& f);

// The active slot's row, as the engine takes it.
inline engine::Row& ActiveRow(Context& x) { return x.run.A[x.run.Slot()]; }

// True when a single field is being changed from a summary screen.
inline bool ChangingOneField(const Context& x) { return x.run.SubField > 0; }

// True when a screen result is the back result.
inline bool IsBack(float result) { return result == vehicle::kBackResult; }

// The ignore-engine warning with its help topics; true when the user goes on, false for F8/Esc.
bool IgnoreEngineWarning(Context& x, int topic, int helpTopic);

}  // namespace shell
