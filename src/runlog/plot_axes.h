// The geometry of the run-log picture: its size, the plotting area, the axes' ranges and round
// tick steps, and the mapping from a density altitude and an E.T. to a pixel. The drawing and
// its tests share it, so a test can tell where a run's mark must be.
#pragma once

#include <string>
#include <vector>

#include "runlog/plot.h"

namespace runlog::plot {

constexpr int kWidth = 800;
constexpr int kHeight = 500;

// The plotting area inside the picture, in pixels from the top left corner: room above for
// the title and the legend, to the left for the E.T. numbers and label, below for the
// density-altitude numbers and label.
constexpr double kAreaLeft = 84;
constexpr double kAreaRight = 776;
constexpr double kAreaTop = 86;
constexpr double kAreaBottom = 436;

// The narrowest ranges the axes show, so that one run or runs all at one density altitude
// still get a readable scale.
constexpr double kMinDensityAltitudeSpan = 1000;  // ft
constexpr double kMinEtSpan = 0.2;                // s

// An axis from `min` to `max` with a tick every `step`; min and max are whole multiples of
// the step.
struct Axis {
  double min = 0;
  double max = 1;
  double step = 1;
};

// The round number (1, 2 or 5 times a power of ten) nearest `x` when `round`, else the
// smallest one not below it. `x` must be positive and finite.
double NiceNumber(double x, bool round);

// An axis covering [lo, hi] with about `ticks` round ticks: the range is widened to
// `minSpan` about its middle when narrower, given a margin of 5 % of its width on each side,
// and then widened to the ticks on either side.
Axis NiceAxis(double lo, double hi, int ticks, double minSpan);

// The tick values of an axis, from min to max.
std::vector<double> Ticks(const Axis& axis);

// A tick's number as written on the axis: as many decimals as the step needs, thousands
// separated by commas, never "-0".
std::string TickLabel(double value, double step);

// Both axes of a picture and the mapping to pixels.
struct PlotAxes {
  Axis x;  // density altitude, ft
  Axis y;  // E.T., s
  double PixelX(double densityAltitudeFt) const;
  double PixelY(double et) const;
};

// The axes of the picture of `data`: every run's actual and predicted E.T. (finite values
// only), the regression line over the runs' density altitudes, the dial-in and its range.
// Without anything to show, axes about 0 to 4,000 ft and 10 to 14 s.
PlotAxes AxesFor(const PlotData& data);

}  // namespace runlog::plot
