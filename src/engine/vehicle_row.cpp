#include "engine/vehicle_row.h"

#include "devices/get_key.h"
#include "devices/number_form.h"

namespace engine {

std::string Plain(double value) { return devices::PlainNumber(value); }

void PressAnyKey(devices::Console& c) {
  c.screen.Print(kPressAnyKey);
  devices::GetKey(c);
}

}  // namespace engine
