/*
 * Small helpers for number text, key waits and the repair of a row that would break a division by
 * weight or a cube root of power.
 */
#include "engine/vehicle_row.h"

#include "devices/get_key.h"
#include "devices/number_form.h"

namespace engine {

std::string Plain(double value) { return devices::PlainNumber(value); }

void PressAnyKey(devices::Console& c) {
  c.screen.Print(kPressAnyKey);
  devices::GetKey(c);
}

void HighlightedPressAnyKey(devices::Console& c) {
  c.ColourOnly(15, 0);
  c.screen.Print(kPressAnyKey);
  c.Reset();
  // Without this, a key typed ahead would dismiss the message unread.
  c.keyboard.Discard();
  devices::GetKey(c);
}

bool RepairNoPowerOrWeight(Row& p, const std::string& procedure, devices::Console& c) {
  if (p[vehicle::NetHp] != 0 && p[vehicle::VehicleWT] != 0) return false;
  c.screen.NewLine();
  c.screen.Print("ERROR IN PROCEDURE '" + procedure + "': NetHP =" + Plain(p[vehicle::NetHp]));
  c.screen.PrintLine("& VehicleWT =" + Plain(p[vehicle::VehicleWT]));
  // Both values are replaced even when one was valid, after the message has shown the old ones.
  p[vehicle::VehicleWT] = 100;
  p[vehicle::NetHp] = 10;
  c.clock.Pause(3);
  return true;
}

}  // namespace engine
