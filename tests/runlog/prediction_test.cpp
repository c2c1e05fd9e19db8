// The prediction of a run: a detailed vehicle is what `compute` prints for it with the run's
// weather in its weather parameters; any other vehicle its standard day carried over by the
// correction factor. And the difference of a slip and its prediction, in figures and words.
#include "runlog/prediction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "devices/arithmetic.h"
#include "support/test_support.h"
#include "textio/csv.h"
#include "textio/session.h"
#include "textio/textio_rig.h"

namespace runlog {
namespace {

using textio_test::Command;
using textio_test::Params;

// The shipped example cars loaded as the commands load them.
struct Garage {
  testing_support::TempFolder folder;
  textio::MessageConsole mc;
  std::vector<std::string> notes;
  std::unique_ptr<vehicle::Run> run;
  Garage() {
    testing_support::CopyShippedData();
    run = textio::MakeRun(mc, notes);
    textio::LoadFolderDatabase(mc, *run);
  }
  VehicleCopy Copy(int slot) const {
    return {run->VehicleName[static_cast<std::size_t>(slot)],
            run->A[static_cast<std::size_t>(slot)]};
  }
};

// What `trapwise compute` prints for the vehicle: saved alone in the folder's database,
// exported as text and computed from that text, as a racer would.
std::map<std::string, std::string> ComputePrints(const std::string& name, const Params& p) {
  textio_test::SaveVehicles({{name, p}});
  const textio_test::Outcome exported = Command({"export"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  const textio_test::Outcome computed = Command({"compute", "-"}, exported.out);
  EXPECT_EQ(computed.status, 0) << computed.err;
  const auto csv = textio::ReadCsv(computed.out);
  const auto& records = std::get<std::vector<textio::CsvRecord>>(csv);
  std::map<std::string, std::string> fields;
  if (records.size() != 2) {
    ADD_FAILURE() << computed.out;
    return fields;
  }
  for (std::size_t i = 0; i < records[0].fields.size(); ++i)
    fields[records[0].fields[i]] = records[1].fields[i];
  return fields;
}

std::string Shown(const std::optional<double>& v, int decimals) {
  if (!v) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, *v);
  return text;
}

struct WeatherCase {
  const char* day;
  Weather w;
  float barometer, temperature, humidity, elevation;  // as the weather screens store them
};

const WeatherCase kDays[] = {
    {"hot humid day", {95, 29.92, 0, 70, 1250}, 2992, 95, 70, 1250},
    // A typed elevation of 0 is stored as 50. A humidity or a temperature of 0 reads as "not
    // given" to the engine: a run's 0 % goes in as 1 %, a frost as 1 F.
    {"cool dry day at sea level", {52.4, 30.114, 0, 0, 0}, 3011, 52, 1, 50},
    {"frost", {-6, 30.31, 0, 35, 420}, 3031, 1, 35, 420},
    // The station pressure of 29.92 corrected at 1250 ft, worked back to the barometer.
    {"station pressure only",
     {95, 0, 29.92 * std::pow(1 - 6.8753e-6 * 1250, 5.2559), 70, 1250},
     2992,
     95,
     70,
     1250},
};

// The key promise: a detailed vehicle's prediction is, to the digit, what `compute` prints
// for it with the weather in its weather parameters.
TEST(Prediction, DetailedVehicleIsComputeWithTheWeatherInItsParameters) {
  Garage g;
  for (int slot : {1, 2}) {
    const VehicleCopy v = g.Copy(slot);
    ASSERT_EQ(devices::CInt(v.row[vehicle::kModeCode]), -9);
    for (const WeatherCase& day : kDays) {
      SCOPED_TRACE(v.name + ", " + day.day);
      std::vector<std::string> messages;
      const Figures f = PredictVehicle(*g.run, v, day.w, messages);
      Params p = v.row;
      p[71] = day.barometer;
      p[78] = day.temperature;
      p[79] = day.humidity;
      p[80] = day.elevation;
      auto printed = ComputePrints(v.name, p);
      EXPECT_EQ(Shown(f.sixty, 2), printed["et_60ft"]);
      EXPECT_EQ(Shown(f.eighthEt, 2), printed["et_eighth"]);
      EXPECT_EQ(Shown(f.eighthMph, 1), printed["mph_eighth"]);
      EXPECT_EQ(Shown(f.quarterEt, 2), printed["et_quarter"]);
      EXPECT_EQ(Shown(f.quarterMph, 1), printed["mph_quarter"]);
      EXPECT_FALSE(printed["et_quarter"].empty());
    }
  }
}

// The weather reaches the engine: thin, hot, wet air slows the car down.
TEST(Prediction, DetailedVehicleSlowsInThinAir) {
  Garage g;
  std::vector<std::string> messages;
  const Figures cool = PredictVehicle(*g.run, g.Copy(1), {50, 30.20, 0, 20, 0}, messages);
  const Figures hot = PredictVehicle(*g.run, g.Copy(1), {100, 29.80, 0, 90, 5000}, messages);
  ASSERT_TRUE(cool.quarterEt && hot.quarterEt && cool.quarterMph && hot.quarterMph);
  EXPECT_GT(*hot.quarterEt, *cool.quarterEt + 0.3);
  EXPECT_LT(*hot.quarterMph, *cool.quarterMph - 3);
}

// Drier and colder air is denser: a slip's 0 % humidity or a frost is no "not given" (which
// the engine would take as 75 % and 80 F).
TEST(Prediction, DryAirAndFrostAreWeatherNotBlanks) {
  Garage g;
  std::vector<std::string> messages;
  auto at = [&](double f, double rh) {
    return PredictVehicle(*g.run, g.Copy(1), {f, 29.92, 0, rh, 600}, messages);
  };
  const Figures dry = at(70, 0), damp = at(70, 40);
  ASSERT_TRUE(dry.quarterMph && damp.quarterMph);
  EXPECT_GT(*dry.quarterMph, *damp.quarterMph);
  const Figures frost = at(-6, 40), cold = at(20, 40);
  ASSERT_TRUE(frost.quarterEt && cold.quarterEt);
  EXPECT_LE(*frost.quarterEt, *cold.quarterEt);
  EXPECT_LT(*cold.quarterEt, *damp.quarterEt);
}

// A quick-compute vehicle: its standard-day figures as `compute` prints them, the E.T.s times
// CF^(1/3) and the MPHs times CF^(-1/3), to the digits shown. On the hot humid day
// CF = 1.0395 (worked by hand in the air tests), CF^(1/3) = 1.01300.
TEST(Prediction, QuickComputeVehicleIsScaledByTheCorrectionFactor) {
  Garage g;
  const VehicleCopy v = g.Copy(3);
  ASSERT_EQ(devices::CInt(v.row[vehicle::kModeCode]), 4);
  const Weather w{95, 29.92, 0, 70, 0};
  std::vector<std::string> messages;
  const Figures f = PredictVehicle(*g.run, v, w, messages);
  auto printed = ComputePrints(v.name, v.row);
  const double k = std::cbrt(ComputeAir(w).correctionFactor);
  EXPECT_NEAR(k, 1.0130, 0.0001);
  auto et = [&](const std::string& name) {
    return Shown(devices::RoundTo(std::stod(printed[name]) * k, 2), 2);
  };
  auto mph = [&](const std::string& name) {
    return Shown(devices::RoundTo(std::stod(printed[name]) / k, 1), 1);
  };
  EXPECT_EQ(Shown(f.sixty, 2), et("et_60ft"));
  EXPECT_EQ(Shown(f.eighthEt, 2), et("et_eighth"));
  EXPECT_EQ(Shown(f.eighthMph, 1), mph("mph_eighth"));
  EXPECT_EQ(Shown(f.quarterEt, 2), et("et_quarter"));
  EXPECT_EQ(Shown(f.quarterMph, 1), mph("mph_quarter"));
  // The hot day is slower than the standard day the figures were printed for.
  EXPECT_GT(*f.quarterEt, std::stod(printed["et_quarter"]));
}

// The run's slots are scratch for the computation, but what was there is put back.
TEST(Prediction, LeavesTheRunAsItWas) {
  Garage g;
  const auto before = g.run->A;
  const auto names = g.run->VehicleName;
  const float ac = g.run->AC;
  const int nextFree = g.run->NextFree;
  std::vector<std::string> messages;
  PredictVehicle(*g.run, g.Copy(2), {95, 29.92, 0, 70, 1250}, messages);
  EXPECT_EQ(g.run->A, before);
  EXPECT_EQ(g.run->VehicleName, names);
  EXPECT_EQ(g.run->AC, ac);
  EXPECT_EQ(g.run->NextFree, nextFree);
}

// A vehicle whose entry is not finished cannot be computed: no figures, and a message why.
TEST(Prediction, UnfinishedVehicleHasNoPrediction) {
  Garage g;
  VehicleCopy v = g.Copy(1);
  v.row[vehicle::kModeCode] = 20;
  std::vector<std::string> messages;
  const Figures f = PredictVehicle(*g.run, v, {70, 29.92, 0, 50, 0}, messages);
  EXPECT_FALSE(f.sixty || f.eighthEt || f.eighthMph || f.quarterEt || f.quarterMph);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "mode code 20 is no finished quick-compute, dyno or detailed vehicle");
}

TEST(Prediction, DifferenceWhereBothHaveAFigure) {
  const Figures actual{1.71, 7.20, 94.0, std::nullopt, std::nullopt};
  const Figures predicted{1.65, 7.05, 95.5, 11.30, 118.2};
  const Figures d = Difference(actual, predicted);
  ASSERT_TRUE(d.sixty && d.eighthEt && d.eighthMph);
  EXPECT_NEAR(*d.sixty, 0.06, 1e-12);
  EXPECT_NEAR(*d.eighthEt, 0.15, 1e-12);
  EXPECT_NEAR(*d.eighthMph, -1.5, 1e-12);
  EXPECT_FALSE(d.quarterEt);
  EXPECT_FALSE(d.quarterMph);
}

TEST(Prediction, DescribeDifferenceInPlainWords) {
  // Each reading of the table once, quicker and slower apart.
  const Figures predicted{1.65, 7.05, 95.5, 11.00, 120.0};
  struct Case {
    Figures actual;
    const char* words;
  };
  const Case cases[] = {
      {{1.80, 7.20, 95.3, 11.22, 119.6},
       "The launch is where the time goes: 1/4 mile E.T. 0.22 s slower than predicted, 60 ft "
       "0.15 s slower than predicted, trap speed within 1 MPH."},
      {{1.67, 7.12, 93.4, 11.25, 116.8},
       "Power or gearing: 1/4 mile E.T. 0.25 s slower than predicted, 60 ft within 0.05 s, trap "
       "speed 3.2 MPH lower than predicted."},
      {{1.78, 7.30, 93.0, 11.40, 117.5},
       "Slower from the start: 1/4 mile E.T. 0.40 s slower than predicted, 60 ft 0.13 s slower "
       "than predicted, trap speed 2.5 MPH lower than predicted; look at the launch and at power "
       "or gearing."},
      {{1.66, 7.20, 95.0, 11.20, 119.8},
       "The time goes between the launch and the finish: 1/4 mile E.T. 0.20 s slower than "
       "predicted, 60 ft within 0.05 s, trap speed within 1 MPH (a shift, a miss, lifting)."},
      // Slower with a higher trap speed: the power is there, the time goes early.
      {{1.67, 7.15, 96.5, 11.18, 121.46},
       "The time goes early in the run: 1/4 mile E.T. 0.18 s slower than predicted, 60 ft within "
       "0.05 s, trap speed 1.5 MPH higher than predicted; the trap speed says the power is there, "
       "so look at the launch and the first half of the track."},
      {{1.55, 6.80, 97.0, 10.70, 122.0},
       "Quicker from the start: 1/4 mile E.T. 0.30 s quicker than predicted, 60 ft 0.10 s quicker "
       "than predicted, trap speed 2.0 MPH higher than predicted; the car launches and pulls "
       "better than predicted."},
      // 0.50 s quicker with a 60 ft 0.16 s quicker and a lower trap speed: won at the launch.
      {{1.49, 6.80, 94.0, 10.50, 118.0},
       "Quicker off the line: 1/4 mile E.T. 0.50 s quicker than predicted, 60 ft 0.16 s quicker "
       "than predicted, trap speed 2.0 MPH lower than predicted; the time is won at the launch, "
       "while the trap speed shows less power at the top end."},
      {{1.57, 6.90, 96.0, 10.80, 120.5},
       "Quicker off the line: 1/4 mile E.T. 0.20 s quicker than predicted, 60 ft 0.08 s quicker "
       "than predicted, trap speed within 1 MPH; the launch is better than predicted."},
      {{1.66, 6.95, 97.0, 10.85, 121.5},
       "More power than predicted: 1/4 mile E.T. 0.15 s quicker than predicted, 60 ft within "
       "0.05 s, trap speed 1.5 MPH higher than predicted."},
      {{1.64, 6.95, 94.5, 10.85, 118.0},
       "Quicker than predicted, with a lower trap speed: 1/4 mile E.T. 0.15 s quicker than "
       "predicted, 60 ft within 0.05 s, trap speed 2.0 MPH lower than predicted; the time is won "
       "early and the top end has less power than predicted (or the driver lifted)."},
      {{1.66, 6.95, 95.5, 10.85, 120.2},
       "Quicker than predicted: 1/4 mile E.T. 0.15 s quicker than predicted, 60 ft within 0.05 "
       "s, trap speed within 1 MPH."},
      {{1.75, 7.10, 97.0, 11.05, 121.5},
       "E.T. as predicted, made up differently: 1/4 mile E.T. within 0.10 s, 60 ft 0.10 s slower "
       "than predicted, trap speed 1.5 MPH higher than predicted."},
      {{1.66, 7.06, 95.0, 11.04, 119.5}, "Close to the prediction at every distance."},
      // 0.05 s and 1.0 MPH off, shown to the digit, are still close.
      {{1.70, 7.05, 95.5, 11.10, 119.0}, "Close to the prediction at every distance."},
      // An eighth-mile slip is judged at the eighth.
      {{1.66, 7.20, 92.9, std::nullopt, std::nullopt},
       "Power or gearing: 1/8 mile E.T. 0.15 s slower than predicted, 60 ft within 0.05 s, trap "
       "speed 2.6 MPH lower than predicted."},
      {{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
       "No figure of the slip can be set beside the prediction."},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeDifference(c.actual, predicted), c.words);
}

}  // namespace
}  // namespace runlog
