// Turning what the terminal delivers (characters, curses key codes, escape sequences) into keys.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace devices {

// One input as curses delivers it: a character, or a key code curses already decoded.
struct TermInput {
  bool keyCode = false;  // true: a curses KEY_ code; false: a character (Unicode)
  int value = 0;
  bool operator==(const TermInput&) const = default;
};

// The first key found at the front of the pending input.
struct DecodedKey {
  std::size_t used = 0;  // how many inputs it took
  std::string key;       // the system's key string; empty when the inputs are no key of ours
};

// Decodes the key at the front of pending. Returns nothing when pending is empty, or when it may
// be the start of a longer sequence and moreMayCome says further input can still arrive; with
// moreMayCome false, a lone Esc is the Esc key.
std::optional<DecodedKey> DecodeTerminalKey(std::span<const TermInput> pending, bool moreMayCome);

}  // namespace devices
