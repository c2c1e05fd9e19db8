// The run-log picture, drawn once with cairo for both formats: an image surface written as
// PNG or an SVG surface, the same drawing code for each.
#include "runlog/plot.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "runlog/plot_axes.h"
#include "runlog/plot_file.h"

namespace runlog {

namespace {

using plot::kAreaBottom;
using plot::kAreaLeft;
using plot::kAreaRight;
using plot::kAreaTop;
using plot::kHeight;
using plot::kWidth;

struct Colour {
  double r, g, b;
};

constexpr Colour Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// The run marks' colour is theirs alone: nothing else in the picture is filled or stroked
// with it (the legend's sample is one step off), so the marks can be found and counted in
// the written file.
constexpr Colour kRunColour = Rgb(0x1f, 0x77, 0xb4);
constexpr Colour kRunLegendColour = Rgb(0x1f, 0x77, 0xb5);
constexpr Colour kPredictionColour = Rgb(0xd6, 0x27, 0x28);
constexpr Colour kLinkColour = Rgb(0xa0, 0xa0, 0xa0);
constexpr Colour kRegressionColour = Rgb(0x2c, 0xa0, 0x2c);
constexpr Colour kDialInColour = Rgb(0xff, 0x7f, 0x0e);
// Runs left out of the dial-in: a suspect as a hollow ring, a run marked out as a cross.
constexpr Colour kSuspectColour = Rgb(0x94, 0x67, 0xbd);
constexpr Colour kMarkedColour = Rgb(0x8c, 0x56, 0x4b);
constexpr Colour kInk = Rgb(0x20, 0x20, 0x20);
constexpr Colour kGrid = Rgb(0xe4, 0xe4, 0xe4);
constexpr Colour kFrame = Rgb(0x60, 0x60, 0x60);
constexpr Colour kNote = Rgb(0x80, 0x80, 0x80);

constexpr const char* kFont = "DejaVu Sans";
constexpr double kRunRadius = 5;
constexpr double kPredictionHalf = 4.5;  // half the side of the prediction's square
constexpr double kDialInHalf = 8;        // half the diagonal of the dial-in's diamond

void SetColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// What an SVG picture gets beside cairo's drawing: its words as text elements (searchable and
// selectable, where cairo would write glyph outlines) and a tooltip over each run's mark. The
// drawing code finds it on the cairo context; a PNG has none.
struct SvgWords {
  double x, y;   // the baseline's anchor, in pixels
  double angle;  // degrees, clockwise
  double align;  // 0 left, -0.5 centred, -1 right
  double size;
  bool bold;
  Colour colour;
  std::string text;
};
struct SvgTip {
  double x, y;
  std::string text;
};
struct SvgExtras {
  std::vector<SvgWords> words;
  std::vector<SvgTip> tips;
};
const cairo_user_data_key_t kSvgExtras{};

SvgExtras* Extras(cairo_t* cr) {
  return static_cast<SvgExtras*>(cairo_get_user_data(cr, &kSvgExtras));
}

// A tooltip over the mark at (x, y): in an SVG only.
void Tip(cairo_t* cr, double x, double y, const std::string& text) {
  SvgExtras* svg = Extras(cr);
  if (svg == nullptr) return;
  cairo_user_to_device(cr, &x, &y);
  svg->tips.push_back({x, y, text});
}

// One straight line in one colour, at the current line width.
void Segment(cairo_t* cr, double x0, double y0, double x1, double y1, const Colour& c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColour(cr, c);
  cairo_stroke(cr);
}

// The text with every byte that is not part of a well-formed UTF-8 character, and every
// control character, replaced: cairo refuses the whole drawing on a malformed string.
std::string CleanText(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned long code = 0;
    if (c < 0x80) {
      length = 1;
      code = c;
    } else if (c >= 0xc2 && c <= 0xdf) {
      length = 2;
      code = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      length = 3;
      code = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      length = 4;
      code = c & 0x07;
    }
    bool good = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; good && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) good = false;
      code = (code << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (good && ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
                 (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)) {
      good = false;
    }
    if (!good) {
      out += '?';
      ++i;
    } else if (code < 0x20 || code == 0x7f) {
      out += ' ';
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

// Draws `text` with its baseline at `y`, its left end at `x` plus `align` times its width
// (0 left, -0.5 centred, -1 right).
void Text(cairo_t* cr, const std::string& text, double x, double y, double align) {
  if (SvgExtras* svg = Extras(cr)) {
    cairo_matrix_t m, font;
    cairo_get_matrix(cr, &m);
    cairo_get_font_matrix(cr, &font);
    double r = 0, g = 0, b = 0, a = 1;
    cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
    const bool bold =
        cairo_toy_font_face_get_weight(cairo_get_font_face(cr)) == CAIRO_FONT_WEIGHT_BOLD;
    cairo_user_to_device(cr, &x, &y);
    svg->words.push_back(
        {x, y, std::atan2(m.yx, m.xx) * 180 / M_PI, align, font.xx, bold, {r, g, b}, text});
    return;
  }
  cairo_move_to(cr, x + align * TextWidth(cr, text), y);
  cairo_show_text(cr, text.c_str());
}

void Font(cairo_t* cr, double size, bool bold = false) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// `text` cut to whole characters so that it and an ellipsis fit in `width`.
std::string Fit(cairo_t* cr, const std::string& text, double width) {
  if (TextWidth(cr, text) <= width) return text;
  std::string cut = text;
  while (!cut.empty()) {
    // Drop the last character with its continuation bytes.
    std::size_t end = cut.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xc0) == 0x80) --end;
    cut.erase(end);
    if (TextWidth(cr, cut + "\u2026") <= width) break;
  }
  return cut + "\u2026";
}

void RunMark(cairo_t* cr, double x, double y, const Colour& colour, double radius = kRunRadius,
             double alpha = 1) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
  if (alpha < 1) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
  } else {
    SetColour(cr, colour);
  }
  cairo_fill(cr);
}

