/*
 * Answers the commands that work from a vehicle's run log: the dial-in for one weather, the table
 * of dial-ins for a weather file, and the plot of the logged runs. Each opens a Folder, reads the
 * runs at the asked distance and lets ComputeDialIn judge them; Foresee is the step between,
 * turning a weather into the physics prediction ComputeDialIn needs. The result travels in a
 * Forecast to either the JSON or the text writer. Results go to io.out, and notes on the request
 * to io.err, so that they stay out of JSON output. A request that can't be met leaves as a
 * CommandFault or as kBadInput.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

#include "runlog/dial_in.h"
#include "runlog/log_session.h"
#include "runlog/plot.h"
#include "runlog/run_text.h"
#include "runlog/slip_check.h"
#include "runlog/slip_text.h"
#include "runlog/weather_file.h"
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
  // The bare physics E.T. in the asked weather, before the vehicle's offset; PrintForecast shows
  // it beside that offset.
  double predicted = 0;
  std::vector<LoggedRun> runs;
  DialIn dialIn;
  // Only filled when Foresee reads the log itself; with runs handed in it stays 0.
  std::size_t otherDistance = 0;  // runs logged at the other distance when none at this one
  bool newTrack = false;          // --new-track: no run at the track, the runs of all tracks
  // Counted over every track, and left at 0 when Foresee is handed its runs.
  std::int64_t gauged = 0;        // runs whose air is only a gauge's density altitude
};

// The vehicle's runs at the asked distance, every track (the asked track weighs in through
// its own offset); with `gauge` also those whose air is only a gauge's density altitude.
std::vector<LoggedRun> LoggedRuns(Folder& folder, int slot, bool eighth, std::size_t* otherDistance,
                                  bool gauge) {
  std::unique_ptr<RunLog> log = folder.Log(false);
  // No log and a key of 0 come to the same: an empty list instead of a fault, so that a vehicle
  // without logged runs can still get the prediction alone.
  const std::int64_t key = log ? folder.Key(*log, slot) : 0;
  if (key == 0) return {};
  std::vector<LoggedRun> runs = log->RunsAt(key, std::nullopt, eighth, gauge);
  // The other distance is read only when this one has nothing, and with the same `gauge` choice,
  // so that the count matches what asking for that distance would find. A caller with no use for
  // it passes null.
  if (runs.empty() && otherDistance)
    *otherDistance = log->RunsAt(key, std::nullopt, !eighth, gauge).size();
  return runs;
}

// Predicts by filling a log entry as if the vehicle ran now in `w` and letting the folder derive
// its E.T., then hands that figure and the runs to ComputeDialIn. `known` spares reading the log
// again; its runs must be of the same vehicle and distance, as nothing here checks them. Throws a
// CommandFault when there is no prediction for the distance, or when the track check fails without
// --new-track.
Forecast Foresee(Folder& folder, const Options& o, const Weather& w,
                 const std::vector<LoggedRun>* known = nullptr) {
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
  // This handle serves the track check and the gauge count; LoggedRuns opens its own.
  std::unique_ptr<RunLog> log = folder.Log(false);
  const std::int64_t key = log ? folder.Key(*log, slot) : 0;
  if (!o.track.empty() && o.newTrack) {
    // With --new-track a CommandFault from the track check is an answer, not an error, so it stops
    // here and only sets the flag. Without the option the same fault goes up to the caller with
    // the hint added.
    try {
      CheckTrack(log.get(), key, f.vehicle, o.track);
    } catch (const CommandFault&) {
      // No run of the vehicle at this track yet: the physics and the offset of its runs
      // everywhere carry it there.
      f.newTrack = true;
    }
  } else if (!o.track.empty()) {
    CheckTrack(log.get(), key, f.vehicle, o.track,
               "; for a first visit to a track, add --new-track");
  }
  // Every track's runs count; the asked track weighs in through its own offset.
  f.runs = known ? *known : LoggedRuns(folder, slot, o.eighth, &f.otherDistance, true);
  // A key other than 0 implies an open log, since the key is set to 0 without one; that is why
  // `log` isn't tested again.
  if (!known && key != 0) f.gauged = log->GaugeRunsAt(key, std::nullopt, o.eighth);
  // The ask is filled by position: prediction, density altitude, track. The first two are both
  // doubles, so swapping them would still compile.
  f.dialIn = ComputeDialIn(f.runs, {f.predicted, f.air.densityAltitudeFt, o.track});
  return f;
}

// With `sign`, zero and above get a plus: 0.05 to two decimals gives "+0.05". A small negative
// keeps its minus even when it rounds to zero: -0.001 gives "-0.00".
std::string Fixed(double v, int decimals, bool sign = false) {
  char text[32];
  std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, v);
  return text;
}

Json BandJson(const DialIn& d) {
  if (!d.band) return nullptr;
  Json b = Json::object();
  b["level"] = d.band->level;
  b["low"] = FigureJson(d.band->low, 3);
  b["high"] = FigureJson(d.band->high, 3);
  b["based_on"] = d.band->basedOn;
  return b;
}

// The top-level keys are the same for every forecast: a missing regression, range, band or
// back-test is written as null, not dropped. The reasons in `noBand` and `notOffered` are not
// carried over; the text output shows them.
Json ForecastJson(const Forecast& f, const std::string& distance) {
  const DialIn& d = f.dialIn;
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
  physics["weather_slope_per_1000ft"] = FigureJson(d.physics.weatherSlopePer1000ft, 4);
  physics["track_offset"] = FigureJson(d.physics.trackOffset, 3);
  physics["half_life_runs"] = d.halfLifeRuns;
  j["physics"] = physics;
  if (d.regression) {
    Json g = Json::object();
    g["et"] = FigureJson(d.regression->et, 3);
    g["slope_per_1000ft"] = FigureJson(d.regression->slopePer1000ft, 4);
    g["intercept"] = FigureJson(d.regression->intercept, 3);
    g["runs"] = d.regression->runs;
    g["gauge_runs"] = d.regression->gaugeRuns;
    g["back_test_error"] = FigureJson(d.regression->backTestError, 3);
    j["regression"] = g;
  } else {
    j["regression"] = nullptr;
  }
  j["dial_in"] = FigureJson(d.dialIn, 3);
  j["method"] = d.method;
  // The band's two ends again as a bare pair; `band` adds the level and the number of dial-ins
  // behind it.
  j["range"] = d.band ? Json::array({FigureJson(d.band->low, 3), FigureJson(d.band->high, 3)})
                      : Json(nullptr);
  j["band"] = BandJson(d);
  Json suspects = Json::array();
  for (const SuspectRun& s : d.suspects) {
    Json r = Json::object();
    r["id"] = s.id;
    r["date"] = s.date;
    r["et"] = FigureJson(s.et, 3);
    r["slow_by"] = FigureJson(s.slowBy, 3);
    r["reason"] = s.reason;
    suspects.push_back(r);
  }
  j["suspect_runs"] = suspects;
  j["warnings"] = d.warnings;
  if (d.backTest) {
    Json b = Json::object();
    b["kind"] = "walk-forward";
    b["error"] = FigureJson(d.backTest->error, 3);
    b["runs"] = d.backTest->runs;
    j["back_test"] = b;
  } else {
    j["back_test"] = nullptr;
  }
  return j;
}

// "80 % of your last 18 dial-ins were within -0.04/+0.05 s", or why there is no band.
std::string BandWords(const DialIn& d) {
  if (!d.band) return d.noBand;
  // The band is shown as distances from the dial-in, held to at most 0 below and at least 0 above.
  // For a dial-in of 10.00 and a band of 10.02 to 10.08 the words read "+0.00/+0.08", so the
  // stretch named always includes the dial-in itself, while the ends PrintForecast adds stay 10.02
  // and 10.08.
  return Fixed(100.0 * d.band->level, 0) + " % of your last " + std::to_string(d.band->basedOn) +
         " dial-ins were within " + Fixed(std::min(0.0, d.band->low - d.dialIn), 2, true) + "/" +
         Fixed(std::max(0.0, d.band->high - d.dialIn), 2, true) + " s";
}

void PrintForecast(const Forecast& f, const Options& o, std::ostream& out) {
  const DialIn& d = f.dialIn;
  out << "physics     " << Fixed(d.physics.et, 3) << "  prediction " << Fixed(f.predicted, 2)
      << ", offset " << Fixed(d.physics.offset, 3, true) << " over " << d.physics.runs
      << (d.physics.runs == 1 ? " run" : " runs");
  // A slope or track offset of exactly 0 adds nothing to the offset, so its words are left out.
  if (d.physics.weatherSlopePer1000ft != 0)
    out << " (the log's weather response " << Fixed(d.physics.weatherSlopePer1000ft, 3, true)
        << " s per 1,000 ft on top of the physics')";
  if (d.physics.trackOffset != 0)
    out << " (" << o.track << "'s own " << Fixed(d.physics.trackOffset, 3, true) << " s)";
  if (d.physics.backTestError)
    out << ", back-test error " << Fixed(*d.physics.backTestError, 3) << " s";
  out << "\n";
  if (d.regression) {
    out << "regression  " << Fixed(d.regression->et, 3) << "  " << Fixed(d.regression->intercept, 3)
        << " s at 0 ft, " << Fixed(d.regression->slopePer1000ft, 3, true) << " s per 1,000 ft over "
        << d.regression->runs << " runs";
    if (d.regression->backTestError)
      out << ", back-test error " << Fixed(*d.regression->backTestError, 3) << " s";
    else
      out << ", no back-test (no run in the weather to score it on)";
    out << "\n";
  } else {
    std::string why = "not offered";
    // The prefix is 12 characters long, so "regression: too few runs" becomes "too few runs". The
    // match depends on how ComputeDialIn words its entries: change the prefix there and this falls
    // back to "not offered".
    for (const std::string& r : d.notOffered)
      if (r.starts_with("regression: ")) why = r.substr(12);
    out << "regression  -      " << why << "\n";
  }
  if (f.gauged > 0) {
    // The regression takes the gauge's runs it stands on; the physics has nothing of theirs.
    const std::int64_t used = d.regression ? d.regression->gaugeRuns : 0;
    out << "density altitude from a gauge: " << f.gauged << (f.gauged == 1 ? " run, " : " runs, ");
    if (d.regression)
      out << used << " of them used by the regression";
    else
      out << "kept for the regression (not offered today)";
    out << "; left out of the physics (no weather, so no prediction to compare with)\n";
  }
  out << "dial-in     " << Fixed(d.dialIn, 2) << "   by " << d.method;
  // A half-life of 1000 runs or more goes unmentioned: a run would weigh half only after that many
  // later ones.
  if (d.backTest && d.halfLifeRuns < 1000)
    out << ", a run weighing half after " << d.halfLifeRuns << " later runs";
  out << "\n";
  if (d.backTest)
    out << "back-test   walk-forward over your last " << d.backTest->runs << " runs, each from the"
        << " runs before it: mean miss " << Fixed(d.backTest->error, 3) << " s\n";
  out << "band        " << BandWords(d);
  if (d.band) out << ": " << Fixed(d.band->low, 2) << " to " << Fixed(d.band->high, 2);
  out << "\n";
  for (const SuspectRun& s : d.suspects) {
    out << "left out    #" << s.id << "  " << s.date << "  " << Fixed(s.et, 3) << " s";
    // The mark comes first because a marked run may carry a `slowBy` as well; the racer's reason
    // is then shown, not the figure.
    if (s.marked) {
      out << "  " << s.reason;
    } else if (s.slowBy) {
      out << "  " << Fixed(*s.slowBy, 2) << " s slower than the runs around it (a suspect)";
    }
    out << "\n";
  }
  for (const std::string& w : d.warnings) out << "warning     " << w << "\n";
}

// The day's table: one dial-in a reading of the weather file.
int PredictTable(Options& o, textio::CommandStreams& io) {
  // The elevation comes from the command line because ReadWeatherText takes it along with the
  // file's text and uses one value for the whole file.
  if (o.weather.elevation.empty())
    throw CommandFault{kBadInput, "--weather-file needs the track's --elevation"};
  if (!o.weather.temperature.empty() || !o.weather.barometer.empty() ||
      !o.weather.station.empty() || !o.weather.humidity.empty() || !o.weather.dewPoint.empty())
    throw CommandFault{kBadInput,
                       "--weather-file gives the weather: leave out --temperature, --barometer, "
                       "--station-pressure, --humidity and --dew-point"};
  const WeatherRows rows =
      ReadWeatherText(textio::ReadInput(o.weatherFile, io.in), o.weather.elevation,
                      SlipContext{DefaultUnits(o.units), Today()});
  for (const std::string& w : rows.warnings)
    io.err << "trapwise: warning: " << o.weatherFile << ": " << w << "\n";
  // One faulty reading stops the whole table. All faults are printed before returning, which is
  // why this returns kBadInput instead of throwing at the first.
  if (!rows.faults.empty()) {
    for (const std::string& f : rows.faults)
      io.err << "trapwise: " << o.weatherFile << ": " << f << "\n";
    io.err << "trapwise: no dial-ins were given\n";
    return kBadInput;
  }
  Folder folder;
  // Read once and shared by every row, so all dial-ins of the table stand on the same runs and the
  // log isn't read for them again per reading.
  const std::vector<LoggedRun> runs =
      LoggedRuns(folder, folder.Slot(o.vehicle), o.eighth, nullptr, true);
  std::vector<Forecast> table;
  // One forecast per reading, in file order: both writers below pair table[k] with rows.rows[k] to
  // get the time, so no reading may be skipped here.
  for (const WeatherRow& r : rows.rows) table.push_back(Foresee(folder, o, r.weather, &runs));
  folder.Notes(io.err);
  const std::string distance = o.eighth ? "1/8 mile" : "1/4 mile";
  if (o.json) {
    Json out = Json::array();
    for (std::size_t k = 0; k < table.size(); ++k) {
      Json j = ForecastJson(table[k], distance);
      j["time"] = rows.rows[k].time;
      out.push_back(j);
    }
    io.out << JsonText(out);
    return kSuccess;
  }
  const std::string vehicle = table.front().vehicle;
  io.out << vehicle << ", " << distance << (o.track.empty() ? "" : " at " + o.track) << ", "
         << runs.size() << " logged runs\n";
  io.out << "time              DA ft      CF   dial-in  by          band\n";
  for (std::size_t k = 0; k < table.size(); ++k) {
    const Forecast& f = table[k];
    char line[160];
    // The time is cut to 16 characters to keep its column, and the method's column of 10 just fits
    // "regression".
    std::snprintf(line, sizeof line, "%-16s %6.0f  %6.3f  %7.2f  %-10s  ",
                  rows.rows[k].time.substr(0, 16).c_str(), f.air.densityAltitudeFt,
                  f.air.correctionFactor, f.dialIn.dialIn, f.dialIn.method.c_str());
    io.out << line
           << (f.dialIn.band ? Fixed(f.dialIn.band->low, 2) + " to " + Fixed(f.dialIn.band->high, 2)
                             : std::string("-"))
           << "\n";
  }
  // What holds for every row is said once, below the table.
  const DialIn& last = table.back().dialIn;
  io.out << "band        " << BandWords(last) << "\n";
  // Only tells whether a warning was printed already; the lines come out in the order the rows
  // first raise them, not in the set's order.
  std::set<std::string> said;
  for (const Forecast& f : table)
    for (const std::string& w : f.dialIn.warnings)
      if (said.insert(w).second) io.out << "warning     " << w << "\n";
  return kSuccess;
}

}  // namespace

// Without a weather file, gives one dial-in for the weather in the options. The weather is read
// before the folder is opened, and the notes go to io.err in JSON mode too.
int Predict(Options& o, textio::CommandStreams& io) {
  if (!o.weatherFile.empty()) return PredictTable(o, io);
  const Units units = DefaultUnits(o.units);
  const Weather w = ReadWeather(o.weather, units, io.err);
  Folder folder;
  const Forecast f = Foresee(folder, o, w);
  folder.Notes(io.err);
  const std::string distance = o.eighth ? "1/8 mile" : "1/4 mile";
  if (f.newTrack)
    io.err << "trapwise: note: no run of " << f.vehicle << " is logged at " << o.track
           << " yet; the dial-in comes from its runs at every track\n";
  // Gauge runs count here, so a log holding nothing else doesn't bring this note. With six runs
  // logged at the 1/8 mile and the 1/4 asked, it ends "(6 logged at the 1/8 mile: ask with
  // --eighth)".
  if (f.runs.empty())
    io.err << "trapwise: note: no " << distance << " runs of " << f.vehicle
           << " are logged; the dial-in is the prediction alone"
           << (f.otherDistance == 0
                   ? ""
                   : " (" + std::to_string(f.otherDistance) + " logged at the " +
                         (o.eighth ? "1/4" : "1/8") +
                         " mile: " + (o.eighth ? "leave out --eighth" : "ask with --eighth") + ")")
           << "\n";
  if (o.json) {
    io.out << JsonText(ForecastJson(f, distance));
    return kSuccess;
  }
  // Density altitude is held in feet and turned into the racer's units only for this line; the
  // JSON and the weather-file table keep feet.
  io.out << f.vehicle << ", " << distance << (o.track.empty() ? "" : " at " + o.track)
         << ": density altitude "
         << Fixed(Shown(Quantity::kLength, units, f.air.densityAltitudeFt), 0) << " "
         << UnitName(Quantity::kLength, units) << ", correction factor "
         << Fixed(f.air.correctionFactor, 3) << "\n";
  PrintForecast(f, o, io.out);
  return kSuccess;
}

// Draws the runs with the physics prediction moved by the vehicle's offset, the regression line
// where there is one, and the dial-in when a weather is given. The fit uses every track's runs; a
// named track only narrows which are drawn.
int Plot(Options& o, textio::CommandStreams& io) {
  Folder folder;
  PlotData data;
  const int slot = folder.Slot(o.vehicle);
  const VehicleCopy copy = folder.Copy(slot);
  data.vehicle = textio::NameText(copy.name);
  data.distance = o.eighth ? "1/8 mile" : "1/4 mile";
  data.track = o.track;
  data.byDate = o.x == "date";
  {
    // The block closes this log before LoggedRuns opens another.
    std::unique_ptr<RunLog> log = folder.Log(false);
    CheckTrack(log.get(), log ? folder.Key(*log, slot) : 0, data.vehicle, o.track);
  }
  // The plot draws each run's physics square: the runs of a gauge, with none, stay out.
  const std::vector<LoggedRun> runs = LoggedRuns(folder, slot, o.eighth, nullptr, false);
  // Both branches below fill it, and the code after them reads it without a test.
  std::optional<DialIn> d;
  // Handing over `runs` keeps the fit to the runs with a prediction. Predict lets gauge runs into
  // the regression, so its line can differ from the one drawn here.
  if (o.weather.Any()) {
    const Forecast f =
        Foresee(folder, o, ReadWeather(o.weather, DefaultUnits(o.units), io.err), &runs);
    data.dialInDensityAltitudeFt = f.air.densityAltitudeFt;
    data.dialInEt = f.dialIn.dialIn;
    if (f.dialIn.band) data.dialInRange = std::make_pair(f.dialIn.band->low, f.dialIn.band->high);
    d = f.dialIn;
  } else {
    // No day asked: the offset at the middle of the logged density altitudes.
    double mean = 0;
    // Dividing inside the loop leaves the mean at 0 for an empty log, with no division by zero.
    // Runs at 1,000 and 3,000 ft add 500 and 1,500, giving 2,000.
    for (const LoggedRun& r : runs) mean += r.densityAltitudeFt / static_cast<double>(runs.size());
    // The prediction is given as 0 because only the offset and the regression are read from this
    // result; its E.T. and dial-in mean nothing and are not passed to the plot.
    d = ComputeDialIn(runs, {0, mean, o.track});
  }
  // The squares are the physics prediction plus the vehicle's offset, where the dial-in puts
  // them; each mark keeps its run's date.
  if (!runs.empty()) data.offset = d->physics.offset;
  const double offset = data.offset.value_or(0);
  // Judged before the track filter: a run is measured against the runs around it on every track,
  // and judged[i] must line up with runs[i]. Filtering first could change the verdicts.
  const std::vector<std::optional<SuspectRun>> judged = JudgeRuns(runs);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const LoggedRun& r = runs[i];
    if (!o.track.empty() && !SameName(r.track, o.track)) continue;
    // Filled by position: density altitude, actual E.T., shifted prediction, date. A prediction of
    // 10.20 with an offset of +0.05 is drawn at 10.25.
    PlotRun p{r.densityAltitudeFt, r.actualEt, r.predictedEt + offset, r.date};
    // Left-out runs are still drawn, only flagged, and a hand mark wins over the program's own
    // suspicion.
    if (judged[i]) p.leftOut = judged[i]->marked ? LeftOut::kMarked : LeftOut::kSuspect;
    data.runs.push_back(p);
  }
  if (d->regression) {
    data.intercept = d->regression->intercept;
    data.slopePer1000ft = d->regression->slopePer1000ft;
  }
  folder.Notes(io.err);
  // Tests the runs to be drawn, not the runs read: a track filter that matches nothing ends here
  // too. The plot is written all the same.
  if (data.runs.empty())
    io.err << "trapwise: note: no " << data.distance << " runs of " << data.vehicle
           << " are logged\n";
  // An empty text means the plot was written; otherwise it is the reason, passed on with the path
  // in front.
  const std::string fault = WritePlot(data, o.out);
  if (!fault.empty()) throw CommandFault{kBadInput, o.out + ": " + fault};
  io.out << "drew " << data.runs.size() << (data.runs.size() == 1 ? " run" : " runs") << " of "
         << data.vehicle << " into " << std::filesystem::absolute(o.out).string() << "\n";
  return kSuccess;
}

}  // namespace runlog
