// The run-log picture: its axes, the SVG and PNG files with one mark per run where the axes
// put it, and the refusals.
#include "runlog/plot.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "runlog/plot_axes.h"
#include "support/test_support.h"

namespace runlog_test {
namespace {

using runlog::PlotData;
using runlog::PlotRun;
using runlog::WritePlot;
using testing_support::TempFolder;
namespace plot = runlog::plot;

// Three runs, a regression line and a dial-in with its range.
PlotData Season() {
  PlotData d;
  d.vehicle = "Blue Nova";
  d.distance = "1/4 mile";
  d.runs = {{500, 11.42, 11.30}, {1800, 11.55, 11.49}, {3400, 11.71, 11.66}};
  d.intercept = 11.37;
  d.slopePer1000ft = 0.1;
  d.dialInDensityAltitudeFt = 2600;
  d.dialInEt = 11.63;
  d.dialInRange = std::make_pair(11.58, 11.69);
  return d;
}

TEST(PlotAxes, NiceNumbers) {
  struct Case {
    double x;
    bool round;
    double nice;
  } cases[] = {
      {0.7, false, 1},     {1, false, 1},       {1.01, false, 2}, {4.2, false, 5},
      {6, false, 10},      {1.4, true, 1},      {2.9, true, 2},   {3, true, 5},
      {6.9, true, 5},      {7, true, 10},       {430, true, 500}, {0.046, true, 0.05},
      {0.012, true, 0.01}, {2750, false, 5000},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(plot::NiceNumber(c.x, c.round), c.nice) << c.x << " " << c.round;
  }
}

TEST(PlotAxes, RangesCoverTheDataWithAMarginAtRoundTicks) {
  struct Case {
    double lo, hi;
    int ticks;
    double minSpan;
    double min, max, step;
  } cases[] = {
      // 500..3400 ft: a margin of 145 ft each side, 355..3545; 3190 / 7 = 456 -> 500.
      {500, 3400, 8, 1000, 0, 4000, 500},
      // 11.30..11.71 s: a margin of 0.0205 s, 11.2795..11.7305; 0.451 / 6 = 0.075 -> 0.1.
      {11.30, 11.71, 7, 0.2, 11.2, 11.8, 0.1},
      // One density altitude: 1,000 ft about it, then 50 ft margins: 950..2050; 1100 / 7 ->
      // 200.
      {1500, 1500, 8, 1000, 800, 2200, 200},
      // Below sea level.
      {-1200, -300, 8, 1000, -1400, -200, 200},
  };
  for (const Case& c : cases) {
    const plot::Axis a = plot::NiceAxis(c.lo, c.hi, c.ticks, c.minSpan);
    EXPECT_NEAR(a.min, c.min, 1e-9) << c.lo << ".." << c.hi;
    EXPECT_NEAR(a.max, c.max, 1e-9) << c.lo << ".." << c.hi;
    EXPECT_NEAR(a.step, c.step, 1e-9) << c.lo << ".." << c.hi;
  }
}

TEST(PlotAxes, TickLabels) {
  struct Case {
    double value, step;
    const char* label;
  } cases[] = {
      {0, 500, "0"},           {1500, 500, "1,500"},       {-1000, 200, "-1,000"},
      {12000, 2000, "12,000"}, {11.2, 0.2, "11.2"},        {11.25, 0.05, "11.25"},
      {-1e-17, 0.1, "0.0"},    {100000, 20000, "100,000"}, {7.5, 2.5, "8"},
  };
  for (const Case& c : cases) EXPECT_EQ(plot::TickLabel(c.value, c.step), c.label) << c.value;
}

// The SVG's fills with the run marks' colour, #1f77b4, which the picture gives to the run
// marks and to nothing else (the legend's sample is a step off it). cairo writes a colour as
// percentages of 255 ("fill:rgb(12.156863%,46.666667%,70.588235%)"), some versions as an
// attribute with spaces; a hex form is counted too.
int RunMarksInSvg(const std::string& svg) {
  const auto isFill = [&](std::size_t at) {
    for (const char* prefix : {"fill:", "fill=\""}) {
      const std::size_t n = std::strlen(prefix);
      if (at >= n && svg.compare(at - n, n, prefix) == 0) return true;
    }
    return false;
  };
  int count = 0;
  for (std::size_t at = svg.find("rgb("); at != std::string::npos; at = svg.find("rgb(", at + 1)) {
    if (!isFill(at)) continue;
    const char* p = svg.c_str() + at + 4;
    long channels[3];
    bool good = true;
    for (long& channel : channels) {
      char* end;
      const double percent = std::strtod(p, &end);
      good = good && end != p && *end == '%';
      channel = std::lround(percent * 2.55);
      p = end + 1;
      while (*p == ',' || *p == ' ') ++p;
    }
    count += good && channels[0] == 0x1f && channels[1] == 0x77 && channels[2] == 0xb4;
  }
  for (std::size_t at = svg.find("#1f77b4"); at != std::string::npos;
       at = svg.find("#1f77b4", at + 1)) {
    count += isFill(at);
  }
  return count;
}

// xmllint's verdict on a file: "" when well-formed, else its complaint.
std::string XmlProblems(const std::string& file) {
  const std::string command = "xmllint --noout '" + file + "' > xmllint.out 2>&1";
  const int status = std::system(command.c_str());
  if (status == 0) return "";
  return "xmllint failed (" + std::to_string(status) +
         "): " + testing_support::ReadFile("xmllint.out");
}

bool HaveXmllint() { return std::system("command -v xmllint > /dev/null 2>&1") == 0; }

TEST(PlotSvg, WellFormedWithOneMarkPerRun) {
  if (!HaveXmllint()) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  TempFolder folder;
  struct Case {
    const char* name;
    PlotData data;
    int marks;
  };
  PlotData none = Season();
  none.runs.clear();
  none.intercept.reset();
  none.slopePer1000ft.reset();
  PlotData one = Season();
  one.runs.resize(1);
  one.intercept.reset();
  one.slopePer1000ft.reset();
  PlotData sameAltitude = Season();
  for (PlotRun& r : sameAltitude.runs) r.densityAltitudeFt = 1500;
  sameAltitude.dialInDensityAltitudeFt = 1500;
  PlotData many = Season();
  many.runs.clear();
  for (int i = 0; i < 40; ++i) many.runs.push_back({i * 100.0, 11.4 + i * 0.01, 11.35 + i * 0.01});
  PlotData oddName = Season();
  oddName.vehicle = std::string("Nova \xff\x01 <&> \"quoted\" ") + std::string(200, 'x');
  // A run without a prediction still shows; one without a density altitude or an E.T. cannot.
  PlotData unknowns = Season();
  unknowns.runs.push_back({2000, 11.6, NAN});
  unknowns.runs.push_back({NAN, 11.6, 11.5});
  unknowns.runs.push_back({2500, INFINITY, 11.5});
  unknowns.intercept = NAN;
  unknowns.dialInRange = std::make_pair(NAN, 11.7);
  // Figures far beyond any track still give a picture.
  PlotData huge = Season();
  huge.runs.push_back({1e300, -1e300, 1e300});
  huge.dialInEt = 1e300;
  const Case cases[] = {
      {"season", Season(), 3},   {"none", none, 0},  {"one", one, 1},
      {"same", sameAltitude, 3}, {"many", many, 40}, {"odd-name", oddName, 3},
      {"unknowns", unknowns, 4}, {"huge", huge, 4},
  };
  for (const Case& c : cases) {
    const std::string file = std::string(c.name) + ".svg";
    ASSERT_EQ(WritePlot(c.data, file), "") << c.name;
    EXPECT_EQ(XmlProblems(file), "") << c.name;
    const std::string svg = testing_support::ReadFile(file);
    EXPECT_NE(svg.find("width=\"800px\" height=\"500px\""), std::string::npos) << c.name;
    EXPECT_EQ(RunMarksInSvg(svg), c.marks) << c.name;
  }
}

// A PNG read back: its size and the colour of a pixel.
class Png {
 public:
  explicit Png(const std::string& file)
      : surface_(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Png() { cairo_surface_destroy(surface_); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  bool Ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }
  // The pixel as 0xRRGGBB (opaque pictures only).
  unsigned Rgb(int x, int y) const {
    cairo_surface_flush(surface_);
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, 4);
    return pixel & 0xffffff;
  }

