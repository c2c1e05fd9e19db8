/*
 * Clamps the active slot number to a valid row and tells used rows from blank ones by name.
 */
#include "vehicle/run.h"

#include "devices/arithmetic.h"

namespace vehicle {

int Run::Slot() const {
  int s = devices::CInt(AC);
  if (s < 0) return 0;
  if (s >= kSlots) return kSlots - 1;
  return s;
}

bool SlotInUse(const Run& run, int slot) {
  const std::string& n = run.VehicleName[slot];
  return !n.empty() && static_cast<unsigned char>(n[0]) > ' ';
}

}  // namespace vehicle
