// The help topic of every screen, held in one table so that the help files can be checked.
#pragma once

#include <array>

namespace vehicle {

// Topic numbers as the screens hand them to the help display.
namespace topic {
// Quick-compute, dyno and single-field screens.
constexpr int kCalculator = 2;
// Nothing stops two constants from having the same value, and the compiler will not report it.
// Look through the whole namespace, including the two topics at its end, before giving a new
// screen a number.
constexpr int kDriverWeight = 3;
constexpr int kVehicleWeight = 4;
// Separate from kNitrousIncluded (350), which belongs to another question about nitrous.
constexpr int kNitrousQuestion = 5;
constexpr int kNitrousHorsepower = 6;
// The exhaust system screen of this group; the pipe size and the exhaust valve have topics of
// their own, 105 and 180.
constexpr int kExhaust = 7;
constexpr int kShiftPoint = 8;
constexpr int kStall = 9;
// The number 10 is skipped here because kIgnoreEngineWarning uses it.
constexpr int kTireType = 11;
constexpr int kTraction = 12;
constexpr int kIgnoreEngineHelp = 13;  // F1 on the ignore-engine warning
// The same kind of warning as the one above, but shown before the horsepower, and with its own
// help: 14 here against 13 there.
constexpr int kHorsepowerWarning = 14;
constexpr int kHorsepower = 15;
constexpr int kHorsepowerKind = 16;
constexpr int kUseData = 17;
// The name screen passes this to Help on F1, and AskVehicleName also stores it in Run::HelpTopic.
// It has an entry in kHelpTopics like the others, so a check of that table against the help files
// must allow for it.
constexpr int kVehicleName = 21;  // a number that belongs to no help file
constexpr int kModeMenu = 260;
constexpr int kFinishLineMph = 265;
// The rear-axle ratio. It differs by one letter from kGearRatios (122), which is for the
// transmission ratios, and a mix-up would still compile.
constexpr int kGearRatio = 270;
constexpr int kTireHeight = 275;
constexpr int kFinishLineRpm = 280;
constexpr int kSlippage = 285;
constexpr int kNitrousIncluded = 350;
constexpr int kResume = 360;
// Shown by F1 on the vehicle list, which is then drawn again from its first page. It stands after
// 360, so the order of these lines is not the numeric order.
constexpr int kDatabase = 340;

// The report screens.
constexpr int kResults = 297;
// A second topic for one screen: the results have 297 and 298, each with its own entry in
// kHelpTopics.
constexpr int kResultsMore = 298;  // Shift-F1 on the results
constexpr int kEngineStatistics = 300;
constexpr int kPartRatings = 310;
constexpr int kVehicleSummary = 320;
constexpr int kEngineSummary = 330;

// The engine and vehicle entry screens of the detailed analysis.
constexpr int kHeaderQuestion = 100;
// The number 101, between the header question and this one, is taken by kNotReady.
constexpr int kHeaderSize = 103;
constexpr int kExhaustPipe = 105;
constexpr int kEngineSize = 110;
constexpr int kCylinders = 111;
constexpr int kManufacturer = 112;
constexpr int kEngineCategory = 113;
constexpr int kTransmission = 115;
constexpr int kNumberOfGears = 120;
// All the transmission ratios share this one topic; the rear axle has kGearRatio (270).
constexpr int kGearRatios = 122;
constexpr int kFinishLineGear = 125;
constexpr int kCamType = 130;
constexpr int kValveLift = 140;
constexpr int kTotalDuration = 145;
// A separate entry from kTotalDuration: this screen asks for the duration measured at .050 inch.
constexpr int kDurationAt050 = 150;
constexpr int kLobeSeparation = 155;
constexpr int kOverlap = 160;
constexpr int kCamTiming = 165;
// Goes with kCamTiming (165): one topic covers the installation timing, this one the degrees.
constexpr int kCamTimingDegrees = 170;
constexpr int kIntakeValve = 175;
constexpr int kExhaustValve = 180;
constexpr int kRockerRatio = 185;
constexpr int kCarburetor = 190;
constexpr int kCarburetorCfm = 195;
constexpr int kManifold = 200;
constexpr int kIntercooler = 203;
constexpr int kIgnition = 205;
constexpr int kPiston = 210;
constexpr int kCompression = 215;
constexpr int kHeadType = 220;
constexpr int kPortJob = 225;
constexpr int kFuel = 230;
constexpr int kFuelPump = 235;
constexpr int kAirInduction = 240;
constexpr int kDriverExperience = 250;
constexpr int kElevation = 290;
constexpr int kBodyStyle = 291;
constexpr int kAirTemperature = 293;
constexpr int kBarometer = 294;
constexpr int kEngineTemperature = 295;
constexpr int kHumidity = 296;
// Falls between the report topics 298 and 300 although it belongs to an entry screen, so a topic's
// group cannot be told from its number range.
constexpr int kFrontalArea = 299;
constexpr int kBuildQuality = 370;
constexpr int kBoost = 380;
constexpr int kTurbochargers = 382;

// Topics that a screen sets as its own while F1 there shows another one (the ignore-engine
// warning shows topic 13) or reads no key at all (the not-ready notice).
constexpr int kIgnoreEngineWarning = 10;
// Like kIgnoreEngineWarning, this has no entry in kHelpTopics, because that table holds only
// topics that a key really shows. Add an entry there if F1 ever starts to show one of them.
constexpr int kNotReady = 101;
}  // namespace topic

// One screen's use of a help topic.
struct HelpTopicUse {
  // Sharing the name of the namespace is harmless: before "::" the compiler looks only for
  // namespaces, types and templates, so topic::kFuel still finds the constant.
  int topic;
  // Points to a string literal, which lasts as long as the program, so the table can be constexpr
  // and nothing has to be freed.
  const char* screen;
};

// Every topic that F1 (or Shift-F1) shows somewhere in the program.
inline constexpr std::array kHelpTopics = {
    HelpTopicUse{topic::kCalculator, "MPH/RPM calculator"},
    HelpTopicUse{topic::kDriverWeight, "driver weight"},
    HelpTopicUse{topic::kVehicleWeight, "vehicle weight"},
    HelpTopicUse{topic::kNitrousQuestion, "nitrous question"},
    HelpTopicUse{topic::kNitrousHorsepower, "nitrous horsepower"},
    HelpTopicUse{topic::kExhaust, "exhaust system"},
    HelpTopicUse{topic::kShiftPoint, "shift point"},
    HelpTopicUse{topic::kStall, "stall"},
    HelpTopicUse{topic::kTireType, "tire type"},
    HelpTopicUse{topic::kTraction, "traction"},
    HelpTopicUse{topic::kIgnoreEngineHelp, "ignore-engine warning"},
    HelpTopicUse{topic::kHorsepowerWarning, "ignore-engine warning before the horsepower"},
    HelpTopicUse{topic::kHorsepower, "horsepower"},
    HelpTopicUse{topic::kHorsepowerKind, "gross or net horsepower"},
    HelpTopicUse{topic::kUseData, "use-data question"},
    HelpTopicUse{topic::kVehicleName, "vehicle name"},
    HelpTopicUse{topic::kModeMenu, "mode menu"},
    HelpTopicUse{topic::kFinishLineMph, "finish-line MPH"},
    HelpTopicUse{topic::kGearRatio, "rear-axle gear ratio"},
    HelpTopicUse{topic::kTireHeight, "tire height"},
    HelpTopicUse{topic::kFinishLineRpm, "finish-line RPM"},
    HelpTopicUse{topic::kSlippage, "transmission slippage"},
    HelpTopicUse{topic::kNitrousIncluded, "nitrous included question"},
    HelpTopicUse{topic::kResume, "resume question"},
    HelpTopicUse{topic::kDatabase, "vehicle database"},
    HelpTopicUse{topic::kResults, "results"},
    HelpTopicUse{topic::kResultsMore, "results (Shift-F1)"},
    HelpTopicUse{topic::kEngineStatistics, "engine statistics"},
    HelpTopicUse{topic::kPartRatings, "part ratings and suggestions"},
    HelpTopicUse{topic::kVehicleSummary, "vehicle data summary"},
    HelpTopicUse{topic::kEngineSummary, "engine data summary"},
    HelpTopicUse{topic::kHeaderQuestion, "header question"},
    HelpTopicUse{topic::kHeaderSize, "header tube size"},
    HelpTopicUse{topic::kExhaustPipe, "exhaust pipe size"},
    HelpTopicUse{topic::kEngineSize, "engine size"},
    HelpTopicUse{topic::kCylinders, "cylinders"},
    HelpTopicUse{topic::kManufacturer, "manufacturer"},
    HelpTopicUse{topic::kEngineCategory, "engine category"},
    HelpTopicUse{topic::kTransmission, "transmission type"},
    HelpTopicUse{topic::kNumberOfGears, "number of gears"},
    HelpTopicUse{topic::kGearRatios, "transmission gear ratios"},
    HelpTopicUse{topic::kFinishLineGear, "finish-line gear"},
    HelpTopicUse{topic::kCamType, "cam type"},
    HelpTopicUse{topic::kValveLift, "valve lift"},
    HelpTopicUse{topic::kTotalDuration, "total duration"},
    HelpTopicUse{topic::kDurationAt050, "duration at .050 inch"},
    HelpTopicUse{topic::kLobeSeparation, "lobe separation"},
    HelpTopicUse{topic::kOverlap, "cam overlap"},
    HelpTopicUse{topic::kCamTiming, "cam installation timing"},
    HelpTopicUse{topic::kCamTimingDegrees, "cam timing degrees"},
    HelpTopicUse{topic::kIntakeValve, "intake valve size"},
    HelpTopicUse{topic::kExhaustValve, "exhaust valve size"},
    HelpTopicUse{topic::kRockerRatio, "rocker arm ratio"},
    HelpTopicUse{topic::kCarburetor, "carburetor type"},
    HelpTopicUse{topic::kCarburetorCfm, "carburetor CFM"},
    HelpTopicUse{topic::kManifold, "intake manifold"},
    HelpTopicUse{topic::kIntercooler, "intercooler"},
    HelpTopicUse{topic::kIgnition, "ignition"},
    HelpTopicUse{topic::kPiston, "piston type"},
    HelpTopicUse{topic::kCompression, "compression ratio"},
    HelpTopicUse{topic::kHeadType, "head type"},
    HelpTopicUse{topic::kPortJob, "port job"},
    HelpTopicUse{topic::kFuel, "fuel"},
    HelpTopicUse{topic::kFuelPump, "fuel pump"},
    HelpTopicUse{topic::kAirInduction, "air induction"},
    HelpTopicUse{topic::kDriverExperience, "driver experience"},
    HelpTopicUse{topic::kElevation, "elevation"},
    HelpTopicUse{topic::kBodyStyle, "body style"},
    HelpTopicUse{topic::kAirTemperature, "air temperature"},
    HelpTopicUse{topic::kBarometer, "barometric pressure"},
    HelpTopicUse{topic::kEngineTemperature, "engine temperature"},
    HelpTopicUse{topic::kHumidity, "humidity"},
    HelpTopicUse{topic::kFrontalArea, "frontal area"},
    HelpTopicUse{topic::kBuildQuality, "build quality"},
    HelpTopicUse{topic::kBoost, "boost"},
    HelpTopicUse{topic::kTurbochargers, "number of turbochargers"},
};

}  // namespace vehicle