 private:
  cairo_surface_t* surface_;
};

constexpr unsigned kRunColour = 0x1f77b4;

TEST(PlotPng, DecodesAtItsSizeWithTheRunsWhereTheAxesPutThem) {
  TempFolder folder;
  PlotData one = Season();
  one.runs.resize(1);
  PlotData sameAltitude = Season();
  for (PlotRun& r : sameAltitude.runs) r.densityAltitudeFt = -250;
  sameAltitude.dialInDensityAltitudeFt.reset();
  const PlotData cases[] = {Season(), one, sameAltitude};
  int n = 0;
  for (const PlotData& data : cases) {
    const std::string file = "plot" + std::to_string(n++) + ".PNG";
    ASSERT_EQ(WritePlot(data, file), "") << file;
    const Png png(file);
    ASSERT_TRUE(png.Ok()) << file;
    EXPECT_EQ(png.Width(), 800);
    EXPECT_EQ(png.Height(), 500);
    const plot::PlotAxes axes = plot::AxesFor(data);
    int runColoured = 0;
    for (int y = 0; y < 500; ++y) {
      for (int x = 0; x < 800; ++x) runColoured += png.Rgb(x, y) == kRunColour;
    }
    for (const PlotRun& run : data.runs) {
      const double px = axes.PixelX(run.densityAltitudeFt), py = axes.PixelY(run.actualEt);
      // The whole mark lies inside the plotting area.
      EXPECT_GT(px - 6, plot::kAreaLeft) << file;
      EXPECT_LT(px + 6, plot::kAreaRight) << file;
      EXPECT_GT(py - 6, plot::kAreaTop) << file;
      EXPECT_LT(py + 6, plot::kAreaBottom) << file;
      // Its middle and the pixels 3 away in each direction are the run colour, 8 away not.
      const int cx = static_cast<int>(std::floor(px)), cy = static_cast<int>(std::floor(py));
      for (auto [dx, dy] : {std::pair{0, 0}, {3, 0}, {-3, 0}, {0, 3}, {0, -3}}) {
        EXPECT_EQ(png.Rgb(cx + dx, cy + dy), kRunColour) << file << " " << dx << "," << dy;
      }
      for (auto [dx, dy] : {std::pair{8, 0}, {-8, 0}}) {
        EXPECT_NE(png.Rgb(cx + dx, cy + dy), kRunColour) << file << " " << dx << "," << dy;
      }
    }
    // Only the marks carry the colour: a filled circle of radius 5 covers about 60 pixels
    // in full (runs at one density altitude may overlap, so at most that many a run).
    EXPECT_GT(runColoured, 0);
    EXPECT_LE(runColoured, 70 * static_cast<int>(data.runs.size())) << file;
  }
}

// Whether a pixel within `reach` rows of (x, y) has `colour`, each channel within `slack` of
// it (a slanted line covers no pixel quite in full when smoothed).
bool NearColour(const Png& png, int x, int y, unsigned colour, int reach, int slack) {
  for (int dy = -reach; dy <= reach; ++dy) {
    const unsigned pixel = png.Rgb(x, y + dy);
    bool near = true;
    for (int shift : {0, 8, 16}) {
      const int a = (pixel >> shift) & 0xff, b = (colour >> shift) & 0xff;
      near = near && std::abs(a - b) <= slack;
    }
    if (near) return true;
  }
  return false;
}

TEST(PlotPng, RegressionLineAndDialInWhereTheAxesPutThem) {
  TempFolder folder;
  const PlotData data = Season();
  ASSERT_EQ(WritePlot(data, "season.png"), "");
  const Png png("season.png");
  ASSERT_TRUE(png.Ok());
  const plot::PlotAxes axes = plot::AxesFor(data);
  constexpr unsigned kRegression = 0x2ca02c, kDialIn = 0xff7f0e;
  // The line from one side of the area to the other, away from the marks: a pixel of its
  // colour in the column of each density altitude, within a pixel of where the line runs.
  for (double da : {axes.x.min + 50, 1000.0, 1200.0, axes.x.max - 50}) {
    const double et = *data.intercept + *data.slopePer1000ft * da / 1000;
    const int x = static_cast<int>(axes.PixelX(da)), y = static_cast<int>(axes.PixelY(et));
    EXPECT_TRUE(NearColour(png, x, y, kRegression, 1, 8)) << da;
    EXPECT_FALSE(NearColour(png, x, y - 12, kRegression, 1, 8)) << da;
    EXPECT_FALSE(NearColour(png, x, y + 12, kRegression, 1, 8)) << da;
  }
  // The diamond at the dial-in, its bar up to the range's ends and not beyond.
  const int x = static_cast<int>(axes.PixelX(*data.dialInDensityAltitudeFt));
  const double top = axes.PixelY(data.dialInRange->second);
  const double bottom = axes.PixelY(data.dialInRange->first);
  EXPECT_EQ(png.Rgb(x, static_cast<int>(axes.PixelY(*data.dialInEt))), kDialIn);
  EXPECT_EQ(png.Rgb(x, static_cast<int>(top) + 2), kDialIn);
  EXPECT_EQ(png.Rgb(x, static_cast<int>(bottom) - 2), kDialIn);
  EXPECT_NE(png.Rgb(x, static_cast<int>(top) - 3), kDialIn);
  EXPECT_NE(png.Rgb(x, static_cast<int>(bottom) + 3), kDialIn);
}

// WritePlot as the user nobody when the test runs as root, for whom no permission holds.
std::string WritePlotUnprivileged(const PlotData& data, const std::string& path) {
  if (geteuid() != 0) return WritePlot(data, path);
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string result =
        setgid(65534) == 0 && setuid(65534) == 0 ? WritePlot(data, path) : "cannot become nobody";
    const bool written =
        write(fds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return result;
}

TEST(PlotFiles, Refusals) {
  TempFolder folder;
  std::filesystem::create_directory("locked");
  chmod("locked", 0500);
  // A picture kept read-only in a folder anyone may write.
  std::filesystem::create_directory("open");
  chmod("open", 0777);
  folder.Write("open/kept.png", "old picture");
  chmod("open/kept.png", 0444);
  folder.Write("afile", "not a folder");
  struct Case {
    std::string path;
    std::string error;
  } cases[] = {
      {"plot.jpg",
       "cannot tell the picture's format from \"plot.jpg\": the name must end in .svg or .png"},
      {"plot", "cannot tell the picture's format from \"plot\": the name must end in .svg or .png"},
      {"", "cannot tell the picture's format from \"\": the name must end in .svg or .png"},
      {"plot.svg.txt",
       "cannot tell the picture's format from \"plot.svg.txt\": the name must end in .svg or .png"},
      {"missing/plot.png", "cannot write missing/plot.png: No such file or directory"},
      {"afile/plot.png", "cannot write afile/plot.png: Not a directory"},
      {"locked/plot.svg", "cannot write locked/plot.svg: Permission denied"},
      {"open/kept.png", "cannot write open/kept.png: Permission denied"},
  };
  for (const Case& c : cases) EXPECT_EQ(WritePlotUnprivileged(Season(), c.path), c.error) << c.path;
  chmod("locked", 0700);
  EXPECT_TRUE(std::filesystem::is_empty("locked"));
  EXPECT_FALSE(std::filesystem::exists("missing"));
  EXPECT_TRUE(folder.Read("open/kept.png") == "old picture");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("open"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(PlotFiles, AFailedWriteLeavesTheEarlierPictureAndNoLeftovers) {
  TempFolder folder;
  ASSERT_EQ(WritePlot(Season(), "season.png"), "");
  const std::string before = testing_support::ReadFile("season.png");
  // A folder in the way of the name: the picture is written beside it and cannot take its place.
  std::filesystem::create_directory("taken.svg");
  EXPECT_EQ(WritePlot(Season(), "taken.svg"), "cannot write taken.svg: Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory("taken.svg"));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);  // season.png and taken.svg
  EXPECT_EQ(testing_support::ReadFile("season.png"), before);
}

}  // namespace
}  // namespace runlog_test
