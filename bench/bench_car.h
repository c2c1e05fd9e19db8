// The benchmarks' one detailed vehicle, "BENCH CAR", saved as the database of the current folder.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>

#include "devices/headless.h"
#include "vehicle/database.h"
#include "vehicle/run.h"

// Writes DODE007.DB with "BENCH CAR" in slot 1; throws when it cannot be saved.
inline void SaveBenchCar() {
  devices::Headless h;
  vehicle::Run run;
  const std::pair<int, float> values[] = {
      {1, 150},  {2, 411},  {3, 30},   {4, 7000},  {5, 5},     {7, -9},    {8, 200},
      {9, 3000}, {10, 2},   {12, 2},   {13, 6500}, {14, 3500}, {15, 1},    {16, 1},
      {26, 4},   {27, 1},   {29, 350}, {32, 5},    {33, 5},    {34, 2},    {41, 3},
      {42, 285}, {44, 265}, {46, 110}, {47, 60},   {49, 625},  {51, 150},  {53, 200},
      {54, 155}, {55, 2},   {56, 750}, {57, 3},    {60, 11},   {61, 5},    {62, 3},
      {63, 3},   {65, 5},   {72, 3},   {78, 80},   {81, 1},    {71, 3000}, {21, 450}};
  for (auto [k, v] : values) run.A[1][static_cast<std::size_t>(k)] = v;
  run.VehicleName[1] = "BENCH CAR";
  run.NextFree = 2;
  run.AC = 1;
  run.DbChanged = 1;
  if (!vehicle::SaveDatabase(h.console(), run)) throw std::runtime_error("no database");
}
