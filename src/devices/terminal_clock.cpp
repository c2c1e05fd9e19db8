// The terminal's speaker and clock: a tone lasts its length (the error tone rings the bell), a
// pause ends early at a key, the date and time are the local ones.
#include <array>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "devices/terminal_impl.h"

namespace devices {

namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr double kErrorToneHz = 160;

}  // namespace

std::string LocalTime(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), format, &local);
  return text.data();
}

void TerminalImpl::Pause(double seconds) {
  Present();
  if (ahead_ || !(seconds > 0)) return;
  ahead_ = NextKey(static_cast<int>(seconds * 1000 + 0.5));
}

void TerminalImpl::Tone(double hz, double ticks) {
  if (!(ticks > 0)) return;
  Present();
  if (hz == kErrorToneHz) beep();
  std::this_thread::sleep_for(
      std::chrono::microseconds(static_cast<long long>(ticks / kTicksPerSecond * 1e6)));
}

}  // namespace devices
