// The picture's marks for what the dial-in left out, the band of the asked dial-in, and a log
// of 10,000 runs that stays readable with the dial-in on top.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "runlog/plot.h"
#include "runlog/plot_axes.h"
#include "support/test_support.h"

namespace runlog {
namespace {

using testing_support::TempFolder;

constexpr unsigned kRunColour = 0x1f77b4, kSuspectColour = 0x9467bd, kMarkedColour = 0x8c564b,
                   kDialInColour = 0xff7f0e, kWhite = 0xffffff;

// A PNG as cairo reads it back: the colour of a pixel.
class Picture {
 public:
  explicit Picture(const std::string& file)
      : surface_(cairo_image_surface_create_from_png(file.c_str())) {
    cairo_surface_flush(surface_);
  }
  ~Picture() { cairo_surface_destroy(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool Ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  unsigned Rgb(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, 4);
    return pixel & 0xffffff;
  }

 private:
  cairo_surface_t* surface_;
};

// Whether two colours differ by at most `slack` in each channel (an antialiased edge).
bool Near(unsigned a, unsigned b, int slack) {
  for (int shift : {0, 8, 16}) {
    const int x = static_cast<int>(a >> shift & 0xff), y = static_cast<int>(b >> shift & 0xff);
    if (x - y > slack || y - x > slack) return false;
  }
  return true;
}

// Three runs far apart: one kept, one suspect, one marked out by hand.
PlotData LeftOut3() {
  PlotData d;
  d.vehicle = "Blue Nova";
  d.distance = "1/4 mile";
  d.runs = {{500, 11.40, 11.10, "", LeftOut::kNo},
            {2000, 11.80, 11.30, "", LeftOut::kSuspect},
            {3500, 11.60, 11.50, "", LeftOut::kMarked}};
  return d;
}

// A kept run is a filled disc of the run colour; a suspect a hollow ring of its own colour
// (its middle is not filled); a run marked out a cross of its own colour, its middle inked.
TEST(PlotMarks, LeftOutRunsHaveMarksOfTheirOwn) {
  TempFolder folder;
  const PlotData data = LeftOut3();
  ASSERT_EQ(WritePlot(data, "marks.png"), "");
  const Picture png("marks.png");
  ASSERT_TRUE(png.Ok());
  const plot::PlotAxes axes = plot::AxesFor(data);
  auto at = [&](const PlotRun& r, int dx, int dy) {
    return png.Rgb(static_cast<int>(axes.PixelX(r.densityAltitudeFt)) + dx,
                   static_cast<int>(axes.PixelY(r.actualEt)) + dy);
  };
  EXPECT_EQ(at(data.runs[0], 0, 0), kRunColour);
  // The ring's middle is left as it was (a grey link line runs through it to the prediction).
  EXPECT_FALSE(Near(at(data.runs[1], 0, 0), kSuspectColour, 60));
  EXPECT_FALSE(Near(at(data.runs[1], 0, 0), kRunColour, 60));
  EXPECT_EQ(at(data.runs[1], 3, 0), kWhite);
  bool ring = false;
  for (int dx = 4; dx <= 6; ++dx) ring = ring || Near(at(data.runs[1], dx, 0), kSuspectColour, 40);
  EXPECT_TRUE(ring);
  EXPECT_TRUE(Near(at(data.runs[2], 0, 0), kMarkedColour, 30));
  EXPECT_TRUE(Near(at(data.runs[2], 3, 3), kMarkedColour, 30));
  EXPECT_EQ(at(data.runs[2], 3, 0), kWhite);
  // The run colour is the kept run's alone.
  int runColoured = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 800; ++x) runColoured += png.Rgb(x, y) == kRunColour;
  EXPECT_GT(runColoured, 0);
  EXPECT_LE(runColoured, 70);
}

// The band is a faint shade across the plotting area between its ends, behind everything;
// outside it the area stays white. The dial-in's diamond and bar are drawn over a run at its
// place.
TEST(PlotMarks, TheBandAndTheDialInOnTop) {
  TempFolder folder;
  PlotData data = LeftOut3();
  data.runs.push_back({2600, 11.63, 11.40, "", LeftOut::kNo});
  data.dialInDensityAltitudeFt = 2600;
  data.dialInEt = 11.63;
  data.dialInRange = std::make_pair(11.55, 11.70);
  ASSERT_EQ(WritePlot(data, "band.png"), "");
  const Picture png("band.png");
  ASSERT_TRUE(png.Ok());
  const plot::PlotAxes axes = plot::AxesFor(data);
  const int left = static_cast<int>(plot::kAreaLeft) + 4;
  const unsigned shade = png.Rgb(left, static_cast<int>(axes.PixelY(11.60)));
  EXPECT_NE(shade, kWhite);
  EXPECT_GT(shade >> 16 & 0xff, shade & 0xff);  // orange over white: more red than blue
  EXPECT_EQ(png.Rgb(left, static_cast<int>(axes.PixelY(11.75))), kWhite);
  EXPECT_EQ(png.Rgb(left, static_cast<int>(axes.PixelY(11.50))), kWhite);
  EXPECT_EQ(png.Rgb(static_cast<int>(axes.PixelX(2600)), static_cast<int>(axes.PixelY(11.63))),
            kDialInColour);
}

// 10,000 runs over the whole area: the marks shrink and grow faint, so most of the area is
// still light, and the dial-in in the thick of them is drawn on top.
TEST(PlotMarks, TenThousandRunsStayReadable) {
  TempFolder folder;
  PlotData data;
  data.vehicle = "Bench Car";
  data.distance = "1/4 mile";
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j)
      data.runs.push_back({100.0 * i, 11.0 + 0.01 * j, 11.0 + 0.01 * j + 0.2, "", LeftOut::kNo});
  data.dialInDensityAltitudeFt = 5050;
  data.dialInEt = 11.505;
  data.dialInRange = std::make_pair(11.45, 11.56);
  ASSERT_EQ(WritePlot(data, "crowd.png"), "");
  const Picture png("crowd.png");
  ASSERT_TRUE(png.Ok());
  const plot::PlotAxes axes = plot::AxesFor(data);
  int light = 0, all = 0;
  for (int y = static_cast<int>(plot::kAreaTop) + 2; y < plot::kAreaBottom - 2; ++y)
    for (int x = static_cast<int>(plot::kAreaLeft) + 2; x < plot::kAreaRight - 2; ++x) {
      const unsigned p = png.Rgb(x, y);
      light += (p >> 16 & 0xff) > 200 && (p >> 8 & 0xff) > 200 && (p & 0xff) > 200;
      ++all;
    }
  EXPECT_GT(light, all * 4 / 10) << light << " of " << all;
  EXPECT_EQ(png.Rgb(static_cast<int>(axes.PixelX(5050)), static_cast<int>(axes.PixelY(11.505))),
            kDialInColour);
}

}  // namespace
}  // namespace runlog
