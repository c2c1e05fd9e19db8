// Runs the whole program headless in a folder with a key script and prints the screen.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "devices/error_notes.h"
#include "devices/headless.h"
#include "devices/writer_lock.h"
#include "shell/program.h"
#include "vehicle/database_guard.h"

namespace {

// Replays a key script through the program on a headless console and prints its screen to standard
// output, once at the end or at each wait for a key. Messages and the closing summary go to
// standard error, so the output holds screens alone. The arguments, script and folder are settled
// before the program starts.
void PrintScreen(const devices::Headless& h, bool attrs) {
  for (int r = 1; r <= devices::kRows; ++r) {
    std::cout << h.screen.RowUtf8(r);
    if (attrs) std::cout << ' ' << h.screen.RowAttrs(r);
    std::cout << '\n';
  }
}

// A line that heads what happened between two screens: "--- pause 1 s ------...".
void PrintHeading(const std::string& text) {
  std::string line = "--- " + text + " ";
  if (line.size() < static_cast<std::size_t>(devices::kCols)) line.resize(devices::kCols, '-');
  std::cout << line << '\n';
}

// A number as the script's readers expect it: 1, 0.5, 18.2.
std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

int Usage() {
  std::cerr << "usage: trapwise-script [--clock \"mm-dd-yyyy hh:mm:ss\"] [--every] [--pauses] "
               "[--attrs] DIR SCRIPTFILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string clock = "12-23-2026 10:00:00";
  bool every = false, pauses = false, attrs = false;
  std::string dir, scriptFile;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--clock" && i + 1 < argc) {
      clock = argv[++i];
    } else if (a == "--every") {
      every = true;
    } else if (a == "--pauses") {
      every = pauses = true;
    } else if (a == "--attrs") {
      attrs = true;
    } else if (dir.empty()) {
      dir = a;
    } else if (scriptFile.empty()) {
      scriptFile = a;
    } else {
      return Usage();
    }
  }
  if (dir.empty() || scriptFile.empty() || clock.size() != 19) return Usage();
  std::ifstream in(scriptFile);
  if (!in) {
    std::cerr << "trapwise-script: cannot read " << scriptFile << "\n";
    return 2;
  }
  std::stringstream script;
  script << in.rdbuf();
  if (::chdir(dir.c_str()) != 0) {
    std::cerr << "trapwise-script: cannot enter " << dir << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  // As the program: the only writer of the folder's database while it runs.
  devices::IgnoreFileSizeSignal();
  devices::WriterLock lock = vehicle::LockDatabase();
  if (!lock.MayWrite()) {
    std::cerr << "trapwise-script: " << vehicle::LockRefusal(lock) << "\n";
    return 2;
  }
  const vehicle::GuardedSaves guarded(lock);
  devices::Headless h;
  h.clock.date = clock.substr(0, 10);
  h.clock.time = clock.substr(11);
  try {
    h.Keys(script.str());
  } catch (const std::exception& e) {
    std::cerr << "trapwise-script: " << e.what() << "\n";
    return 2;
  }
  // --every: the screen at every key wait, each after a line of "=" but the first.
  // --pauses as well: the screen at every pause after a "--- pause" line, and each tone as a
  // "--- tone" line, so messages shown only for a pause can be read too.
  bool first = true;
  if (every) {
    h.keyboard.onWait = [&] {
      if (!first) std::cout << std::string(devices::kCols, '=') << '\n';
      first = false;
      PrintScreen(h, attrs);
    };
  }
  if (pauses) {
    h.clock.onPause = [&](double seconds) {
      first = false;
      PrintHeading("pause " + Number(seconds) + " s");
      PrintScreen(h, attrs);
    };
    h.speaker.onTone = [&](const devices::ToneRecord& tone) {
      first = false;
      PrintHeading("tone " + Number(tone.hz) + " Hz " + Number(tone.ticks) + " ticks");
    };
  }
  shell::RunCounters counters;
  try {
    int code = shell::Main(h.console(), counters);
    if (!every) PrintScreen(h, attrs);
    std::cerr << "program ended with code " << code << " after " << counters.restarts
              << " restarts, " << h.keyboard.Remaining() << " keys left\n";
  } catch (const devices::ScriptEnded&) {
    if (!every) PrintScreen(h, attrs);
    std::cerr << "script ended after " << counters.restarts << " restarts\n";
  }
  for (const std::string& note : devices::TakeStandardErrorNotes())
    std::cerr << "trapwise: " << note << "\n";
  return 0;
}
