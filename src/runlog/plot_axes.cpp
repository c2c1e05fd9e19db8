// The axes of the run-log picture: round ticks over the data with a margin.
#include "runlog/plot_axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace runlog::plot {

namespace {

// The most ticks an axis may carry, whatever the data: a guard against a step that is tiny
// beside the range because of rounding at extreme magnitudes.
constexpr int kMaxTicks = 50;

// The smallest and largest finite values seen.
struct Range {
  double lo = INFINITY;
  double hi = -INFINITY;
  void Add(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  bool Empty() const { return lo > hi; }
};

}  // namespace

double NiceNumber(double x, bool round) {
  const double exponent = std::floor(std::log10(x));
  const double power = std::pow(10.0, exponent);
  const double fraction = x / power;
  double nice;
  if (round) {
    nice = fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
  } else {
    nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
  }
  return nice * power;
}

Axis NiceAxis(double lo, double hi, int ticks, double minSpan) {
  if (hi - lo < minSpan) {
    const double middle = lo / 2 + hi / 2;
    lo = middle - minSpan / 2;
    hi = middle + minSpan / 2;
  }
  const double margin = (hi - lo) * 0.05;
  lo -= margin;
  hi += margin;
  const double span = hi - lo;
  Axis axis;
  if (!std::isfinite(span) || span <= 0) return axis;
  const double step = NiceNumber(span / (ticks - 1), true);
  axis.step = step;
  axis.min = std::floor(lo / step) * step;
  axis.max = std::ceil(hi / step) * step;
  if (!(axis.max > axis.min) || (axis.max - axis.min) / step > kMaxTicks) {
    // Values so large that a step no longer resolves them: show the range without ticks
    // between its ends.
    axis.min = lo;
    axis.max = hi;
    axis.step = span;
  }
  return axis;
}

std::vector<double> Ticks(const Axis& axis) {
  std::vector<double> ticks;
  const long count = std::lround((axis.max - axis.min) / axis.step);
  for (long i = 0; i <= count && i <= kMaxTicks; ++i) ticks.push_back(axis.min + i * axis.step);
  return ticks;
}

std::string TickLabel(double value, double step) {
  int decimals = 0;
  if (step < 1) decimals = std::min(12, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  // "-0" and "-0.00" are zero.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  // Thousands separators in the whole part.
  const std::size_t start = text[0] == '-' ? 1 : 0;
  std::size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  if (end - start > 3) {
    for (std::size_t pos = end; pos > start + 3; pos -= 3) text.insert(pos - 3, ",");
  }
  return text;
}

double PlotAxes::PixelX(double densityAltitudeFt) const {
  return kAreaLeft + (densityAltitudeFt - x.min) / (x.max - x.min) * (kAreaRight - kAreaLeft);
}

double PlotAxes::PixelY(double et) const {
  return kAreaBottom - (et - y.min) / (y.max - y.min) * (kAreaBottom - kAreaTop);
}

PlotAxes AxesFor(const PlotData& data) {
  Range x, y;
  for (const PlotRun& run : data.runs) {
    if (!std::isfinite(run.densityAltitudeFt)) continue;
    x.Add(run.densityAltitudeFt);
    y.Add(run.actualEt);
    y.Add(run.predictedEt);
  }
  if (data.intercept && data.slopePer1000ft && !x.Empty()) {
    // The line over the runs' density altitudes; beyond them it may leave the picture.
    y.Add(*data.intercept + *data.slopePer1000ft * x.lo / 1000);
    y.Add(*data.intercept + *data.slopePer1000ft * x.hi / 1000);
  }
  if (data.dialInDensityAltitudeFt && std::isfinite(*data.dialInDensityAltitudeFt)) {
    x.Add(*data.dialInDensityAltitudeFt);
    if (data.dialInEt) y.Add(*data.dialInEt);
    if (data.dialInRange) {
      y.Add(data.dialInRange->first);
      y.Add(data.dialInRange->second);
    }
  }
  if (x.Empty()) x = Range{0, 4000};
  if (y.Empty()) y = Range{10, 14};
  PlotAxes axes;
  axes.x = NiceAxis(x.lo, x.hi, 8, kMinDensityAltitudeSpan);
  axes.y = NiceAxis(y.lo, y.hi, 7, kMinEtSpan);
  return axes;
}

}  // namespace runlog::plot