// A run the dial-in left out: a suspect as a hollow ring, a run marked out by the racer as a
// cross, each in a colour of its own and never smaller than can be seen.
void LeftOutMark(cairo_t* cr, double x, double y, LeftOut why, double radius) {
  const double r = std::max(radius, 3.0);
  cairo_new_path(cr);
  cairo_set_line_width(cr, 1.5);
  if (why == LeftOut::kSuspect) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColour(cr, kSuspectColour);
  } else {
    cairo_move_to(cr, x - r, y - r);
    cairo_line_to(cr, x + r, y + r);
    cairo_move_to(cr, x - r, y + r);
    cairo_line_to(cr, x + r, y - r);
    SetColour(cr, kMarkedColour);
  }
  cairo_stroke(cr);
}

// How big and how opaque the marks of `runs` runs are: full size up to 300 runs, then smaller
// and lighter, so that 10,000 runs show where they crowd instead of one blot.
struct MarkScale {
  double radius = kRunRadius;
  double alpha = 1;
  bool links = true;  // each prediction linked to its run by a line
};

MarkScale ScaleFor(std::size_t runs) {
  MarkScale m;
  if (runs <= 300) return m;
  const double crowd = std::sqrt(300.0 / static_cast<double>(runs));  // 1 at 300 runs
  m.radius = std::max(1.5, kRunRadius * crowd);
  m.alpha = std::max(0.25, crowd);
  m.links = runs <= 1000;
  return m;
}

// The band of the asked dial-in across the plotting area, faint, behind everything.
void BandShade(cairo_t* cr, const plot::PlotAxes& axes, double low, double high) {
  const double top = axes.PixelY(std::max(low, high));
  const double bottom = axes.PixelY(std::min(low, high));
  cairo_new_path(cr);
  cairo_rectangle(cr, kAreaLeft, top, kAreaRight - kAreaLeft, bottom - top);
  cairo_set_source_rgba(cr, kDialInColour.r, kDialInColour.g, kDialInColour.b, 0.12);
  cairo_fill(cr);
}

void PredictionMark(cairo_t* cr, double x, double y, double half = kPredictionHalf) {
  cairo_new_path(cr);
  cairo_rectangle(cr, x - half, y - half, 2 * half, 2 * half);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  SetColour(cr, kPredictionColour);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void DialInMark(cairo_t* cr, double x, double y) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, y - kDialInHalf);
  cairo_line_to(cr, x + kDialInHalf, y);
  cairo_line_to(cr, x, y + kDialInHalf);
  cairo_line_to(cr, x - kDialInHalf, y);
  cairo_close_path(cr);
  SetColour(cr, kDialInColour);
  cairo_fill_preserve(cr);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// A vertical bar from y1 to y2 with short caps at both ends.
void ErrorBar(cairo_t* cr, double x, double y1, double y2) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, y1);
  cairo_line_to(cr, x, y2);
  cairo_move_to(cr, x - 6, y1);
  cairo_line_to(cr, x + 6, y1);
  cairo_move_to(cr, x - 6, y2);
  cairo_line_to(cr, x + 6, y2);
  SetColour(cr, kDialInColour);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

