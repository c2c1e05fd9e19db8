// A console without a terminal for the command-line tools: every message the program draws
// is collected as text, every wait for a key is answered at once.
#pragma once

#include <string>
#include <vector>

#include "devices/console.h"
#include "devices/screen.h"

namespace textio {

// The machine the commands run the program's own procedures on. A message ends in a wait for
// a key or a pause; at each the text on the screen is taken into `messages` and the screen is
// cleared, so each message is collected once. The clock reads the real date and time, so a
// saved database carries the time of the save.
class MessageConsole : public devices::Keyboard,
                       public devices::Speaker,
                       public devices::Clock,
                       public devices::Printer {
 public:
  MessageConsole();
  MessageConsole(const MessageConsole&) = delete;
  MessageConsole& operator=(const MessageConsole&) = delete;

  devices::Console& console() { return console_; }

  // Takes what the screen still shows into the messages (at the end of a step).
  void Collect();
  // The collected lines, the acknowledgement prompts left out; clears them.
  std::vector<std::string> TakeMessages();

  // Keyboard: every wait is answered with Enter; nothing is ever waiting.
  std::string WaitKey() override;
  bool KeyWaiting() override { return false; }
  void Discard() override {}
  // Speaker: silent.
  void Tone(double, double) override {}
  // Clock: the real date and time; a pause takes no time.
  std::string Date() override;
  std::string Time() override;
  void Pause(double) override { Collect(); }
  // Printer: nothing is attached.
  int Send(int, const std::string&) override { return devices::kPrinterIoError; }
  int Status(int) override { return devices::kPrinterIoError; }

  devices::Screen screen;
  devices::Settings settings;

 private:
  static constexpr int kMostWaits = 1000;
  std::vector<std::string> messages_;
  int waits_ = 0;
  devices::Console console_;
};

}  // namespace textio
