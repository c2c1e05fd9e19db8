// The terminal's keys: what curses delivers decoded into keys, the key read ahead by a pause
// or a look at the keyboard, and a terminal that is gone noticed.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "devices/terminal_impl.h"
#include "devices/terminal_keys.h"

namespace devices {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long the rest of an escape sequence may take after its ESC (curses waited already).
constexpr int kSequenceWaitMs = 25;

}  // namespace

// True when the keyboard side of the terminal has hung up or was closed.
bool TerminalGone() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (::poll(&p, 1, 0) < 0) return errno != EINTR;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool TerminalImpl::ReadInput(int timeoutMs, TermInput& in) {
  wtimeout(stdscr, timeoutMs);
  wint_t ch = 0;
  int r = wget_wch(stdscr, &ch);
  if (r == ERR) return false;
  in = TermInput{r == KEY_CODE_YES, static_cast<int>(ch)};
  if (in.keyCode && in.value == KEY_RESIZE) dirty_ = true;
  return true;
}

std::optional<std::string> TerminalImpl::NextKey(int waitMs) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0);
  for (;;) {
    while (!pending_.empty()) {
      auto d = DecodeTerminalKey(pending_, true);
      if (!d) {
        TermInput more;
        if (ReadInput(kSequenceWaitMs, more)) {
          pending_.push_back(more);
          continue;
        }
        d = DecodeTerminalKey(pending_, false);
      }
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(d->used));
      if (!d->key.empty()) return d->key;
      // A resize: a terminal now too small holds here, before the keys read with it.
      if (dirty_) Present();
    }
    if (dirty_) Present();
    int ms = -1;
    if (waitMs >= 0) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
      ms = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    TermInput in;
    if (ReadInput(ms, in)) {
      pending_.push_back(in);
      continue;
    }
    if (waitMs == 0 || (waitMs > 0 && SteadyClock::now() >= deadline)) return std::nullopt;
    // A read that fails at once while waiting: an interrupted wait, or a terminal that is gone.
    if (TerminalGone()) throw std::runtime_error("the terminal was closed");
  }
}

std::string TerminalImpl::WaitKey() {
  Present();
  if (ahead_) {
    std::string k = std::move(*ahead_);
    ahead_.reset();
    return k;
  }
  return *NextKey(-1);
}

bool TerminalImpl::KeyWaiting() {
  Present();
  if (!ahead_) ahead_ = NextKey(0);
  return ahead_.has_value();
}

void TerminalImpl::Discard() {
  ahead_.reset();
  pending_.clear();
  TermInput in;
  while (ReadInput(0, in)) {
  }
}

}  // namespace devices
