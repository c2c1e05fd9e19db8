// The picture of a vehicle's log: logged E.T.s against density altitude, the regression line,
// each run's physics prediction and the asked day's dial-in with its 80 % band, as SVG or PNG.
// Runs left out of the dial-in have a marker of their own.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runlog {

// Why a run is left out of the dial-in: not at all, a suspect (slow against the runs around
// it), or marked by the racer.
enum class LeftOut { kNo, kSuspect, kMarked };

// One logged run on the picture.
struct PlotRun {
  double densityAltitudeFt = 0;
  double actualEt = 0;
  double predictedEt = 0;  // its physics prediction, plus PlotData::offset when that is given
  std::string date = {};   // when it was run (ISO 8601), the tooltip of its mark in an SVG
  LeftOut leftOut = LeftOut::kNo;
};

// Everything the picture shows.
struct PlotData {
  std::string vehicle;   // the vehicle's name, in the title
  std::string distance;  // "1/4 mile" or "1/8 mile"
  std::string track;     // the runs' track, in the title; empty: all tracks
  // The vehicle's offset, added to each run's physics prediction (the legend says so).
  std::optional<double> offset;
  // The season over time: E.T. and each run's actual minus physics against the date.
  bool byDate = false;
  std::vector<PlotRun> runs;
  // The regression line E.T. = intercept + slopePer1000ft * DA / 1000 (3 runs at least).
  std::optional<double> intercept;
  std::optional<double> slopePer1000ft;
  // The asked weather's dial-in: its density altitude, E.T. and 80 % band.
  std::optional<double> dialInDensityAltitudeFt;
  std::optional<double> dialInEt;
  std::optional<std::pair<double, double>> dialInRange;
};

// Writes the picture to `path`, 800 x 500: SVG when the name ends in ".svg", PNG when it ends
// in ".png" (any case). An SVG keeps its words as text and gives each run's mark its date as
// a tooltip. Returns an empty string on success, else what went wrong in words.
std::string WritePlot(const PlotData& data, const std::string& path);

}  // namespace runlog
