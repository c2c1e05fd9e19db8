#include "shell/report_navigation.h"

#include <optional>

#include "devices/get_key.h"
#include "devices/keys.h"
#include "engine/speed_relations.h"
#include "reports/engine_statistics.h"
#include "reports/part_ratings.h"
#include "reports/results.h"
#include "reports/summaries.h"
#include "shell/fields/field_change.h"
#include "shell/print_chain.h"
#include "vehicle/database_screen.h"
#include "vehicle/help_topics.h"
#include "vehicle/line_input.h"

namespace shell {

namespace {

namespace keys = devices::keys;
using Kind = ReportStep::Kind;

constexpr int kBatchRow = 8;

namespace topic = vehicle::topic;

int HelpTopicOf(ReportScreen s) {
  switch (s) {
    case ReportScreen::kResults:
      return topic::kResults;
    case ReportScreen::kEngineStatistics:
      return topic::kEngineStatistics;
    case ReportScreen::kVehicleSummary:
      return topic::kVehicleSummary;
    case ReportScreen::kEngineSummary:
      return topic::kEngineSummary;
    case ReportScreen::kPartRatings:
      return topic::kPartRatings;
  }
  return topic::kResults;
}

bool IsSummary(ReportScreen s) {
  return s == ReportScreen::kVehicleSummary || s == ReportScreen::kEngineSummary;
}

bool PredictionExists(const Context& x) { return x.held.prediction.QuarterEt() > 0; }

// The results display: LastComputed is the slot shown, then the results screen. The printer
// port read from the configuration stays as it is.
void ResultsDisplay(Context& x) {
  x.run.LastComputed = x.run.Slot();
  reports::ShowResults(x.c, x.run, x.held.prediction);
}

void Draw(Context& x, ReportScreen s) {
  switch (s) {
    case ReportScreen::kResults:
      ResultsDisplay(x);
      break;
    case ReportScreen::kVehicleSummary:
      x.c.screen.Clear();
      reports::ShowVehicleSummary(x.c, x.run);
      break;
    case ReportScreen::kEngineStatistics:
      reports::ShowEngineStatistics(x.c, x.run, x.held.prediction);
      break;
    case ReportScreen::kEngineSummary:
      x.c.screen.Clear();
      reports::ShowEngineSummary(x.c, x.run);
      break;
    case ReportScreen::kPartRatings:
      reports::ShowPartRatings(x.c, x.run, x.held.prediction);
      break;
  }
}

// Reads one key of a report screen; it is kept as the last key read (the batch step looks at
// it).
std::string ReadKey(Context& x, ReportScreen s) {
  x.run.HelpTopic = HelpTopicOf(s);
  std::string k = devices::GetKey(x.c);
  x.run.LastKey = k;
  return k;
}

// The database screen. A loaded vehicle is computed, with its RPM worked out from its MPH first
// when `rpmFirst`; without a load the screen `otherwise` follows.
ReportStep Database(Context& x, bool rpmFirst, ReportScreen otherwise) {
  if (vehicle::DatabaseScreen(x.c, x.run, x.services) != 1) return ReportStep::Show(otherwise);
  if (rpmFirst) engine::CalculateRPM(x.run.A[x.run.Slot()], x.c);
  return ReportStep::Compute();
}

// F7: the print chain from this screen, each screen of the set drawn as the navigation draws it.
ReportStep PrintFrom(Context& x, ReportScreen from) {
  return PrintChain(x, from, [&x](ReportScreen s) { Draw(x, s); });
}

// The control keys, acted on alike on every report screen; nothing for any other key.
std::optional<ReportStep> ControlKey(Context& x, const std::string& k, ReportScreen current) {
  const bool analysis = HasEngineAnalysis(x);
  if (k == keys::kCtrlA) {
    if (current == ReportScreen::kPartRatings) {
      x.c.Beep();
      return ReportStep::Stay();
    }
    if (!analysis || !PredictionExists(x)) return ReportStep::Stay();
    return ReportStep::Show(ReportScreen::kPartRatings);
  }
  if (k == keys::kCtrlD) return Database(x, true, ReportScreen::kResults);
  if (k == keys::kCtrlR) return ReportStep::Show(ReportScreen::kResults);
  if (k == keys::kCtrlS) {
    return analysis ? ReportStep::Show(ReportScreen::kEngineStatistics) : ReportStep::Stay();
  }
  if (k == keys::kCtrlV) return ReportStep::Show(ReportScreen::kVehicleSummary);
  if (k == keys::kCtrlE) {
    if (analysis) return ReportStep::Show(ReportScreen::kEngineSummary);
    x.c.screen.Clear();
    return ReportStep::Show(ReportScreen::kResults);
  }
  return std::nullopt;
}

// F1, F4 and F10, which every report screen handles the same way.
std::optional<ReportStep> CommonKey(Context& x, const std::string& k, ReportScreen current) {
  if (k == keys::kF1) {
    x.services.Help(HelpTopicOf(current), 0);
    return ReportStep::Show(current);
  }
  if (k == keys::kF4) return Database(x, false, current);
  if (k == keys::kF10) {
    if (current == ReportScreen::kVehicleSummary || current == ReportScreen::kEngineSummary) {
      x.c.screen.Locate(24, 1);
      x.c.screen.Print(keys::kBlankLine);
    }
    x.services.ExitHandling();
    return ReportStep::Show(current);
  }
  return std::nullopt;
}

ReportStep ResultsKey(Context& x, const std::string& k) {
  if (k == keys::kShiftF1) {
    x.services.Help(topic::kResultsMore, 0);
    return ReportStep::Show(ReportScreen::kResults);
  }
  if (k == keys::kF2) return ReportStep::NewVehicle();
  if (k == keys::kF7) return PrintFrom(x, ReportScreen::kResults);
  if (k == keys::kEnter) {
    const float mode = x.run.P(vehicle::kModeCode);
    const bool engineScreens =
        mode == vehicle::mode::kEngineAnalysis || mode == vehicle::mode::kEngineTest;
    return ReportStep::Show(engineScreens ? ReportScreen::kEngineStatistics
                                          : ReportScreen::kVehicleSummary);
  }
  x.c.Beep();
  return ReportStep::Stay();
}

ReportStep VehicleSummaryKey(Context& x, const std::string& k) {
  const bool analysis = HasEngineAnalysis(x);
  if (k == keys::kF2) return ReportStep::NewVehicle();
  if (k == keys::kF7) return PrintFrom(x, ReportScreen::kVehicleSummary);
  if (k == keys::kF8) {
    return ReportStep::Show(analysis ? ReportScreen::kEngineStatistics : ReportScreen::kResults);
  }
  if (k == keys::kEnter) {
    if (analysis) return ReportStep::Show(ReportScreen::kEngineSummary);
    x.c.screen.Clear();
    return ReportStep::Show(ReportScreen::kResults);
  }
  if (const int field = VehicleFieldNumber(k); field > 0) return ChangeVehicleField(x, field);
  x.c.Beep();
  return ReportStep::Stay();
}

ReportStep EngineStatisticsKey(Context& x, const std::string& k) {
  if (k == keys::kF2) return ReportStep::NewVehicle();
  if (k == keys::kF3) {
    if (HasEngineAnalysis(x) && PredictionExists(x)) {
      return ReportStep::Show(ReportScreen::kPartRatings);
    }
  } else if (k == keys::kF8) {
    return ReportStep::Show(ReportScreen::kResults);
  } else if (k == keys::kEnter) {
    return ReportStep::Show(ReportScreen::kVehicleSummary);
  } else if (k == keys::kShiftF8) {
    return BatchRecomputation(x);
  }
  x.c.Beep();
  return ReportStep::Stay();
}

ReportStep EngineSummaryKey(Context& x, const std::string& k) {
  if (k == keys::kF2) return ReportStep::NewVehicle();
  if (k == keys::kF8) return ReportStep::Show(ReportScreen::kVehicleSummary);
  if (k == keys::kEnter) return ReportStep::Show(ReportScreen::kResults);
  if (const int field = EngineFieldNumber(k); field > 0) return ChangeEngineField(x, field);
  x.c.Beep();
  return ReportStep::Stay();
}

ReportStep PartRatingsKey(Context& x, const std::string& k) {
  if (k == keys::kF7) return PrintFrom(x, ReportScreen::kPartRatings);
  if (k == keys::kF8 || k == keys::kEsc) return ReportStep::Show(ReportScreen::kEngineStatistics);
  if (k == keys::kEnter) return ReportStep::Show(ReportScreen::kEngineSummary);
  x.c.Beep();
  return ReportStep::Stay();
}

ReportStep Act(Context& x, ReportScreen current, const std::string& k) {
  if (auto step = ControlKey(x, k, current)) return *step;
  if (auto step = CommonKey(x, k, current)) return *step;
  switch (current) {
    case ReportScreen::kResults:
      return ResultsKey(x, k);
    case ReportScreen::kVehicleSummary:
      return VehicleSummaryKey(x, k);
    case ReportScreen::kEngineStatistics:
      return EngineStatisticsKey(x, k);
    case ReportScreen::kEngineSummary:
      return EngineSummaryKey(x, k);
    case ReportScreen::kPartRatings:
      return PartRatingsKey(x, k);
  }
  x.c.Beep();
  return ReportStep::Stay();
}

}  // namespace

bool HasEngineAnalysis(const Context& x) {
  return x.run.A[x.run.Slot()][vehicle::kModeCode] == vehicle::mode::kEngineAnalysis;
}

NavigationEnd Navigate(Context& x, ReportScreen start) {
  ReportScreen current = start;
  bool draw = true;
  for (;;) {
    if (draw) Draw(x, current);
    draw = false;
    const ReportStep step = Act(x, current, ReadKey(x, current));
    switch (step.kind) {
      case Kind::kStay:
        break;
      case Kind::kShow:
        // The results of an engine test are drawn over the screen as it is, which must not be
        // a summary: from a summary they start on a cleared screen.
        if (step.screen == ReportScreen::kResults && IsSummary(current)) x.c.screen.Clear();
        current = step.screen;
        draw = true;
        break;
      case Kind::kCompute:
        return NavigationEnd::kCompute;
      case Kind::kVehicleCycle:
        return NavigationEnd::kVehicleCycle;
    }
  }
}

ReportStep BatchRecomputation(Context& x) {
  vehicle::Run& run = x.run;
  devices::Screen& s = x.c.screen;
  s.Clear();
  s.Locate(kBatchRow, 1);
  s.Print("Enter start point: ");
  const int start = vehicle::ReadNumber(x.c);
  // The start is a slot that holds a vehicle: up to the one before the next free slot, or the
  // last slot itself when a full database has its vehicle there. An empty slot has nothing to
  // compute and is refused like any other number.
  const bool lastOfFull = start == vehicle::kMaxVehicles && vehicle::SlotInUse(run, start);
  if (start >= 1 && start <= vehicle::kMaxVehicles && (start < run.NextFree || lastOfFull)) {
    run.AC = static_cast<float>(start);
    run.DbChanged = 1;
    // The computation run goes on through the following slots while the last key is Shift-F8.
    run.LastKey = keys::kShiftF8;
    return ReportStep::Compute();
  }
  s.Clear();
  return ReportStep::Show(ReportScreen::kVehicleSummary);
}

}  // namespace shell
