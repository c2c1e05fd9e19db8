#include <cstdio>
#include <filesystem>

#include "runlog/dial_in.h"
#include "runlog/log_session.h"
#include "runlog/plot.h"
#include "runlog/run_text.h"
#include "textio/session.h"
#include "textio/vehicle_text.h"

namespace runlog {

namespace {

using textio::CommandFault;
using textio::kBadInput;
using textio::kSuccess;

// The dial-in of the vehicle in the weather, from its logged runs at the distance.
struct Forecast {
  std::string vehicle;
  Air air;
  double predicted = 0;
  std::vector<LoggedRun> runs;
  DialIn dialIn;
  std::size_t otherDistance = 0;  // runs logged at the other distance when none at this one
  bool newTrack = false;          // --new-track: no run at the track, the runs of all tracks
};

Forecast Foresee(Folder& folder, const Options& o, const Weather& w) {
  Forecast f;
  const int slot = folder.Slot(o.vehicle);
  const VehicleCopy copy = folder.Copy(slot);
  f.vehicle = textio::NameText(copy.name);
  f.air = ComputeAir(w);
  LogEntry now;
  now.vehicle = f.vehicle;
  now.copy = copy;
  now.slip.weather = w;
  folder.Derive(now);
  const std::optional<double> et = o.eighth ? now.predicted.eighthEt : now.predicted.quarterEt;
  if (!et)
    throw CommandFault{kBadInput, "the program predicts no " +
                                      std::string(o.eighth ? "1/8" : "1/4") + " mile E.T. for " +
                                      f.vehicle};
  f.predicted = *et;
  std::unique_ptr<RunLog> log = folder.Log(false);
  std::optional<std::string> track =
      o.track.empty() ? std::nullopt : std::optional<std::string>(o.track);
  const std::int64_t key = log ? folder.Key(*log, slot) : 0;
  if (track && o.newTrack) {
    try {
      CheckTrack(log.get(), key, f.vehicle, o.track);
    } catch (const CommandFault&) {
      // No run of the vehicle at this track yet: the physics and the offset of its runs
      // everywhere carry it there.
      track.reset();
      f.newTrack = true;
    }
  } else if (track) {
    CheckTrack(log.get(), key, f.vehicle, o.track,
               "; for a first visit to a track, add --new-track");
  }
  if (key != 0) f.runs = log->RunsAt(key, track, o.eighth);
  f.dialIn = ComputeDialIn(f.runs, f.predicted, f.air.densityAltitudeFt);
  if (f.runs.empty() && key != 0) f.otherDistance = log->RunsAt(key, track, !o.eighth).size();
  return f;
}

std::string Fixed(double v, int decimals, bool sign = false) {
  char text[32];
  std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, v);
  return text;
}

}  // namespace

int Predict(Options& o, textio::CommandStreams& io) {
  const Weather w = ReadWeather(o.weather, DefaultUnits(o.units), io.err);
  Folder folder;
  const Forecast f = Foresee(folder, o, w);
  folder.Notes(io.err);
  const std::string distance = o.eighth ? "1/8 mile" : "1/4 mile";
  const DialIn& d = f.dialIn;
  if (f.newTrack)
    io.err << "trapwise: note: no run of " << f.vehicle << " is logged at " << o.track
           << " yet; the dial-in comes from its runs at every track\n";
  if (f.runs.empty())
    io.err << "trapwise: note: no " << distance << " runs of " << f.vehicle << " are logged"
           << (o.track.empty() ? "" : " at " + o.track) << "; the dial-in is the prediction alone"
           << (f.otherDistance == 0
                   ? ""
                   : " (" + std::to_string(f.otherDistance) + " logged at the " +
                         (o.eighth ? "1/4" : "1/8") +
                         " mile: " + (o.eighth ? "leave out --eighth" : "ask with --eighth") + ")")
           << "\n";
  if (o.json) {
    Json j = Json::object();
    j["vehicle"] = f.vehicle;
    j["distance"] = distance;
    j["density_altitude"] = FigureJson(f.air.densityAltitudeFt, 0);
    j["correction_factor"] = FigureJson(f.air.correctionFactor, 4);
    Json physics = Json::object();
    physics["et"] = FigureJson(d.physics.et, 3);
    physics["offset"] = FigureJson(d.physics.offset, 3);
    physics["runs"] = d.physics.runs;
    physics["back_test_error"] = FigureJson(d.physics.backTestError, 3);
    j["physics"] = physics;
    if (d.regression) {
      Json g = Json::object();
      g["et"] = FigureJson(d.regression->et, 3);
      g["slope_per_1000ft"] = FigureJson(d.regression->slopePer1000ft, 4);
      g["intercept"] = FigureJson(d.regression->intercept, 3);
      g["runs"] = d.regression->runs;
      g["back_test_error"] = FigureJson(d.regression->backTestError, 3);
      j["regression"] = g;
    } else {
      j["regression"] = nullptr;
    }
    j["dial_in"] = FigureJson(d.dialIn, 3);
    j["method"] = d.method;
    j["range"] = d.range
                     ? Json::array({FigureJson(d.range->first, 3), FigureJson(d.range->second, 3)})
                     : Json(nullptr);
    io.out << JsonText(j);
    return kSuccess;
  }
  io.out << f.vehicle << ", " << distance << (o.track.empty() ? "" : " at " + o.track)
         << ": density altitude " << Fixed(f.air.densityAltitudeFt, 0) << " ft, correction factor "
         << Fixed(f.air.correctionFactor, 3) << "\n";
  io.out << "physics     " << Fixed(d.physics.et, 3) << "  prediction " << Fixed(f.predicted, 2)
         << ", offset " << Fixed(d.physics.offset, 3, true) << " over " << d.physics.runs
         << (d.physics.runs == 1 ? " run" : " runs");
  if (d.physics.backTestError)
    io.out << ", back-test error " << Fixed(*d.physics.backTestError, 3) << " s";
  io.out << "\n";
  if (d.regression) {
    io.out << "regression  " << Fixed(d.regression->et, 3) << "  "
           << Fixed(d.regression->intercept, 3) << " s at 0 ft, "
           << Fixed(d.regression->slopePer1000ft, 3, true) << " s per 1,000 ft over "
           << d.regression->runs << " runs, back-test error "
           << Fixed(d.regression->backTestError, 3) << " s\n";
  } else {
    io.out << "regression  -      needs 3 runs at different density altitudes\n";
  }
  io.out << "dial-in     " << Fixed(d.dialIn, 2) << "   by " << d.method;
  if (d.range)
    io.out << ", expect " << Fixed(d.range->first, 2) << " to " << Fixed(d.range->second, 2);
  io.out << "\n";
  return kSuccess;
}

