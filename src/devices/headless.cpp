/*
 * Drives a program without a terminal: scripted text becomes keys, and tones, pauses and printed
 * bytes are recorded for inspection. The speaker and the clock advance one shared count of virtual
 * seconds, so no real time is spent waiting. Hooks run before the key is taken, the time passes or
 * the bytes are sent, so a test can step in at that point.
 */
#include "devices/headless.h"

#include <stdexcept>

#include "devices/keys.h"

namespace devices {

std::vector<std::string> ParseKeyScript(std::string_view script) {
  std::vector<std::string> keys;
  std::size_t i = 0;
  while (i < script.size()) {
    char c = script[i];
    if (c == '#') {
      while (i < script.size() && script[i] != '\n') ++i;
      continue;
    }
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '{') {
      std::size_t close = script.find('}', i + 1);
      // "{" alone (or "{}") is the brace key itself.
      if (close == std::string_view::npos || close == i + 1) {
        keys.emplace_back(1, c);
        ++i;
        continue;
      }
      // The name keeps both braces and must match exactly, including case.
      std::string name(script.substr(i, close - i + 1));
      bool found = false;
      for (const std::string& k :
           {keys::kEnter,   keys::kEsc,   keys::kBackspace, keys::kBlank,   keys::kUp,
            keys::kDown,    keys::kPgUp,  keys::kPgDn,      keys::kShiftF1, keys::kShiftF8,
            keys::kShiftF9, keys::kCtrlA, keys::kCtrlD,     keys::kCtrlE,   keys::kCtrlR,
            keys::kCtrlS,   keys::kCtrlV, keys::kF1,        keys::kF2,      keys::kF3,
            keys::kF4,      keys::kF5,    keys::kF6,        keys::kF7,      keys::kF8,
            keys::kF9,      keys::kF10}) {
        if (keys::ScriptName(k) == name) {
          keys.push_back(k);
          found = true;
          break;
        }
      }
      if (!found) throw std::invalid_argument("unknown key " + name);
      i = close + 1;
      continue;
    }
    keys.emplace_back(1, c);
    ++i;
  }
  return keys;
}

void ScriptKeyboard::Add(std::string_view script) {
  // The whole script is parsed first, so an unknown name throws before any key is added.
  for (auto& k : ParseKeyScript(script)) keys_.push_back(std::move(k));
}

std::string ScriptKeyboard::WaitKey() {
  ++waits;
  if (onWait) onWait();
  // Checked after onWait, so keys added by that hook can still be handed out.
  if (next_ >= keys_.size()) throw ScriptEnded{};
  return keys_[next_++];
}

void ScriptKeyboard::Discard() {
  ++discards;
  // Without typeAhead the remaining keys count as not yet typed, so they survive a discard.
  if (typeAhead) next_ = keys_.size();
}

void FixedClock::Pause(double s) {
  // The full length asked for is recorded even when a waiting key keeps the clock still.
  pauses.push_back(s);
  atPause.push_back(screen_);
  if (onPause) onPause(s);
  // A pause ends at once when a key is waiting, and leaves it waiting.
  if (!keyboard_.KeyWaiting()) seconds_ += s;
}

void RecordingSpeaker::Tone(double hz, double ticks) {
  tones.push_back({hz, ticks});
  if (onTone) onTone(tones.back());
  // At 18.2 ticks to the second, 9.1 ticks add 0.5 seconds.
  if (ticks > 0) seconds_ += ticks / 18.2;
}

void HeadlessPrinter::FailAt(std::size_t at, int status, int calls) {
  faults_.push_back({at, status, calls});
}

int HeadlessPrinter::Fault() {
  for (Scheduled& f : faults_) {
    // Tested between calls only: with at = 10 and 8 bytes sent, a 5-byte send goes out whole and
    // the next call fails.
    if (f.calls > 0 && sent.size() >= f.at) {
      --f.calls;
      return f.status;
    }
  }
  return kPrinterOk;
}

int HeadlessPrinter::Send(int port, const std::string& bytes) {
  if (onSend) onSend();
  if (const int status = Fault()) return status;
  const int status = FilePrinter::Send(port, bytes);
  if (!PrinterFailed(status)) {
    sent += bytes;
    ports.insert(ports.end(), bytes.size(), port);
  }
  return status;
}

int HeadlessPrinter::Status(int port) {
  // A status read uses up one of the fault's calls, so a fault with calls = 1 no longer hits the
  // next send.
  if (const int status = Fault()) return status;
  return FilePrinter::Status(port);
}

int HeadlessPrinter::EndJob() {
  const int status = FilePrinter::EndJob();
  // Lengths are cumulative: jobs of 100 and 50 bytes record 100 and 150.
  if (!PrinterFailed(status)) jobEnds.push_back(sent.size());
  return status;
}

void HeadlessPrinter::CancelJob() {
  FilePrinter::CancelJob();
  ++cancelled;
}

std::string Headless::ScreenText() const {
  std::string s;
  for (int r = 1; r <= kRows; ++r) s += screen.RowUtf8(r) + "\n";
  return s;
}

}  // namespace devices
