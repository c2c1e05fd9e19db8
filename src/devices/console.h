// The platform interfaces (keyboard, speaker, clock, printer) and the bundle every screen uses.
#pragma once

#include <optional>
#include <string>

#include "devices/screen.h"

namespace devices {

// Keys as the system's key strings.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for one key; the screen is shown to the user first.
  virtual std::string WaitKey() = 0;
  // True when a key is waiting (a pause ends early then).
  virtual bool KeyWaiting() = 0;
  // Throws away every key that is waiting.
  virtual void Discard() = 0;
};

// The PC speaker: a tone takes its time.
class Speaker {
 public:
  virtual ~Speaker() = default;
  // A tone of hz for ticks clock ticks (18.2 a second); ticks 0 is silent.
  virtual void Tone(double hz, double ticks) = 0;
};

// The system clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string Date() = 0;  // mm-dd-yyyy
  virtual std::string Time() = 0;  // hh:mm:ss
  // Waits n seconds; ends early when a key is waiting and leaves it waiting.
  virtual void Pause(double seconds) = 0;
};

// Printer status bits as the parallel port reports them.
enum PrinterStatus : int {
  kPrinterOk = 0,
  kPrinterTimeOut = 1,
  kPrinterIoError = 8,
  kPrinterSelected = 16,
  kPrinterOutOfPaper = 32,
};

// True when a status byte reports time-out, I/O error or out of paper.
inline bool PrinterFailed(int status) {
  return (status & (kPrinterTimeOut | kPrinterIoError | kPrinterOutOfPaper)) != 0;
}

// Parallel printer ports 1-4 and the standard printer.
class Printer {
 public:
  virtual ~Printer() = default;
  // Sends bytes to port 1-4 (0 = the standard printer); returns the status bits.
  virtual int Send(int port, const std::string& bytes) = 0;
  // Reads the status of a port without printing.
  virtual int Status(int port) = 0;
  // Ends the print job made of the bytes sent since the last end: they are handed on where the
  // printer hands finished jobs (a print command). Returns the status bits; kPrinterIoError
  // when the job could not be handed on, and the job is then kept for another try.
  virtual int EndJob() { return kPrinterOk; }
  // Forgets the bytes of a job that was aborted.
  virtual void CancelJob() {}
};

// The settings every screen consults: colour mode, sound, printer.
struct Settings {
  int colourMode = 1;   // 1 colour, 0 monochrome
  int printerPort = 1;  // 1-4
  int soundSwitch = 1;  // 1 on, 0 off
  int printFlag = 0;    // 1 while a print chain runs
};

// What a screen works with: the devices and the settings of the run.
struct Console {
  Screen& screen;
  Keyboard& keyboard;
  Speaker& speaker;
  Clock& clock;
  Printer& printer;
  Settings& settings;

  bool Colour() const { return settings.colourMode == 1; }
  // A tone whose duration is multiplied by the sound switch.
  void Tone(double hz, double ticks) { speaker.Tone(hz, ticks * settings.soundSwitch); }
  // The error beep: 160 Hz for 1 tick.
  void Beep() { Tone(160, 1); }
  // A colour change made in colour mode only.
  void ColourOnly(int fg, int bg = -1) {
    if (Colour()) screen.Color(fg, bg);
  }
  // Colour 7 on 0, made in both modes.
  void Reset() { screen.Color(7, 0); }
};

// Free memory in bytes, for the start-up check.
long long FreeMemory();

}  // namespace devices
