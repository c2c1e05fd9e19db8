#include "shell/services.h"

#include "help/topic_help.h"
#include "shell/exit_handling.h"

namespace shell {

void ShellServices::Help(int topic, int parameter) {
  run_.HelpTopic = topic;
  help::ShowTopicHelp(c_, run_, topic, parameter);
}

void ShellServices::ExitHandling(int row, int col) {
  // A full database's last vehicle, while a new one is entered over it, is what the save writes.
  const vehicle::KeptVehicleInPlace kept(run_);
  shell::ExitHandling(c_, run_, row, col);
}

}  // namespace shell
