// Calls that go up the layers (topic help, the exit handling), implemented by the shell.
#pragma once

namespace vehicle {

class Services {
 public:
  virtual ~Services() = default;
  // Shows help topic `topic` for parameter `parameter` (0 = none); the caller redraws.
  virtual void Help(int topic, int parameter) = 0;
  // The exit handling: saves the database when it changed, then the exit prompt at row 9
  // (row and col 0) or, for a caller that asked its own question, a restart at once.
  // Returns when the user does not confirm; a confirmation throws RestartProgram.
  virtual void ExitHandling(int row = 0, int col = 0) = 0;
};

}  // namespace vehicle
