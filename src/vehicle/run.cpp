/*
 * Holds one vehicle aside while another is entered over it: KeepVehicle copies it out, then
 * RestoreKeptVehicle puts it back or DropKeptVehicle discards the copy, with Kept.slot telling
 * whether one is held.
 */
#include "vehicle/run.h"

#include <utility>

#include "devices/arithmetic.h"

namespace vehicle {

int Run::Slot() const {
  int s = devices::CInt(AC);
  // Clamping keeps P() inside the table: -3 gives 0, 200 gives 115.
  if (s < 0) return 0;
  if (s >= kSlots) return kSlots - 1;
  return s;
}

bool SlotInUse(const Run& run, int slot) {
  const std::string& n = run.VehicleName[slot];
  // Compared unsigned, so a first byte from 0x80 up still counts where char is signed.
  return !n.empty() && static_cast<unsigned char>(n[0]) > ' ';
}

void KeepVehicle(Run& run, int slot) {
  // A vehicle already kept stays the one kept: the slot may hold a part of the entry by now.
  if (run.Kept.slot != 0 || slot < 1 || slot >= kSlots || !SlotInUse(run, slot)) return;
  run.Kept.slot = slot;
  run.Kept.values = run.A[slot];
  run.Kept.name = run.VehicleName[slot];
}

void RestoreKeptVehicle(Run& run) {
  if (run.Kept.slot == 0) return;
  run.A[run.Kept.slot] = run.Kept.values;
  run.VehicleName[run.Kept.slot] = run.Kept.name;
  DropKeptVehicle(run);
}

void DropKeptVehicle(Run& run) { run.Kept = KeptVehicle{}; }

KeptVehicleInPlace::KeptVehicleInPlace(Run& run) : run_(run) { Swap(); }

KeptVehicleInPlace::~KeptVehicleInPlace() { Swap(); }

// The destructor's swap undoes the constructor's; dropping Kept in between would lose the
// unfinished entry.
void KeptVehicleInPlace::Swap() {
  if (run_.Kept.slot == 0) return;
  std::swap(run_.A[run_.Kept.slot], run_.Kept.values);
  std::swap(run_.VehicleName[run_.Kept.slot], run_.Kept.name);
}

std::string ShownName(const Run& run, int slot) {
  return run.VehicleName[slot].substr(0, kShownNameLength);
}

}  // namespace vehicle
