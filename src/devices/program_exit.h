// The two ways out of any screen: a restart from start-up and the end of the program.
#pragma once

namespace devices {

// Thrown to run start-up again from its first step; caught in main.
struct RestartProgram {};
// Thrown to end the program; caught in main, which restores the terminal.
struct EndProgram {
  int code = 0;
};

}  // namespace devices
