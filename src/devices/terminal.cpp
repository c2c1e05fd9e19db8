// Temporary stand-in until the ncursesw backend lands.
#include "devices/terminal.h"

#include <stdexcept>

namespace devices {

class TerminalImpl {};

Terminal::Terminal() { throw std::runtime_error("terminal backend not built yet"); }
Terminal::~Terminal() = default;
Console& Terminal::console() { throw std::runtime_error("terminal backend not built yet"); }

}  // namespace devices
