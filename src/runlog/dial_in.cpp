#include "runlog/dial_in.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>

namespace runlog {

namespace {

// The runs on each side of a run that say what it should have run.
constexpr std::size_t kNeighbours = 6;
// A run is slow beyond this many robust standard deviations of the runs around it, and never
// within kMinMargin (a day's spread) nor beyond kMaxMargin (a pedal is always a pedal).
constexpr double kSuspectScales = 4.0;
constexpr double kMinMargin = 0.12;
constexpr double kMaxMargin = 0.30;
// The fits stand on the last kWindow runs that are not left out.
constexpr std::size_t kWindow = 40;
// The back-test scores the last kScored runs that are not left out.
constexpr std::size_t kScored = 20;
// The weather slope and the tracks' offsets weigh a run half after this many later runs.
constexpr double kLongHalfLife = 8;
// The recency weightings of the car's level the back-test chooses between: a run weighs half
// after this many later runs (the first is taken on a tie).
constexpr int kHalfLives[] = {1, 2, 4, 8};
// Density altitude spreads below this carry no slope of the log's own, and no regression.
constexpr double kNarrowFt = 1000;
constexpr double kRegressionSpreadFt = 1500;
// The log's own slope replaces the physics' by W s^2 / (W s^2 + kSlopePrior), s^2 the
// weighted variance of the density altitudes in (1,000 ft)^2 and W the weight of the runs:
// one run's worth of weight spread 1,000 ft takes it half way.
constexpr double kSlopePrior = 1.0;
// A track's own offset is shrunk toward none as if kTrackPrior runs there had shown none.
constexpr double kTrackPrior = 2.0;
// A density altitude this far beyond those logged is outside what the log has seen.
constexpr double kOutsideFt = 500;
// A dial-in further than this from the physics prediction or from the logged E.T.s is absurd:
// the larger of the seconds and the share of the E.T.
constexpr double kSaneSeconds = 1.5;
constexpr double kSaneShareOfPhysics = 0.20;
constexpr double kSaneShareOfLogged = 0.15;
// A recent bias of the last kBiasRuns back-test errors worth a word.
constexpr std::size_t kBiasRuns = 5;
constexpr double kBiasSeconds = 0.04;
constexpr int kMinBand = 5;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  const std::size_t m = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m), v.end());
  const double upper = v[m];
  if (v.size() % 2 == 1) return upper;
  return (*std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m)) + upper) / 2;
}

double Residual(const LoggedRun& r) { return r.actualEt - r.predictedEt; }

