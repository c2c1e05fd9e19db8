// The headless backend for tests and tools: scripted keys, a virtual clock, recorded tones.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/console.h"
#include "devices/printer_files.h"
#include "devices/screen.h"

namespace devices {

// Thrown when the program waits for a key and the script has none left.
struct ScriptEnded {};

// Turns a key script ("150{Enter}{F8}", "#" comments, blanks ignored) into key strings.
// Throws std::invalid_argument for an unknown {Name}.
std::vector<std::string> ParseKeyScript(std::string_view script);

// Keys from a script, handed out one at a time, only when the program waits for one.
// With typeAhead set, every key of the script counts as typed ahead: keys are waiting from the
// start (a pause ends at once) and a discard throws all of them away.
class ScriptKeyboard : public Keyboard {
 public:
  std::string WaitKey() override;
  bool KeyWaiting() override { return typeAhead && Remaining() > 0; }
  void Discard() override;
  bool typeAhead = false;
  int discards = 0;
  // Appends the keys of a script.
  void Add(std::string_view script);
  std::size_t Remaining() const { return keys_.size() - next_; }
  // Called at every key wait before the key is taken (the runner's --every).
  std::function<void()> onWait;
  // Counts the waits so far.
  int waits = 0;

 private:
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
};

// One tone as the speaker was asked to give it.
struct ToneRecord {
  double hz;
  double ticks;
  bool operator==(const ToneRecord&) const = default;
};

// Records tones and advances the virtual clock by their length.
class RecordingSpeaker : public Speaker {
 public:
  explicit RecordingSpeaker(double& seconds) : seconds_(seconds) {}
  void Tone(double hz, double ticks) override;
  std::vector<ToneRecord> tones;
  // Called at every tone before its time passes (the runner's --pauses).
  std::function<void(const ToneRecord&)> onTone;

 private:
  double& seconds_;
};

// A clock that reads a fixed date and time; pauses advance the virtual time and keep a copy
// of the screen as it stood (messages that the next redraw removes can be read there).
class FixedClock : public Clock {
 public:
  FixedClock(double& seconds, const Screen& screen, Keyboard& keyboard)
      : seconds_(seconds), screen_(screen), keyboard_(keyboard) {}
  std::string Date() override { return date; }
  std::string Time() override { return time; }
  void Pause(double s) override;
  std::string date = "12-23-2026";
  std::string time = "10:00:00";
  std::vector<double> pauses;
  std::vector<Screen> atPause;
  // Called at every pause with its length, before its time passes (the runner's --pauses).
  std::function<void(double)> onPause;

 private:
  double& seconds_;
  const Screen& screen_;
  Keyboard& keyboard_;
};

// The printer files of the headless machine, with every byte that reached a port kept in
// order and printer faults that a test schedules.
class HeadlessPrinter : public FilePrinter {
 public:
  int Send(int port, const std::string& bytes) override;
  int Status(int port) override;
  int EndJob() override;
  void CancelJob() override;
  // Once `at` bytes have been printed, the next `calls` status reads and sends report `status`
  // and print nothing.
  void FailAt(std::size_t at, int status, int calls = 1);
  // Called before every send (a test presses a key part-way through a printout).
  std::function<void()> onSend;
  std::string sent;                  // every byte printed, all ports, in order
  std::vector<int> ports;            // the port of each byte in `sent`
  std::vector<std::size_t> jobEnds;  // the length of `sent` at each finished job
  int cancelled = 0;                 // jobs dropped (aborted, or a prompt that started afresh)

 private:
  int Fault();
  struct Scheduled {
    std::size_t at;
    int status;
    int calls;
  };
  std::vector<Scheduled> faults_;
};

// The whole headless machine: screen, scripted keyboard, speaker, clock, printer files.
class Headless {
 public:
  // Esc in the script ends a print command that does not finish, as on the terminal.
  Headless() { printer.keyboard = &keyboard; }
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  // Appends keys in the key-script notation.
  void Keys(std::string_view script) { keyboard.Add(script); }
  // The screen as 25 lines of UTF-8 text, each ending in "\n".
  std::string ScreenText() const;
  // One row (1-25) as UTF-8 text, 80 characters.
  std::string Row(int row) const { return screen.RowUtf8(row); }
  // The bundle the program's screens take.
  Console& console() { return console_; }

  double seconds = 0;  // virtual time spent in pauses and tones
  Screen screen;
  ScriptKeyboard keyboard;
  RecordingSpeaker speaker{seconds};
  FixedClock clock{seconds, screen, keyboard};
  HeadlessPrinter printer;
  Settings settings;

 private:
  Console console_{screen, keyboard, speaker, clock, printer, settings};
};

}  // namespace devices
