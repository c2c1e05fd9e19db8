// The shell's side of the upward calls: topic help and the exit handling.
#pragma once

#include "devices/console.h"
#include "vehicle/run.h"
#include "vehicle/services.h"

namespace shell {

// The services every screen reaches through vehicle::Services.
class ShellServices final : public vehicle::Services {
 public:
  ShellServices(devices::Console& c, vehicle::Run& run) : c_(c), run_(run) {}
  // Topic help (help::ShowTopicHelp); the screen is left cleared for the caller to redraw.
  void Help(int topic, int parameter) override;
  // The exit handling (shell::ExitHandling).
  void ExitHandling(int row, int col) override;

 private:
  devices::Console& c_;
  vehicle::Run& run_;
};

}  // namespace shell