std::string Fixed(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

bool SameTrack(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// How much slower than the runs around it run `i` was, judged on the runs before `end` only,
// when that is beyond the margin; the runs marked out by hand say nothing. A side says what
// the run should have run when it has two runs at least; the run is a suspect when it is slow
// against every side that says so and one of them has three runs. `residual(j)` is run j's
// actual minus predicted E.T., `says(j)` whether run j is one of those around run `i`.
template <class Residual, class Says>
std::optional<double> SlowByOf(std::size_t i, std::size_t end, const Residual& residual,
                               const Says& says) {
  std::vector<double> before, after;
  for (std::size_t j = i; j-- > 0 && before.size() < kNeighbours;)
    if (says(j)) before.push_back(residual(j));
  for (std::size_t j = i + 1; j < end && after.size() < kNeighbours; ++j)
    if (says(j)) after.push_back(residual(j));
  if (before.size() < 3 && after.size() < 3) return std::nullopt;
  std::vector<double> deviations;
  std::vector<double> levels;
  for (const std::vector<double>* side : {&before, &after}) {
    if (side->size() < 2) continue;
    const double level = Median(*side);
    levels.push_back(level);
    for (double d : *side) deviations.push_back(std::fabs(d - level));
  }
  const double scale = 1.4826 * Median(deviations);
  const double margin = std::clamp(kSuspectScales * scale, kMinMargin, kMaxMargin);
  const double d = residual(i);
  double slowBy = 1e9;
  for (double level : levels) slowBy = std::min(slowBy, d - level);
  if (slowBy > margin) return slowBy;
  return std::nullopt;
}

std::optional<double> SlowBy(const std::vector<LoggedRun>& runs, std::size_t i, std::size_t end) {
  // Runs at the same track only: a first visit to a track at another elevation may well run
  // far from the last runs elsewhere, and is no pedal for that.
  return SlowByOf(
      i, end, [&runs](std::size_t j) { return Residual(runs[j]); },
      [&runs, i](std::size_t j) {
        return runs[j].mark != RunMark::kExcluded && !runs[j].gauge &&
               SameTrack(runs[j].track, runs[i].track);
      });
}

// Whether run `i` is left out when the dial-in is asked before run `end`.
std::optional<SuspectRun> Judge(const std::vector<LoggedRun>& runs, std::size_t i,
                                std::size_t end) {
  const LoggedRun& r = runs[i];
  if (r.mark == RunMark::kIncluded) return std::nullopt;
  std::optional<double> slow;
  // A gauge's run has no prediction to be slow against: only a hand mark leaves it out.
  if (!r.gauge && (r.mark == RunMark::kNone || r.mark == RunMark::kExcluded))
    slow = SlowBy(runs, i, end);
  if (r.mark == RunMark::kNone && !slow) return std::nullopt;
  SuspectRun s;
  s.index = i;
  s.id = r.id;
  s.date = r.date;
  s.et = r.actualEt;
  s.slowBy = slow;
  s.marked = r.mark == RunMark::kExcluded;
  if (s.marked) {
    s.reason = r.reason.empty() ? "marked" : "marked: " + r.reason;
  } else {
    s.reason = "slow";
  }
  return s;
}

// The last kWindow runs before `end` that are not left out then, newest first; the runs of a
// gauge's density altitude among them only with `gauge` (the physics has nothing of theirs).
std::vector<std::size_t> Window(const std::vector<LoggedRun>& runs, std::size_t end,
                                bool gauge = false) {
  std::vector<std::size_t> kept;
  for (std::size_t j = end; j-- > 0 && kept.size() < kWindow;)
    if ((gauge || !runs[j].gauge) && !Judge(runs, j, end)) kept.push_back(j);
  return kept;
}

// The weights of the runs of a window, newest first: half after `halfLife` later runs.
std::vector<double> Weights(std::size_t n, double halfLife) {
  std::vector<double> w(n);
  for (std::size_t a = 0; a < n; ++a) w[a] = std::pow(0.5, static_cast<double>(a) / halfLife);
  return w;
}

// Solves the small symmetric system a x = b in place (Gaussian elimination with pivoting);
// false when it is singular.
bool Solve(std::vector<std::vector<double>>& a, std::vector<double>& b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (std::fabs(a[pivot][c]) < 1e-12) return false;
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = a[r][c] / a[c][c];
      if (f == 0) continue;
      for (std::size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  for (std::size_t c = 0; c < n; ++c) b[c] /= a[c][c];
  return true;
}

// What the window says beyond the car's level: the log's weather slope on top of the
// physics' (shrunk toward none, that is toward the physics, by how much weather the window
// covers) and each track's own offset (shrunk toward none by its runs), over the long
// weights; then the level of the residuals left, over the recent runs.
struct Shape {
  double meanFt = 0, loFt = 0, hiFt = 0;
  double slope = 0;  // seconds per 1,000 ft on top of the physics
  std::vector<std::string> tracks;
  std::vector<double> trackOffsets;
  std::vector<double> left;  // each window run's residual less slope and track, newest first
};

Shape ShapeOf(const std::vector<LoggedRun>& runs, const std::vector<std::size_t>& window) {
  Shape s;
  const std::vector<double> w = Weights(window.size(), kLongHalfLife);
  double sw = 0, sx = 0;
  s.loFt = s.hiFt = runs[window.front()].densityAltitudeFt;
  std::vector<std::size_t> trackOf(window.size());
  for (std::size_t a = 0; a < window.size(); ++a) {
    const LoggedRun& r = runs[window[a]];
    sw += w[a];
    sx += w[a] * r.densityAltitudeFt;
    s.loFt = std::min(s.loFt, r.densityAltitudeFt);
    s.hiFt = std::max(s.hiFt, r.densityAltitudeFt);
    std::size_t t = 0;
    while (t < s.tracks.size() && !SameTrack(s.tracks[t], r.track)) ++t;
    if (t == s.tracks.size()) s.tracks.push_back(r.track);
    trackOf[a] = t;
  }
  s.meanFt = sx / sw;
  const bool slope = s.hiFt - s.loFt >= kNarrowFt;
  // Weighted least squares of the residual on level, slope and the track offsets, the slope
  // and the offsets held toward 0 by their priors.
  const std::size_t n = 2 + s.tracks.size();
  std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
  std::vector<double> b(n, 0.0);
  std::vector<double> f(n);
  for (std::size_t k = 0; k < window.size(); ++k) {
    const LoggedRun& r = runs[window[k]];
    std::fill(f.begin(), f.end(), 0.0);
    f[0] = 1;
    f[1] = slope ? (r.densityAltitudeFt - s.meanFt) / 1000.0 : 0.0;
    f[2 + trackOf[k]] = 1;
    for (std::size_t i = 0; i < n; ++i) {
      b[i] += w[k] * f[i] * Residual(r);
      for (std::size_t j = 0; j < n; ++j) a[i][j] += w[k] * f[i] * f[j];
    }
  }
  a[1][1] += kSlopePrior;
  for (std::size_t t = 0; t < s.tracks.size(); ++t) a[2 + t][2 + t] += kTrackPrior;
  s.trackOffsets.assign(s.tracks.size(), 0.0);
  if (Solve(a, b)) {
    s.slope = b[1];
    for (std::size_t t = 0; t < s.tracks.size(); ++t) s.trackOffsets[t] = b[2 + t];
  }
  s.left.resize(window.size());
  for (std::size_t k = 0; k < window.size(); ++k) {
    const LoggedRun& r = runs[window[k]];
    s.left[k] = Residual(r) - s.slope * (r.densityAltitudeFt - s.meanFt) / 1000.0 -
                s.trackOffsets[trackOf[k]];
  }
  return s;
}

// What the physics method says before run `end` (or for the asked day).
struct Fit {
  double et = 0;
  double offset = 0;
  double slopePer1000ft = 0;
  double trackOffset = 0;
  double loFt = 0, hiFt = 0;
  int runs = 0;
};

Fit PhysicsFit(const Shape* shape, int halfLife, const DialInAsk& ask) {
  Fit f;
  if (!shape || shape->left.empty()) {
    f.et = ask.predictedEt;
    return f;
  }
  const Shape& s = *shape;
  f.runs = static_cast<int>(s.left.size());
  f.loFt = s.loFt;
  f.hiFt = s.hiFt;
  const std::vector<double> w = Weights(s.left.size(), halfLife);
  double sw = 0, sl = 0;
  for (std::size_t a = 0; a < w.size(); ++a) {
    sw += w[a];
    sl += w[a] * s.left[a];
  }
  if (!ask.track.empty())
    for (std::size_t t = 0; t < s.tracks.size(); ++t)
      if (SameTrack(s.tracks[t], ask.track)) f.trackOffset = s.trackOffsets[t];
  // Outside the density altitudes the window has seen, the physics alone carries the weather.
  const double x = std::clamp(ask.densityAltitudeFt, s.loFt, s.hiFt);
  f.slopePer1000ft = s.slope;
  f.offset = sl / sw + s.slope * (x - s.meanFt) / 1000.0 + f.trackOffset;
  f.et = ask.predictedEt + f.offset;
  return f;
}

// The weighted line of E.T. on density altitude, when the spread carries it and the asked
// density altitude lies inside what it has seen.
std::optional<RegressionEstimate> RegressionFit(const std::vector<LoggedRun>& runs,
                                                const std::vector<std::size_t>& window,
                                                double densityAltitudeFt, std::string* why) {
  if (window.size() < 5) {
    if (why) *why = "regression: needs 5 runs";
    return std::nullopt;
  }
  const std::vector<double> w = Weights(window.size(), kLongHalfLife);
  double sw = 0, sx = 0, sy = 0;
  double lo = runs[window.front()].densityAltitudeFt, hi = lo;
  int gaugeRuns = 0;
  for (std::size_t a = 0; a < window.size(); ++a) {
    const LoggedRun& r = runs[window[a]];
    if (r.gauge) ++gaugeRuns;
    sw += w[a];
    sx += w[a] * r.densityAltitudeFt;
    sy += w[a] * r.actualEt;
    lo = std::min(lo, r.densityAltitudeFt);
    hi = std::max(hi, r.densityAltitudeFt);
  }
  if (hi - lo < kRegressionSpreadFt) {
    if (why)
      *why = "regression: the runs span " + Fixed(hi - lo, 0) +
             " ft of density altitude, too narrow to carry a line (" +
             Fixed(kRegressionSpreadFt, 0) + " ft at least)";
    return std::nullopt;
  }
  if (densityAltitudeFt < lo - kOutsideFt || densityAltitudeFt > hi + kOutsideFt) {
    if (why) *why = "regression: the asked density altitude is outside the logged ones";
    return std::nullopt;
  }
  const double mx = sx / sw, my = sy / sw;
  double sxx = 0, sxy = 0;
  for (std::size_t a = 0; a < window.size(); ++a) {
    const LoggedRun& r = runs[window[a]];
    const double dx = r.densityAltitudeFt - mx;
    sxx += w[a] * dx * dx;
    sxy += w[a] * dx * (r.actualEt - my);
  }
  const double slope = sxy / sxx;
  RegressionEstimate g;
  g.runs = static_cast<int>(window.size());
  g.gaugeRuns = gaugeRuns;
  g.slopePer1000ft = slope * 1000.0;
  g.intercept = my - slope * mx;
  g.et = my + slope * (densityAltitudeFt - mx);
  return g;
}

// Whether an estimate is one a racer could dial: positive, finite, near the physics and near
// the logged E.T.s. The reason when it is not.
std::optional<std::string> Absurd(double et, double physics, double loggedMedian, bool logged) {
  if (!std::isfinite(et) || et <= 0) return "it is not a positive E.T.";
  if (std::fabs(et - physics) > std::max(kSaneSeconds, kSaneShareOfPhysics * physics))
    return Fixed(et, 2) + " s is too far from the physics' " + Fixed(physics, 2) + " s";
  if (logged &&
      std::fabs(et - loggedMedian) > std::max(kSaneSeconds, kSaneShareOfLogged * loggedMedian))
    return Fixed(et, 2) + " s is too far from the logged E.T.s (median " + Fixed(loggedMedian, 2) +
           " s)";
  return std::nullopt;
}

// One walk-forward step: the runs before `end` as the dial-in saw them that day.
struct Step {
  std::size_t run = 0;
  std::vector<std::size_t> window;  // the physics' (no gauge's run)
  std::vector<std::size_t> all;     // the regression's (a gauge's run too)
  Shape shape;
};

double MeanAbsolute(const std::vector<double>& e) {
  double s = 0;
  for (double x : e) s += std::fabs(x);
  return e.empty() ? 0 : s / static_cast<double>(e.size());
}

}  // namespace

std::optional<Band> EightyPercentBand(std::vector<double> errors, double dialIn) {
  const int n = static_cast<int>(errors.size());
  if (n < kMinBand) return std::nullopt;
  std::sort(errors.begin(), errors.end());
  const int k = std::max(1, (n + 1) / 10);
  Band band;
  band.low = dialIn + errors[static_cast<std::size_t>(k - 1)];
  band.high = dialIn + errors[static_cast<std::size_t>(n - k)];
  band.basedOn = n;
  return band;
}

std::vector<std::optional<double>> SlowRuns(const std::vector<BareRun>& runs) {
  std::vector<std::optional<double>> out(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].mark == RunMark::kIncluded) continue;
    out[i] = SlowByOf(
        i, runs.size(), [&runs](std::size_t j) { return runs[j].residual; },
        [&runs, i](std::size_t j) {
          return runs[j].mark != RunMark::kExcluded && runs[j].track == runs[i].track;
        });
  }
  return out;
}

