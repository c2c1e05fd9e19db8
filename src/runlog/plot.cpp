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
#include <string_view>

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
constexpr Colour kInk = Rgb(0x20, 0x20, 0x20);
constexpr Colour kGrid = Rgb(0xe4, 0xe4, 0xe4);
constexpr Colour kFrame = Rgb(0x60, 0x60, 0x60);
constexpr Colour kNote = Rgb(0x80, 0x80, 0x80);

constexpr const char* kFont = "DejaVu Sans";
constexpr double kRunRadius = 5;
constexpr double kPredictionHalf = 4.5;  // half the side of the prediction's square
constexpr double kDialInHalf = 8;        // half the diagonal of the dial-in's diamond

void SetColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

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

void RunMark(cairo_t* cr, double x, double y, const Colour& colour) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, kRunRadius, 0, 2 * M_PI);
  SetColour(cr, colour);
  cairo_fill(cr);
}

void PredictionMark(cairo_t* cr, double x, double y) {
  cairo_new_path(cr);
  cairo_rectangle(cr, x - kPredictionHalf, y - kPredictionHalf, 2 * kPredictionHalf,
                  2 * kPredictionHalf);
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

// The entries of the legend, each a sample mark and its words.
enum class Sample { kRun, kPrediction, kRegression, kDialIn };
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
  if (anyPrediction) entries.push_back({Sample::kPrediction, "Physics prediction"});
  if (regression) {
    const double slope = *data.slopePer1000ft;
    entries.push_back({Sample::kRegression, std::string("Regression (") + (slope >= 0 ? "+" : "") +
                                                Fixed(slope, 3) + " s per 1,000 ft)"});
  }
  if (dialIn) {
    std::string words = "Dial-in " + Fixed(*data.dialInEt, 2) + " s";
    if (data.dialInRange && std::isfinite(data.dialInRange->first) &&
        std::isfinite(data.dialInRange->second)) {
      words += " (" + Fixed(data.dialInRange->first, 2) + " to " +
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
  subject += " against density altitude";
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
    if (std::isfinite(run.actualEt)) {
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
    PredictionMark(cr, axes.PixelX(run.densityAltitudeFt), axes.PixelY(run.predictedEt));
  }

  // The dial-in with its expected range.
  const bool dialIn = Finite(data.dialInDensityAltitudeFt) && Finite(data.dialInEt);
  if (dialIn) {
    const double px = axes.PixelX(*data.dialInDensityAltitudeFt);
    if (data.dialInRange && std::isfinite(data.dialInRange->first) &&
        std::isfinite(data.dialInRange->second)) {
      ErrorBar(cr, px, axes.PixelY(data.dialInRange->first), axes.PixelY(data.dialInRange->second));
    }
    DialInMark(cr, px, axes.PixelY(*data.dialInEt));
  }

  // The logged runs last, on top of everything.
  for (const PlotRun& run : data.runs) {
    if (!std::isfinite(run.densityAltitudeFt) || !std::isfinite(run.actualEt)) continue;
    RunMark(cr, axes.PixelX(run.densityAltitudeFt), axes.PixelY(run.actualEt), kRunColour);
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

// Draws the picture into `out`, the file being written for `path`; "" or what went wrong.
std::string Render(const PlotData& data, Format format, Output& out, const std::string& path) {
  cairo_surface_t* surface =
      format == Format::kSvg
          ? cairo_svg_surface_create_for_stream(WriteBytes, &out, kWidth, kHeight)
          : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  if (format == Format::kSvg) cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  Draw(cr, data);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && format == Format::kPng) {
    cairo_surface_flush(surface);
    status = cairo_surface_write_to_png_stream(surface, WriteBytes, &out);
  }
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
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