bool Finite(const std::optional<double>& v) { return v && std::isfinite(*v); }

// What the prediction's squares stand for.
std::string PredictionWords(const PlotData& data) {
  if (!Finite(data.offset)) return "Physics prediction";
  return std::string("Physics prediction + offset (") + (*data.offset >= 0 ? "+" : "") +
         Fixed(*data.offset, 3) + " s)";
}

// The part of the title that says which runs: at one track, or at all.
std::string TrackWords(const PlotData& data) {
  const std::string track = CleanText(data.track);
  return track.empty() ? ", all tracks" : " at " + track;
}

// A run's tooltip: its date and E.T.
std::string TipWords(const PlotRun& run) {
  return CleanText(run.date) + ": " + Fixed(run.actualEt, 3) + " s";
}

// The entries of the legend, each a sample mark and its words.
enum class Sample { kRun, kPrediction, kRegression, kDialIn, kSuspect, kMarked };
struct LegendEntry {
  Sample sample;
  std::string words;
};

std::vector<LegendEntry> LegendEntries(const PlotData& data, bool anyPrediction, bool regression,
                                       bool dialIn) {
  std::vector<LegendEntry> entries;
  const std::size_t runs = data.runs.size();
  if (runs > 0) {
    entries.push_back(
        {Sample::kRun, "Logged E.T. (" + std::to_string(runs) + (runs == 1 ? " run)" : " runs)")});
  }
  std::size_t suspects = 0, marked = 0;
  for (const PlotRun& r : data.runs) {
    suspects += r.leftOut == LeftOut::kSuspect;
    marked += r.leftOut == LeftOut::kMarked;
  }
  if (suspects > 0) entries.push_back({Sample::kSuspect, "Suspect, left out"});
  if (marked > 0) entries.push_back({Sample::kMarked, "Marked out"});
  if (anyPrediction) entries.push_back({Sample::kPrediction, PredictionWords(data)});
  if (regression) {
    const double slope = *data.slopePer1000ft;
    entries.push_back({Sample::kRegression, std::string("Regression (") + (slope >= 0 ? "+" : "") +
                                                Fixed(slope, 3) + " s per 1,000 ft)"});
  }
  if (dialIn) {
    std::string words = "Dial-in " + Fixed(*data.dialInEt, 2) + " s";
    if (data.dialInRange && std::isfinite(data.dialInRange->first) &&
        std::isfinite(data.dialInRange->second)) {
      words += " (80 % band " + Fixed(data.dialInRange->first, 2) + " to " +
               Fixed(data.dialInRange->second, 2) + ")";
    }
    entries.push_back({Sample::kDialIn, words});
  }
  return entries;
}

void DrawSample(cairo_t* cr, Sample sample, double x, double y) {
  switch (sample) {
    case Sample::kRun:
      RunMark(cr, x, y, kRunLegendColour);
      break;
    case Sample::kPrediction:
      cairo_new_path(cr);
      cairo_move_to(cr, x - 12, y);
      cairo_line_to(cr, x, y);
      SetColour(cr, kLinkColour);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      PredictionMark(cr, x, y);
      break;
    case Sample::kRegression:
      cairo_new_path(cr);
      cairo_move_to(cr, x - 12, y);
      cairo_line_to(cr, x + 12, y);
      SetColour(cr, kRegressionColour);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      break;
    case Sample::kDialIn:
      DialInMark(cr, x, y);
      break;
    case Sample::kSuspect:
      LeftOutMark(cr, x, y, LeftOut::kSuspect, kRunRadius);
      break;
    case Sample::kMarked:
      LeftOutMark(cr, x, y, LeftOut::kMarked, kRunRadius);
      break;
  }
}

