// The horsepower model: horsepower from speed and back, gross to net, nitrous, exhaust loss,
// and the corrections of horsepower and MPH for the conditions of the run.
#pragma once

#include "devices/console.h"
#include "engine/vehicle_row.h"

namespace engine {

// Net horsepower from MPH and total weight; repairs parameters 1, 4 and 20 when it is 0 or less.
float ComputeHP(Row& p, devices::Console& c);
// Net horsepower from the slip percent and a gross horsepower; exactly 0 becomes 1.
float GrossToNetHP(float slip, float gross);
// Net horsepower a nitrous rating adds (whole number); 0 without nitrous.
int NitrousNetHP(int n, float nos);
// The arithmetic of the nitrous change screen (ChangeNitrousHP) once a choice is made:
// parameter 11 = the chosen nitrous horsepower (a nitrous table value), parameter 10, the net
// horsepower (unless the engine analysis owns it, mode code -9), then MPH and RPM again.
// oldNitrous is parameter 11 as it was when the screen opened.
void ApplyNitrousChange(Row& p, float oldNitrous, int newNitrous, devices::Console& c);
// MPH at 60, 330, 660, 1000 or 1320 feet from net horsepower and weight, one decimal.
float ComputeNewMPH(Row& p, int distance, devices::Console& c);
// The cube root as 10 ^ (log10(x) / 3), held as a single.
float CubeRoot(double x);
// Horsepower lost to the exhaust system.
double ExhaustHPLoss(const Row& p, double hp);
// Horsepower corrected for elevation, barometer, air and engine temperature.
double CorrectForRunConditions(const Row& p, double hp);
// Parameter 1 corrected for the body style and frontal area.
void AeroMPHCorrection(Row& p);
// Parameter 1 corrected for the relative humidity.
void HumidityMPHCorrection(Row& p);

}  // namespace engine