namespace {

// The runs of the picture with their dates: those the dial-in takes (a logged E.T. and a
// prediction at the distance), each square the prediction plus `offset`.
std::vector<PlotRun> DatedRuns(Folder& folder, const Options& o, int slot, double offset) {
  std::vector<PlotRun> out;
  std::unique_ptr<RunLog> log = folder.Log(false);
  const std::int64_t key = log ? folder.Key(*log, slot) : 0;
  if (key == 0) return out;
  Filter filter;
  filter.vehicle = key;
  if (!o.track.empty()) filter.track = o.track;
  for (const LogEntry& e : log->Entries(filter)) {
    const std::optional<double> et = o.eighth ? e.slip.eighthEt : e.slip.quarterEt;
    const std::optional<double> predicted = o.eighth ? e.predicted.eighthEt : e.predicted.quarterEt;
    if (!et || !predicted) continue;
    out.push_back({e.air.densityAltitudeFt, *et, *predicted + offset, e.slip.date});
  }
  return out;
}

}  // namespace

int Plot(Options& o, textio::CommandStreams& io) {
  Folder folder;
  PlotData data;
  const int slot = folder.Slot(o.vehicle);
  const VehicleCopy copy = folder.Copy(slot);
  data.vehicle = textio::NameText(copy.name);
  data.distance = o.eighth ? "1/8 mile" : "1/4 mile";
  data.track = o.track;
  data.byDate = o.x == "date";
  std::optional<Forecast> f;
  if (o.weather.Any()) {
    f = Foresee(folder, o, ReadWeather(o.weather, DefaultUnits(o.units), io.err));
    data.dialInDensityAltitudeFt = f->air.densityAltitudeFt;
    data.dialInEt = f->dialIn.dialIn;
    data.dialInRange = f->dialIn.range;
  } else {
    std::unique_ptr<RunLog> log = folder.Log(false);
    f = Forecast{};
    const std::int64_t key = log ? folder.Key(*log, slot) : 0;
    CheckTrack(log.get(), key, data.vehicle, o.track);
    if (key != 0)
      f->runs = log->RunsAt(
          key, o.track.empty() ? std::nullopt : std::optional<std::string>(o.track), o.eighth);
    f->dialIn = ComputeDialIn(f->runs, 0, 0);
  }
  // The squares are the physics prediction plus the vehicle's offset, where the dial-in puts
  // them; each mark keeps its run's date.
  if (!f->runs.empty()) data.offset = f->dialIn.physics.offset;
  data.runs = DatedRuns(folder, o, slot, data.offset.value_or(0));
  if (f->dialIn.regression) {
    data.intercept = f->dialIn.regression->intercept;
    data.slopePer1000ft = f->dialIn.regression->slopePer1000ft;
  }
  folder.Notes(io.err);
  if (data.runs.empty())
    io.err << "trapwise: note: no " << data.distance << " runs of " << data.vehicle
           << " are logged\n";
  const std::string fault = WritePlot(data, o.out);
  if (!fault.empty()) throw CommandFault{kBadInput, o.out + ": " + fault};
  io.out << "drew " << data.runs.size() << (data.runs.size() == 1 ? " run" : " runs") << " of "
         << data.vehicle << " into " << std::filesystem::absolute(o.out).string() << "\n";
  return kSuccess;
}

}  // namespace runlog
