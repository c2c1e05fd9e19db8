// `runs stats`: the bracket figures of a vehicle's logged runs as text or JSON.
#include <cstdio>

#include "runlog/bracket.h"
#include "runlog/log_session.h"
#include "runlog/run_text.h"
#include "runlog/slip_check.h"
#include "textio/session.h"
#include "textio/vehicle_text.h"

namespace runlog {

namespace {

using textio::CommandFault;

// Formats a figure for the text output, with a dash for a missing one. With sign set, positive
// values get a plus: 0.031 to three decimals becomes "+0.031".
std::string Fixed(const std::optional<double>& v, int decimals, bool sign = false) {
  if (!v) return "-";
  char text[32];
  std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, *v);
  return text;
}

Json SpreadJson(const Spread& s) {
  Json j = Json::object();
  j["runs"] = s.runs;
  j["mean"] = FigureJson(s.mean, 3);
  j["spread"] = FigureJson(s.spread, 3);
  return j;
}

Json PickedJson(const std::optional<PickedRun>& p) {
  // A run that was not found becomes a JSON null, so the key stays in the output.
  if (!p) return nullptr;
  Json j = Json::object();
  j["id"] = p->id;
  j["date"] = p->date;
  j["et"] = FigureJson(p->et, 3);
  j["off_the_dial"] = FigureJson(p->offTheDial, 3);
  j["package"] = FigureJson(p->package, 3);
  return j;
}

// "0.512 mean, 0.031 spread over 12 runs"
std::string SpreadText(const Spread& s, bool sign = false) {
  // With at least one run the mean is set. A single run has no spread and reads "0.512 mean over 1
  // run".
  if (s.runs == 0) return "-";
  return Fixed(s.mean, 3, sign) + " mean" +
         (s.spread ? ", " + Fixed(s.spread, 3) + " spread" : "") + " over " +
         std::to_string(s.runs) + (s.runs == 1 ? " run" : " runs");
}

// Gives for example "run 12, 2026-06-14: 10.032, off the dial +0.032, package 0.054"; the parts a
// run has no value for are left out.
std::string PickedText(const PickedRun& p) {
  return "run " + std::to_string(p.id) + ", " + p.date + ": " + Fixed(p.et, 3) +
         (p.offTheDial ? ", off the dial " + Fixed(p.offTheDial, 3, true) : "") +
         (p.package ? ", package " + Fixed(p.package, 3) : "");
}

}  // namespace

// Settles the date, vehicle and track first, then gathers the matching runs through a callback,
// has ComputeBracket work them out once, and writes the same figures as JSON or as text.
int Stats(Options& o, textio::CommandStreams& io) {
  std::string since;
  if (!o.since.empty()) {
    since = IsoDate(o.since);
    // An empty result is taken as a malformed date and ends the command before the log is opened.
    if (since.empty())
      throw CommandFault{
          textio::kUsageError,
          "runs stats: --since \"" + o.since + "\" is not a date of ISO 8601 (2026-06-14)",
          "runs stats"};
  }
  Folder folder;
  std::unique_ptr<RunLog> log = folder.Log(false);
  Filter filter;
  std::string name;
  filter.vehicle = ListedKey(folder, log.get(), o.vehicle, name, io.err);
  if (!o.track.empty()) {
    CheckTrack(log.get(), filter.vehicle, name, o.track);
    filter.track = o.track;
  }
  std::vector<BracketRun> runs;
  auto each = [&](const LogEntry& e) {
    const Slip& s = e.slip;
    // A run's dial-in is for its finish line: the eighth's figures are those of the runs that
    // ended there.
    const std::optional<double> et =
        o.eighth ? (s.quarterEt ? std::nullopt : s.eighthEt) : s.quarterEt;
    // The dates compare as text, which follows the calendar while both are written year-month-day.
    // A run on the since date itself is kept.
    if (!et || (!since.empty() && s.date < since)) return;
    // The values must follow the field order of BracketRun: reaction and sixty have the same type,
    // so swapping them would still compile.
    runs.push_back({e.id, s.date, s.reaction, s.sixty, *et, s.dialIn});
  };
  // With no log or a vehicle key of 0 nothing is read, and the figures below are those of an empty
  // list.
  if (log && *filter.vehicle != 0) log->Each(filter, false, each);
  const BracketFigures f = ComputeBracket(runs);
  const std::string distance = o.eighth ? "1/8 mile" : "1/4 mile";
  // This branch comes before the test for no runs, so JSON output is a full object even then, with
  // runs at 0.
  if (o.json) {
    Json j = Json::object();
    j["vehicle"] = name;
    j["distance"] = distance;
    j["track"] = o.track.empty() ? Json(nullptr) : Json(o.track);
    j["since"] = since.empty() ? Json(nullptr) : Json(since);
    j["runs"] = f.runs;
    j["reaction"] = SpreadJson(f.reaction);
    j["sixty"] = SpreadJson(f.sixty);
    j["off_the_dial"] = SpreadJson(f.offTheDial);
    j["break_outs"] = f.breakOuts;
    // A share from 0 to 1 here; the text output shows it as a percentage.
    j["break_out_share"] = FigureJson(f.breakOutShare, 3);
    j["package"] = SpreadJson(f.package);
    j["red_lights"] = f.redLights;
    j["best"] = PickedJson(f.best);
    j["closest"] = PickedJson(f.closest);
    return textio::WriteOutput(j.dump(2) + "\n", io.out, io.err);
  }
  // The notice goes to the error stream, leaving the output empty, and having no runs still counts
  // as success.
  if (f.runs == 0) {
    io.err << "trapwise: no " << distance << " runs of " << name << " are logged"
           << (o.track.empty() ? "" : " at " + o.track) << (since.empty() ? "" : " since " + since)
           << "\n";
    return textio::kSuccess;
  }
  std::string text = name + ", " + distance + (o.track.empty() ? "" : " at " + o.track) +
                     (since.empty() ? "" : " since " + since) + ": " + std::to_string(f.runs) +
                     (f.runs == 1 ? " run\n" : " runs\n");
  char line[200];
  // The rows share one buffer, so each is appended to text before the next overwrites it. Labels
  // are padded to 15 columns to line the figures up.
  auto row = [&](const char* label, const std::string& what) {
    std::snprintf(line, sizeof line, "%-15s %s\n", label, what.c_str());
    text += line;
  };
  row("reaction time", SpreadText(f.reaction) + "; " + std::to_string(f.redLights) +
                           (f.redLights == 1 ? " red light" : " red lights"));
  row("60 ft", SpreadText(f.sixty));
  // The sign tells early from late at a glance. Three break-outs in 12 runs with a dial-in add ";
  // 3 break-outs (25 %)"; without any dial-in there is no share and the clause is dropped.
  row("off the dial",
      SpreadText(f.offTheDial, true) +
          (f.breakOutShare ? "; " + std::to_string(f.breakOuts) +
                                 (f.breakOuts == 1 ? " break-out (" : " break-outs (") +
                                 Fixed(*f.breakOutShare * 100, 0) + " %)"
                           : ""));
  row("package", SpreadText(f.package));
  row("best E.T.", f.best ? PickedText(*f.best) : "-");
  row("closest", f.closest ? PickedText(*f.closest)
                           : "- (no run with a dial-in and reaction time, on or over the dial)");
  return textio::WriteOutput(text, io.out, io.err);
}

}  // namespace runlog
