// The run-log picture's words and what they say: the title names the track (or all tracks)
// and the distance, an SVG keeps its words as text and each run's date as its tooltip, the
// physics squares carry the vehicle's offset, and the season over time by date.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "runlog/plot.h"
#include "runlog_rig.h"
#include "support/test_support.h"

namespace runlog_test {
namespace {

using runlog::PlotData;
using runlog::WritePlot;
using testing_support::ReadFile;
using testing_support::TempFolder;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one character after the last hit, not past its end, so overlapping matches
  // count separately: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The angle brackets in the vehicle's name make the tests prove escaping, and the track stays
// unset so that the title must say "all tracks".
PlotData Season() {
  PlotData d;
  d.vehicle = "Blue <Nova>";
  d.distance = "1/4 mile";
  // The dates come in three shapes, with minutes, without a time and with seconds. A tooltip
  // repeats the date as given and the second figure to three decimals, so 11.42 reads "11.420 s".
  d.runs = {{500, 11.42, 11.30, "2026-05-02T10:00"},
            {1800, 11.55, 11.49, "2026-06-14"},
            {3400, 11.71, 11.66, "2026-08-01T19:42:05"}};
  d.offset = 0.12;
  return d;
}

TEST(PlotWords, AnSvgKeepsItsWordsAsTextAndEachRunsDateAsItsTooltip) {
  TempFolder folder;
  PlotData all = Season();
  // Both plots start from the same season; only the track and the offset differ, so any change in
  // title or legend comes from those two.
  PlotData one = Season();
  one.track = "Mesa Raceway";
  one.offset.reset();
  // WritePlot returns an empty string on success, so a failed write stops the test before the file
  // is read.
  ASSERT_EQ(WritePlot(all, "all.svg"), "");
  ASSERT_EQ(WritePlot(one, "one.svg"), "");
  const std::string svg = ReadFile("all.svg");
  // Text, not glyph outlines: the title is there to be found, escaped.
  EXPECT_EQ(svg.find("glyph"), std::string::npos);
  // The ">" and "</text>" around the words pin the whole text element: anything added before or
  // after them brings the count to 0.
  EXPECT_EQ(Count(svg,
                  ">Blue &lt;Nova&gt;: 1/4 mile E.T. against density altitude, all "
                  "tracks</text>"),
            1u);
  EXPECT_EQ(Count(svg, ">Physics prediction + offset (+0.120 s)</text>"), 1u);
  EXPECT_EQ(Count(svg, ">Density altitude (ft)</text>"), 1u);
  // One tooltip for each of the three runs; a title element for the picture itself would make it
  // four.
  EXPECT_EQ(Count(svg, "<title>"), 3u);
  EXPECT_EQ(Count(svg, "<title>2026-05-02T10:00: 11.420 s</title>"), 1u);
  EXPECT_EQ(Count(svg, "<title>2026-08-01T19:42:05: 11.710 s</title>"), 1u);
  const std::string at = ReadFile("one.svg");
  EXPECT_EQ(Count(at, ": 1/4 mile E.T. against density altitude at Mesa Raceway</text>"), 1u);
  // The closing tag right after "prediction" proves that no offset is mentioned once it is reset.
  EXPECT_EQ(Count(at, ">Physics prediction</text>"), 1u);
}

TEST(PlotWords, TheSeasonByDateShowsTheDatesAndTheOffset) {
  TempFolder folder;
  PlotData d = Season();
  d.byDate = true;
  ASSERT_EQ(WritePlot(d, "season.svg"), "");
  const std::string svg = ReadFile("season.svg");
  EXPECT_EQ(Count(svg,
                  ">Blue &lt;Nova&gt;: 1/4 mile E.T. and actual minus physics by date, all "
                  "tracks</text>"),
            1u);
  EXPECT_EQ(Count(svg, ">Offset (+0.120 s), below</text>"), 1u);
  EXPECT_EQ(Count(svg, ">Date</text>"), 1u);
  EXPECT_GE(Count(svg, ">2026-0"), 3u);  // dates on the axis
  EXPECT_EQ(Count(svg, "<title>"), 3u);
  // Only the return is checked here, since a PNG holds pixels and no words to search for.
  ASSERT_EQ(WritePlot(d, "season.png"), "");
}

TEST(PlotWords, TheCommandDrawsThePhysicsWithTheOffsetPredictUses) {
  TempFolder folder;
  SaveGarage();
  folder.Write("runs.csv", std::string(kSlipHeader) + SlipRow(1) + SlipRow(2) + SlipRow(3));
  ASSERT_EQ(Command({"runs", "import", "runs.csv"}).status, 0);
  const Outcome p = Command({"predict", "MY NOVA", "--temperature", "70", "--barometer", "29.92",
                             "--humidity", "40", "--elevation", "800", "--json"});
  ASSERT_EQ(p.status, 0) << p.err;
  // Taken from what predict prints, not fixed here, so the two commands are held to each other. A
  // missing offset would be null, and get<double>() throws on that.
  const double offset = nlohmann::json::parse(p.out)["physics"]["offset"].get<double>();
  char words[64];
  // "%+.3f" writes the sign even for a positive offset, as the legend does: 0.12 becomes "+0.120".
  std::snprintf(words, sizeof words, ">Physics prediction + offset (%+.3f s)</text>", offset);
  const Outcome o = Command({"runs", "plot", "MY NOVA", "--out", "season.svg"});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string svg = ReadFile("season.svg");
  EXPECT_EQ(Count(svg, words), 1u) << words;
  EXPECT_EQ(Count(svg, "<title>2026-06-02T11:00: "), 1u);
  const Outcome dated = Command({"runs", "plot", "MY NOVA", "--x", "date", "--out", "date.svg"});
  ASSERT_EQ(dated.status, 0) << dated.err;
  EXPECT_EQ(Count(ReadFile("date.svg"), " by date, all tracks</text>"), 1u);
  // "time" is not an accepted axis, so the command must exit with 2.
  EXPECT_EQ(Command({"runs", "plot", "MY NOVA", "--x", "time", "--out", "t.svg"}).status, 2);
}

}  // namespace
}  // namespace runlog_test
