#include "textio/message_console.h"

#include <ctime>
#include <stdexcept>

#include "devices/cp437.h"
#include "devices/keys.h"

namespace textio {

namespace {

std::string LocalTime(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32] = {};
  std::strftime(text, sizeof text, format, &parts);
  return text;
}

std::string TrimBlanks(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Lines that belong to the computation's own screen or ask for a key, not to a message.
bool IsPrompt(const std::string& line) {
  return line == "Press any key to continue" || line == "Processing Vehicle data..." ||
         line == "Analyzing engine combination...";
}

}  // namespace

MessageConsole::MessageConsole() : console_{screen, *this, *this, *this, *this, settings} {
  // Monochrome and silent: no colour is ever shown, no tone is ever heard.
  settings.colourMode = 0;
  settings.soundSwitch = 0;
}

void MessageConsole::Collect() {
  for (int r = 1; r <= devices::kRows; ++r) {
    std::string line = TrimBlanks(devices::Cp437ToUtf8(screen.RowText(r)));
    if (!line.empty() && !IsPrompt(line)) messages_.push_back(line);
  }
  // The cursor stays where it was, so the next text goes on from there.
  const int row = screen.Row(), col = screen.Col();
  screen.Clear();
  screen.Locate(row, col);
}

std::vector<std::string> MessageConsole::TakeMessages() {
  std::vector<std::string> out;
  out.swap(messages_);
  return out;
}

std::string MessageConsole::WaitKey() {
  // No procedure the tools run asks more than a few questions; one that keeps asking would
  // otherwise never end.
  if (++waits_ > kMostWaits) throw std::runtime_error("the program kept waiting for keys");
  Collect();
  return devices::keys::kEnter;
}

std::string MessageConsole::Date() { return LocalTime("%m-%d-%Y"); }
std::string MessageConsole::Time() { return LocalTime("%H:%M:%S"); }

}  // namespace textio
