// The mode code of a vehicle (parameter 7), its values, and the analysis modes of the mode menu.
#pragma once

namespace vehicle {

// The parameter that holds how a vehicle was described and how it is computed.
constexpr int kModeCode = 7;

// Values of the mode code. A negative code means the vehicle has engine data; a code from 10 to
// 49 means its entry is not finished, the tens digit naming the analysis mode it was entered in.
namespace mode {
constexpr int kEngineAnalysis = -9;    // detailed: the engine analysis supplies the horsepower
constexpr int kMphTyped = -4;          // detailed with the finish-line MPH typed in
constexpr int kRpmTyped = -1;          // detailed with the finish-line RPM typed in
constexpr int kEngineIgnored = -14;    // detailed with the engine ignored, the MPH typed in
constexpr int kEngineTest = -40;       // the fixed test vehicle of the engine test
constexpr int kDynoFinished = 4;       // a finished dyno vehicle: MPH from horsepower, RPM from MPH
constexpr int kUnfinished = 10;        // the lowest unfinished code; added to a quick-compute code
constexpr int kDetailedUnderWay = 20;  // a detailed vehicle whose entry is not finished
constexpr int kDynoUnderWay = 30;      // a dyno vehicle whose entry is not finished
}  // namespace mode

// The analysis modes of the mode menu, as held in Run::ModeSelection.
namespace analysis {
constexpr int kQuickCompute = 1;
constexpr int kDetailed = 2;
constexpr int kDyno = 3;
constexpr int kEngineTest = 4;
}  // namespace analysis

}  // namespace vehicle