std::vector<std::optional<SuspectRun>> JudgeRuns(const std::vector<LoggedRun>& runs) {
  std::vector<std::optional<SuspectRun>> out(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) out[i] = Judge(runs, i, runs.size());
  return out;
}

DialIn ComputeDialIn(const std::vector<LoggedRun>& runs, const DialInAsk& ask) {
  DialIn d;
  const std::size_t n = runs.size();
  // The physics stands on the runs with a prediction; the regression of E.T. on density
  // altitude also on those whose air is only a gauge's density altitude.
  const std::vector<std::size_t> window = Window(runs, n);
  const std::vector<std::size_t> all = Window(runs, n, true);
  // The runs left out among those the windows reach back over.
  std::size_t from = window.empty() ? 0 : std::min(window.back(), n);
  if (!all.empty()) from = std::min(from, all.back());
  for (std::size_t i = from; i < n; ++i)
    if (std::optional<SuspectRun> s = Judge(runs, i, n)) d.suspects.push_back(*s);

  // The walk-forward steps: the last kScored runs with a prediction kept now (where both
  // methods are scored), each with at least one such kept run before it.
  std::vector<Step> steps;
  for (std::size_t k = 0; k < window.size() && steps.size() < kScored; ++k) {
    Step s;
    s.run = window[k];
    s.window = Window(runs, s.run);
    if (s.window.empty()) continue;
    s.all = Window(runs, s.run, true);
    s.shape = ShapeOf(runs, s.window);
    steps.push_back(std::move(s));
  }
  std::reverse(steps.begin(), steps.end());

  auto stepAsk = [&runs](const Step& s) {
    const LoggedRun& r = runs[s.run];
    return DialInAsk{r.predictedEt, r.densityAltitudeFt, r.track};
  };
  // The recency weighting with the smallest walk-forward error of the physics.
  d.halfLifeRuns = kHalfLives[0];
  std::vector<double> physicsErrors;
  for (int h : kHalfLives) {
    std::vector<double> e;
    for (const Step& s : steps) {
      const LoggedRun& r = runs[s.run];
      e.push_back(r.actualEt - PhysicsFit(&s.shape, h, stepAsk(s)).et);
    }
    if (physicsErrors.empty() || MeanAbsolute(e) < MeanAbsolute(physicsErrors)) {
      physicsErrors = std::move(e);
      d.halfLifeRuns = h;
    }
  }
  // The regression's walk-forward errors; where it was not offered that day, the physics
  // answered.
  std::vector<double> regressionErrors;
  int regressionOffered = 0;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const Step& s = steps[k];
    const LoggedRun& r = runs[s.run];
    const std::optional<RegressionEstimate> g =
        RegressionFit(runs, s.all, r.densityAltitudeFt, nullptr);
    if (g) ++regressionOffered;
    regressionErrors.push_back(g ? r.actualEt - g->et : physicsErrors[k]);
  }

  std::optional<Shape> shape;
  if (!window.empty()) shape = ShapeOf(runs, window);
  const Fit physics = PhysicsFit(shape ? &*shape : nullptr, d.halfLifeRuns, ask);
  d.physics.et = physics.et;
  d.physics.offset = physics.offset;
  d.physics.runs = physics.runs;
  d.physics.weatherSlopePer1000ft = physics.slopePer1000ft;
  d.physics.trackOffset = physics.trackOffset;
  if (!steps.empty()) d.physics.backTestError = MeanAbsolute(physicsErrors);
  std::string why;
  d.regression = RegressionFit(runs, all, ask.densityAltitudeFt, &why);
  if (d.regression) {
    if (!regressionErrors.empty()) d.regression->backTestError = MeanAbsolute(regressionErrors);
  } else {
    d.notOffered.push_back(why);
  }

  std::vector<double> logged;
  for (std::size_t i : all) logged.push_back(runs[i].actualEt);
  const double loggedMedian = Median(logged);
  const bool anyLogged = !logged.empty();
  const std::optional<std::string> physicsAbsurd =
      Absurd(d.physics.et, ask.predictedEt, loggedMedian, anyLogged);
  std::optional<std::string> regressionAbsurd;
  if (d.regression)
    regressionAbsurd = Absurd(d.regression->et, ask.predictedEt, loggedMedian, anyLogged);

  const std::vector<double>* chosen = &physicsErrors;
  d.method = "physics";
  d.dialIn = d.physics.et;
  // The regression is taken only on a smaller error over runs it mostly answered itself; a
  // tie goes to the physics.
  const bool regressionWins =
      d.regression && !regressionAbsurd && regressionOffered * 2 > static_cast<int>(steps.size()) &&
      d.regression->backTestError && *d.regression->backTestError < MeanAbsolute(physicsErrors);
  if (regressionWins || (physicsAbsurd && d.regression && !regressionAbsurd)) {
    d.method = "regression";
    d.dialIn = d.regression->et;
    chosen = &regressionErrors;
  } else if (physicsAbsurd) {
    // Neither method gives a figure to dial: the physics' figure held to the nearest sound
    // one, which is then no method's own and has no back-test.
    const double physicsLimit = std::max(kSaneSeconds, kSaneShareOfPhysics * ask.predictedEt);
    const double loggedLimit = std::max(kSaneSeconds, kSaneShareOfLogged * loggedMedian);
    double lo = ask.predictedEt - physicsLimit, hi = ask.predictedEt + physicsLimit;
    if (anyLogged) {
      lo = std::max(lo, loggedMedian - loggedLimit);
      hi = std::min(hi, loggedMedian + loggedLimit);
    }
    if (lo > hi) lo = hi = anyLogged ? loggedMedian : ask.predictedEt;
    d.method = "held";
    d.dialIn = std::isfinite(d.physics.et) ? std::clamp(d.physics.et, lo, hi) : (lo + hi) / 2;
    chosen = nullptr;
  }
  if (physicsAbsurd) d.notOffered.push_back("physics: " + *physicsAbsurd);
  if (regressionAbsurd) d.notOffered.push_back("regression: " + *regressionAbsurd);

  if (chosen && !chosen->empty()) {
    BackTestSummary b;
    b.error = MeanAbsolute(*chosen);
    b.runs = static_cast<int>(chosen->size());
    int under = 0;
    for (double e : *chosen)
      if (e < 0) ++under;
    b.underShare = static_cast<double>(under) / static_cast<double>(chosen->size());
    const std::size_t last = std::min(kBiasRuns, chosen->size());
    double bias = 0;
    for (std::size_t k = chosen->size() - last; k < chosen->size(); ++k) bias += (*chosen)[k];
    b.recentBias = bias / static_cast<double>(last);
    b.errors = *chosen;
    d.backTest = b;
  }
  const int scored = chosen ? static_cast<int>(chosen->size()) : 0;
  if (chosen) d.band = EightyPercentBand(*chosen, d.dialIn);
  if (!d.band)
    d.noBand = chosen ? "no band: " + std::to_string(scored) + " earlier dial-in" +
                            (scored == 1 ? "" : "s") + " to measure it on, 5 needed"
                      : "no band: the dial-in was held to a sound figure, no method's own";

  // Warnings.
  if (!ask.track.empty()) {
    bool seen = false;
    for (const LoggedRun& r : runs)
      if (SameTrack(r.track, ask.track)) seen = true;
    if (!seen && !runs.empty())
      d.warnings.push_back("first run at " + ask.track +
                           ": no runs are logged there; the dial-in leans on the physics");
  }
  if (physics.runs > 0 && (ask.densityAltitudeFt < physics.loFt - kOutsideFt ||
                           ask.densityAltitudeFt > physics.hiFt + kOutsideFt))
    d.warnings.push_back("density altitude " + Fixed(ask.densityAltitudeFt, 0) +
                         " ft is outside what the log has seen (" + Fixed(physics.loFt, 0) +
                         " to " + Fixed(physics.hiFt, 0) +
                         " ft): the dial-in leans on the physics there; expect more spread");
  if (d.backTest && d.backTest->runs >= static_cast<int>(kBiasRuns) &&
      std::fabs(d.backTest->recentBias) >= kBiasSeconds)
    d.warnings.push_back("your last " + std::to_string(kBiasRuns) + " runs were " +
                         Fixed(std::fabs(d.backTest->recentBias), 2) + " s " +
                         (d.backTest->recentBias < 0 ? "quicker" : "slower") +
                         " than this method said: has the car changed?");
  if (d.backTest && d.backTest->runs >= kMinBand)
    d.warnings.push_back(Fixed(100.0 * d.backTest->underShare, 0) + " % of your last " +
                         std::to_string(d.backTest->runs) +
                         " runs ran under the dial-in this method would have given (a breakout "
                         "in a bracket race)");
  for (const std::string& reason : d.notOffered)
    if (!reason.starts_with("regression: needs") && !reason.starts_with("regression: the runs") &&
        !reason.starts_with("regression: the asked"))
      d.warnings.push_back("not offered: " + reason);
  return d;
}

}  // namespace runlog