// The legend between the title and the plotting area, centred: one row when it fits, else two
// rows; its words get smaller only when two rows would not fit either.
void DrawLegend(cairo_t* cr, const std::vector<LegendEntry>& entries) {
  if (entries.empty()) return;
  constexpr double kSampleWidth = 30;  // the sample and the gap before its words
  constexpr double kGap = 24;          // between entries
  const double available = kWidth - 40;
  auto rowWidth = [&](std::size_t from, std::size_t to) {
    double total = 0;
    for (std::size_t i = from; i < to; ++i) {
      total += kSampleWidth + TextWidth(cr, entries[i].words) + (i > from ? kGap : 0);
    }
    return total;
  };
  double size = 12;
  std::size_t split = entries.size();  // the first entry of the second row
  for (;; size -= 0.5) {
    Font(cr, size);
    if (rowWidth(0, entries.size()) <= available) {
      split = entries.size();
      break;
    }
    // Two rows, split where the wider of them is narrowest.
    split = 1;
    for (std::size_t k = 2; k < entries.size(); ++k) {
      if (std::max(rowWidth(0, k), rowWidth(k, entries.size())) <
          std::max(rowWidth(0, split), rowWidth(split, entries.size()))) {
        split = k;
      }
    }
    if ((rowWidth(0, split) <= available && rowWidth(split, entries.size()) <= available) ||
        size <= 8) {
      break;
    }
  }
  auto drawRow = [&](std::size_t from, std::size_t to, double y) {
    double x = (kWidth - rowWidth(from, to)) / 2;
    for (std::size_t i = from; i < to; ++i) {
      DrawSample(cr, entries[i].sample, x + 12, y - 4);
      SetColour(cr, kInk);
      Font(cr, size);
      Text(cr, entries[i].words, x + kSampleWidth, y, 0);
      x += kSampleWidth + TextWidth(cr, entries[i].words) + kGap;
    }
  };
  if (split == entries.size()) {
    drawRow(0, entries.size(), 60);
  } else {
    drawRow(0, split, 54);
    drawRow(split, entries.size(), 73);
  }
}

