/*
 * Turns logged runs into bracket figures in a single pass. Picked measures a run against its
 * dial-in, ComputeBracket collects the values that are present, and SpreadOf reduces each list, so
 * the figures can rest on different numbers of runs.
 */
#include "runlog/bracket.h"

#include <cmath>

namespace runlog {

namespace {

Spread SpreadOf(const std::vector<double>& values) {
  Spread s;
  s.runs = static_cast<int>(values.size());
  if (values.empty()) return s;
  double sum = 0;
  for (double v : values) sum += v;
  const double mean = sum / static_cast<double>(values.size());
  s.mean = mean;
  // Returning here keeps the n - 1 below from being 0.
  if (values.size() < 2) return s;
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  s.spread = std::sqrt(squares / static_cast<double>(values.size() - 1));
  return s;
}

PickedRun Picked(const BracketRun& r) {
  PickedRun p;
  p.id = r.id;
  p.date = r.date;
  p.et = r.et;
  if (r.dialIn) p.offTheDial = r.et - *r.dialIn;
  // Dial-in 10.00, E.T. 10.03 and reaction 0.02 give a package of 0.05.
  if (p.offTheDial && r.reaction) p.package = *r.reaction + *p.offTheDial;
  return p;
}

}  // namespace

BracketFigures ComputeBracket(const std::vector<BracketRun>& runs) {
  BracketFigures f;
  f.runs = static_cast<int>(runs.size());
  std::vector<double> reaction, sixty, off, package;
  int dialed = 0;
  for (const BracketRun& r : runs) {
    if (r.reaction) {
      reaction.push_back(*r.reaction);
      if (*r.reaction < 0) ++f.redLights;
    }
    if (r.sixty) sixty.push_back(*r.sixty);
    const PickedRun p = Picked(r);
    if (p.offTheDial) {
      ++dialed;
      off.push_back(*p.offTheDial);
      if (*p.offTheDial < 0) ++f.breakOuts;
    }
    if (p.package) package.push_back(*p.package);
    // Strictly less, so the earlier of two equal runs stays.
    if (!f.best || r.et < f.best->et) f.best = p;
    // The package test comes first: a package implies that both values dereferenced after it are
    // set.
    const bool clean = p.package && *p.offTheDial >= 0 && *r.reaction >= 0;
    if (clean && (!f.closest || *p.package < *f.closest->package)) f.closest = p;
  }
  f.reaction = SpreadOf(reaction);
  f.sixty = SpreadOf(sixty);
  f.offTheDial = SpreadOf(off);
  f.package = SpreadOf(package);
  if (dialed > 0) f.breakOutShare = static_cast<double>(f.breakOuts) / dialed;
  return f;
}

}  // namespace runlog
