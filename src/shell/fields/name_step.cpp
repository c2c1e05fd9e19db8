// The vehicle name: the name step that ends every entry chain, and the name field (field 23).
#include <string>

#include "shell/fields/field_screens.h"
#include "vehicle/database_screen.h"

namespace shell {

float VehicleNameField(Context& x, bool newVehicle) {
  const int status =
      vehicle::AskVehicleName(x.c, x.run, x.services, x.run.Slot(), newVehicle ? 1 : 0);
  // A new vehicle named here, after its chain, takes the place of the vehicle kept for it.
  if (x.run.Kept.slot == x.run.Slot() && vehicle::SlotInUse(x.run, x.run.Slot())) {
    vehicle::DropKeptVehicle(x.run);
  }
  return static_cast<float>(status);
}

float NameStep(Context& x, bool newVehicle) {
  // The screen starts from no name, but on a copy: the slot keeps its "INCOMPLETE" name until
  // the screen ends with Enter, so that a vehicle left on its name screen (F10, or F8 and then
  // F10 further back) is saved unfinished and offered again at the next start.
  std::string name;
  const int status = vehicle::AskVehicleName(x.c, x.run, x.services, name, newVehicle ? 1 : 0);
  if (status == 0) x.run.VehicleName[x.run.Slot()] = name;
  return static_cast<float>(status);
}

}  // namespace shell