void Draw(cairo_t* cr, const PlotData& data) {
  const plot::PlotAxes axes = plot::AxesFor(data);

  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  // Title: the vehicle's name and the distance; a long name first gets a smaller font, then
  // loses its end.
  const std::string name = CleanText(data.vehicle);
  const std::string distance = CleanText(data.distance);
  std::string subject = distance.empty() ? "E.T." : distance + " E.T.";
  subject += " against density altitude" + TrackWords(data);
  std::string title = name.empty() ? subject : name + ": " + subject;
  const double titleWidth = kWidth - 40;
  for (double size = 16; size >= 13; --size) {
    Font(cr, size, true);
    if (TextWidth(cr, title) <= titleWidth) break;
  }
  if (TextWidth(cr, title) > titleWidth) {
    title = Fit(cr, name, titleWidth - TextWidth(cr, ": " + subject)) + ": " + subject;
  }
  SetColour(cr, kInk);
  Text(cr, title, kWidth / 2.0, 28, -0.5);

  // Grid, ticks and their numbers.
  const std::vector<double> xTicks = plot::Ticks(axes.x);
  const std::vector<double> yTicks = plot::Ticks(axes.y);
  cairo_set_line_width(cr, 1);
  for (double t : xTicks) {
    const double px = std::round(axes.PixelX(t)) + 0.5;
    Segment(cr, px, kAreaTop, px, kAreaBottom, kGrid);
    Segment(cr, px, kAreaBottom, px, kAreaBottom + 5, kFrame);
  }
  for (double t : yTicks) {
    const double py = std::round(axes.PixelY(t)) + 0.5;
    Segment(cr, kAreaLeft, py, kAreaRight, py, kGrid);
    Segment(cr, kAreaLeft - 5, py, kAreaLeft, py, kFrame);
  }
  Font(cr, 12);
  SetColour(cr, kInk);
  for (double t : xTicks)
    Text(cr, plot::TickLabel(t, axes.x.step), axes.PixelX(t), kAreaBottom + 20, -0.5);
  for (double t : yTicks)
    Text(cr, plot::TickLabel(t, axes.y.step), kAreaLeft - 9, axes.PixelY(t) + 4, -1);

  // Frame of the plotting area.
  cairo_new_path(cr);
  cairo_rectangle(cr, kAreaLeft + 0.5, kAreaTop + 0.5, kAreaRight - kAreaLeft - 1,
                  kAreaBottom - kAreaTop - 1);
  SetColour(cr, kFrame);
  cairo_stroke(cr);

  // Axis labels.
  Font(cr, 14);
  SetColour(cr, kInk);
  Text(cr, "Density altitude (ft)", (kAreaLeft + kAreaRight) / 2, kAreaBottom + 48, -0.5);
  cairo_save(cr);
  cairo_translate(cr, 24, (kAreaTop + kAreaBottom) / 2);
  cairo_rotate(cr, -M_PI / 2);
  Text(cr, "E.T. (s)", 0, 0, -0.5);
  cairo_restore(cr);

  // What is drawn inside the area stays inside it.
  cairo_save(cr);
  cairo_rectangle(cr, kAreaLeft, kAreaTop, kAreaRight - kAreaLeft, kAreaBottom - kAreaTop);
  cairo_clip(cr);

  const bool dialIn = Finite(data.dialInDensityAltitudeFt) && Finite(data.dialInEt);
  const bool band = dialIn && data.dialInRange && std::isfinite(data.dialInRange->first) &&
                    std::isfinite(data.dialInRange->second);
  if (band) BandShade(cr, axes, data.dialInRange->first, data.dialInRange->second);
  const MarkScale scale = ScaleFor(data.runs.size());

  const bool regression = Finite(data.intercept) && Finite(data.slopePer1000ft);
  if (regression) {
    cairo_new_path(cr);
    cairo_move_to(cr, kAreaLeft,
                  axes.PixelY(*data.intercept + *data.slopePer1000ft * axes.x.min / 1000));
    cairo_line_to(cr, kAreaRight,
                  axes.PixelY(*data.intercept + *data.slopePer1000ft * axes.x.max / 1000));
    SetColour(cr, kRegressionColour);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }

  // Each run's prediction, linked to its run by a thin line.
  bool anyPrediction = false;
  for (const PlotRun& run : data.runs) {
    if (!std::isfinite(run.densityAltitudeFt) || !std::isfinite(run.predictedEt)) continue;
    anyPrediction = true;
    const double px = axes.PixelX(run.densityAltitudeFt);
    if (scale.links && std::isfinite(run.actualEt)) {
      cairo_new_path(cr);
      cairo_move_to(cr, px, axes.PixelY(run.actualEt));
      cairo_line_to(cr, px, axes.PixelY(run.predictedEt));
      SetColour(cr, kLinkColour);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
  for (const PlotRun& run : data.runs) {
    if (!std::isfinite(run.densityAltitudeFt) || !std::isfinite(run.predictedEt)) continue;
    PredictionMark(cr, axes.PixelX(run.densityAltitudeFt), axes.PixelY(run.predictedEt),
                   std::max(1.5, kPredictionHalf * scale.radius / kRunRadius));
  }

  // The logged runs, those left out in their own marks.
  for (const PlotRun& run : data.runs) {
    if (!std::isfinite(run.densityAltitudeFt) || !std::isfinite(run.actualEt)) continue;
    const double px = axes.PixelX(run.densityAltitudeFt), py = axes.PixelY(run.actualEt);
    if (run.leftOut == LeftOut::kNo) {
      RunMark(cr, px, py, kRunColour, scale.radius, scale.alpha);
    } else {
      LeftOutMark(cr, px, py, run.leftOut, scale.radius);
    }
    Tip(cr, px, py, TipWords(run));
  }

  // The dial-in with its band last, on top of everything.
  if (dialIn) {
    const double px = axes.PixelX(*data.dialInDensityAltitudeFt);
    if (band)
      ErrorBar(cr, px, axes.PixelY(data.dialInRange->first), axes.PixelY(data.dialInRange->second));
    DialInMark(cr, px, axes.PixelY(*data.dialInEt));
  }
  cairo_restore(cr);

  if (data.runs.empty()) {
    // In the middle of the empty area; in its top left corner when the dial-in stands in
    // the middle.
    Font(cr, 20);
    SetColour(cr, kNote);
    if (dialIn) {
      Text(cr, "No runs logged", kAreaLeft + 16, kAreaTop + 32, 0);
    } else {
      Text(cr, "No runs logged", (kAreaLeft + kAreaRight) / 2, (kAreaTop + kAreaBottom) / 2 + 7,
           -0.5);
    }
  }

  DrawLegend(cr, LegendEntries(data, anyPrediction, regression, dialIn));
}

// The day of a run's date (ISO 8601: a date, then maybe a time) counted from 1970-01-01, the
// time of day as its fraction; nothing for a text that is no such date.
std::optional<double> DayNumber(const std::string& date) {
  int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
  const int n = std::sscanf(date.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &m, &d, &hh, &mm, &ss);
  if (n < 3 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  // Days from the civil date (the proleptic Gregorian calendar).
  const int yy = y - (m <= 2 ? 1 : 0);
  const int era = (yy >= 0 ? yy : yy - 399) / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const double days = era * 146097.0 + doe - 719468;
  return days + (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
}

// The date of a day number, as the axis writes it.
std::string DateText(double dayNumber) {
  const long z0 = std::lround(std::floor(dayNumber)) + 719468;
  const long era = (z0 >= 0 ? z0 : z0 - 146096) / 146097;
  const long doe = z0 - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp < 10 ? mp + 3 : mp - 9;
  const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char text[80];
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", y, m, d);
  return text;
}

constexpr Colour kDifferenceColour = Rgb(0x94, 0x67, 0xbd);

// One panel of the season picture: its rows of pixels and its E.T. axis.
struct Panel {
  double top, bottom;
  plot::Axis y;
  double PixelY(double v) const { return bottom - (v - y.min) / (y.max - y.min) * (bottom - top); }
};

void PanelFrame(cairo_t* cr, const Panel& p, const plot::Axis& x, const std::string& label) {
  auto pixelX = [&x](double v) {
    return kAreaLeft + (v - x.min) / (x.max - x.min) * (kAreaRight - kAreaLeft);
  };
  cairo_set_line_width(cr, 1);
  for (double t : plot::Ticks(x)) {
    const double px = std::round(pixelX(t)) + 0.5;
    Segment(cr, px, p.top, px, p.bottom, kGrid);
  }
  Font(cr, 11);
  for (double t : plot::Ticks(p.y)) {
    const double py = std::round(p.PixelY(t)) + 0.5;
    Segment(cr, kAreaLeft, py, kAreaRight, py, kGrid);
    Segment(cr, kAreaLeft - 5, py, kAreaLeft, py, kFrame);
    SetColour(cr, kInk);
    Text(cr, plot::TickLabel(t, p.y.step), kAreaLeft - 9, p.PixelY(t) + 4, -1);
  }
  cairo_new_path(cr);
  cairo_rectangle(cr, kAreaLeft + 0.5, p.top + 0.5, kAreaRight - kAreaLeft - 1,
                  p.bottom - p.top - 1);
  SetColour(cr, kFrame);
  cairo_stroke(cr);
  Font(cr, 12);
  SetColour(cr, kInk);
  cairo_save(cr);
  cairo_translate(cr, 22, (p.top + p.bottom) / 2);
  cairo_rotate(cr, -M_PI / 2);
  Text(cr, label, 0, 0, -0.5);
  cairo_restore(cr);
}

// The season over time: above, the logged E.T.s and the physics prediction plus the offset
// against the date; below, each run's actual minus physics, where a change to the car shows as
// a step, with the vehicle's offset as a line.
void DrawSeason(cairo_t* cr, const PlotData& data) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const double offset = Finite(data.offset) ? *data.offset : 0;
  struct Point {
    double day, et, physics;  // physics: the square's E.T. (the prediction plus the offset)
    const PlotRun* run;
  };
  std::vector<Point> points;
  double dayLo = INFINITY, dayHi = -INFINITY, etLo = INFINITY, etHi = -INFINITY;
  double dLo = 0, dHi = 0;
  for (const PlotRun& run : data.runs) {
    const std::optional<double> day = DayNumber(run.date);
    if (!day || !std::isfinite(run.actualEt)) continue;
    points.push_back({*day, run.actualEt, run.predictedEt, &run});
    dayLo = std::min(dayLo, *day);
    dayHi = std::max(dayHi, *day);
    etLo = std::min(etLo, run.actualEt);
    etHi = std::max(etHi, run.actualEt);
    if (std::isfinite(run.predictedEt)) {
      etLo = std::min(etLo, run.predictedEt);
      etHi = std::max(etHi, run.predictedEt);
      const double d = run.actualEt - (run.predictedEt - offset);
      dLo = std::min(dLo, d);
      dHi = std::max(dHi, d);
    }
  }
  if (points.empty()) {
    dayLo = 0;
    dayHi = 30;
    etLo = 10;
    etHi = 14;
  }
  dLo = std::min(dLo, offset);
  dHi = std::max(dHi, offset);
  const plot::Axis x = plot::NiceAxis(dayLo, dayHi, 6, 14);
  const Panel top{kAreaTop, 300, plot::NiceAxis(etLo, etHi, 5, plot::kMinEtSpan)};
  const Panel bottom{330, kAreaBottom, plot::NiceAxis(dLo, dHi, 3, 0.1)};
  auto pixelX = [&x](double v) {
    return kAreaLeft + (v - x.min) / (x.max - x.min) * (kAreaRight - kAreaLeft);
  };

  const std::string name = CleanText(data.vehicle);
  const std::string distance = CleanText(data.distance);
  const std::string subject = (distance.empty() ? "E.T." : distance + " E.T.") +
                              " and actual minus physics by date" + TrackWords(data);
  std::string title = name.empty() ? subject : name + ": " + subject;
  Font(cr, 15, true);
  if (TextWidth(cr, title) > kWidth - 40)
    title = Fit(cr, name, kWidth - 40 - TextWidth(cr, ": " + subject)) + ": " + subject;
  SetColour(cr, kInk);
  Text(cr, title, kWidth / 2.0, 28, -0.5);

  PanelFrame(cr, top, x, "E.T. (s)");
  PanelFrame(cr, bottom, x, "Actual - physics (s)");
  Font(cr, 11);
  SetColour(cr, kInk);
  for (double t : plot::Ticks(x)) {
    const double px = std::round(pixelX(t)) + 0.5;
    Segment(cr, px, kAreaBottom, px, kAreaBottom + 5, kFrame);
    SetColour(cr, kInk);
    // A date at the right end stays inside the picture.
    const std::string date = DateText(t);
    const bool last = pixelX(t) + TextWidth(cr, date) / 2 > kWidth - 4;
    Text(cr, date, last ? kWidth - 4 : pixelX(t), kAreaBottom + 19, last ? -1 : -0.5);
  }
  Font(cr, 13);
  Text(cr, "Date", (kAreaLeft + kAreaRight) / 2, kAreaBottom + 44, -0.5);

  // The offset and the zero line below.
  cairo_set_line_width(cr, 1);
  Segment(cr, kAreaLeft, bottom.PixelY(0), kAreaRight, bottom.PixelY(0), kFrame);
  cairo_set_line_width(cr, 2);
  Segment(cr, kAreaLeft, bottom.PixelY(offset), kAreaRight, bottom.PixelY(offset),
          kRegressionColour);

  bool anyPrediction = false;
  for (const Point& p : points) {
    if (!std::isfinite(p.physics)) continue;
    anyPrediction = true;
    cairo_set_line_width(cr, 1);
    Segment(cr, pixelX(p.day), top.PixelY(p.et), pixelX(p.day), top.PixelY(p.physics), kLinkColour);
    PredictionMark(cr, pixelX(p.day), top.PixelY(p.physics));
    cairo_new_path(cr);
    cairo_arc(cr, pixelX(p.day), bottom.PixelY(p.et - (p.physics - offset)), 3.5, 0, 2 * M_PI);
    SetColour(cr, kDifferenceColour);
    cairo_fill(cr);
  }
  for (const Point& p : points) {
    RunMark(cr, pixelX(p.day), top.PixelY(p.et), kRunColour);
    Tip(cr, pixelX(p.day), top.PixelY(p.et), TipWords(*p.run));
  }
  if (points.empty()) {
    Font(cr, 20);
    SetColour(cr, kNote);
    Text(cr, "No runs logged", (kAreaLeft + kAreaRight) / 2, (top.top + top.bottom) / 2 + 7, -0.5);
  }

  // The legend: the runs, the squares, the offset line.
  std::vector<LegendEntry> entries;
  if (!points.empty())
    entries.push_back({Sample::kRun, "Logged E.T. (" + std::to_string(points.size()) +
                                         (points.size() == 1 ? " run)" : " runs)")});
  if (anyPrediction) entries.push_back({Sample::kPrediction, PredictionWords(data)});
  entries.push_back({Sample::kRegression, std::string("Offset (") + (offset >= 0 ? "+" : "") +
                                              Fixed(offset, 3) + " s), below"});
  DrawLegend(cr, entries);
}

enum class Format { kSvg, kPng };

bool EndsWith(const std::string& path, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  if (path.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = path[path.size() - n + i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != suffix[i]) return false;
  }
  return true;
}

// The file being written and the first error writing it.
struct Output {
  FILE* file = nullptr;
  int error = 0;
};

cairo_status_t WriteBytes(void* closure, const unsigned char* bytes, unsigned int length) {
  Output* out = static_cast<Output*>(closure);
  if (out->error != 0) return CAIRO_STATUS_WRITE_ERROR;
  errno = 0;
  if (std::fwrite(bytes, 1, length, out->file) != length) {
    out->error = errno != 0 ? errno : EIO;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t KeepBytes(void* closure, const unsigned char* bytes, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
  return CAIRO_STATUS_SUCCESS;
}

// Text as XML character data or an attribute value.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// The SVG's words and tooltips as elements, drawn over cairo's picture.
std::string SvgElements(const SvgExtras& extras) {
  std::string out = "<g font-family=\"" + std::string(kFont) + "\">\n";
  for (const SvgWords& w : extras.words) {
    out += "<text x=\"" + Number(w.x) + "\" y=\"" + Number(w.y) + "\" font-size=\"" +
           Number(w.size) + "\"";
    if (w.bold) out += " font-weight=\"bold\"";
    if (w.align < -0.75) {
      out += " text-anchor=\"end\"";
    } else if (w.align < -0.25) {
      out += " text-anchor=\"middle\"";
    }
    out += " fill=\"rgb(" + std::to_string(std::lround(w.colour.r * 255)) + "," +
           std::to_string(std::lround(w.colour.g * 255)) + "," +
           std::to_string(std::lround(w.colour.b * 255)) + ")\"";
    if (std::fabs(w.angle) > 1e-9)
      out +=
          " transform=\"rotate(" + Number(w.angle) + " " + Number(w.x) + " " + Number(w.y) + ")\"";
    out += ">" + Escaped(w.text) + "</text>\n";
  }
  out += "</g>\n";
  // Invisible marks over the runs' own, there to be pointed at.
  if (!extras.tips.empty()) {
    out += "<g fill=\"black\" fill-opacity=\"0\">\n";
    for (const SvgTip& t : extras.tips)
      out += "<circle cx=\"" + Number(t.x) + "\" cy=\"" + Number(t.y) + "\" r=\"" +
             Number(kRunRadius + 1) + "\"><title>" + Escaped(t.text) + "</title></circle>\n";
    out += "</g>\n";
  }
  return out;
}

void DrawPicture(cairo_t* cr, const PlotData& data) {
  if (data.byDate) {
    DrawSeason(cr, data);
  } else {
    Draw(cr, data);
  }
}

// Draws the picture into `out`, the file being written for `path`; "" or what went wrong.
std::string Render(const PlotData& data, Format format, Output& out, const std::string& path) {
  // An SVG is drawn whole into memory first, so that its words and tooltips join it.
  std::string svg;
  SvgExtras extras;
  cairo_surface_t* surface =
      format == Format::kSvg ? cairo_svg_surface_create_for_stream(KeepBytes, &svg, kWidth, kHeight)
                             : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  if (format == Format::kSvg) cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  if (format == Format::kSvg) cairo_set_user_data(cr, &kSvgExtras, &extras, nullptr);
  DrawPicture(cr, data);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && format == Format::kPng) {
    cairo_surface_flush(surface);
    status = cairo_surface_write_to_png_stream(surface, WriteBytes, &out);
  }
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status == CAIRO_STATUS_SUCCESS && format == Format::kSvg) {
    const std::size_t end = svg.rfind("</svg>");
    if (end != std::string::npos) svg.insert(end, SvgElements(extras));
    status = WriteBytes(&out, reinterpret_cast<const unsigned char*>(svg.data()),
                        static_cast<unsigned int>(svg.size()));
  }
  if (status == CAIRO_STATUS_SUCCESS) return "";
  if (status == CAIRO_STATUS_WRITE_ERROR && out.error != 0) {
    return PictureWriteFault(path, out.error);
  }
  if (status == CAIRO_STATUS_WRITE_ERROR) return "cannot write " + path;
  return "cannot draw the picture for " + path + ": " + cairo_status_to_string(status);
}

}  // namespace

std::string WritePlot(const PlotData& data, const std::string& path) {
  Format format;
  if (EndsWith(path, ".svg")) {
    format = Format::kSvg;
  } else if (EndsWith(path, ".png")) {
    format = Format::kPng;
  } else {
    return "cannot tell the picture's format from \"" + path +
           "\": the name must end in .svg or .png";
  }
  // Written beside the file (through a link, to its target) under a name of its own and put
  // in its place only when whole, so a failed write leaves any earlier picture as it was.
  PictureFile file;
  std::string error = OpenPicture(path, file);
  if (!error.empty()) return error;
  Output out;
  const int stream = dup(file.fd);
  out.file = stream >= 0 ? fdopen(stream, "wb") : nullptr;
  if (out.file == nullptr) {
    error = PictureWriteFault(path, errno);
    if (stream >= 0) close(stream);
  } else {
    error = Render(data, format, out, path);
    if (std::fclose(out.file) != 0 && error.empty()) error = PictureWriteFault(path, errno);
  }
  error = PlacePicture(path, file, error);
  // cairo and fontconfig keep the fonts they loaded for the life of the process; nothing else
  // of the program draws text with them, so they are released with the picture (a leak check
  // at the program's end then finds nothing of theirs).
  cairo_debug_reset_static_data();
  FcFini();
  return error;
}

}  // namespace runlog
