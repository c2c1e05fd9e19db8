// Lines for standard error from a program that draws on the terminal: written at once where
// standard error is not the terminal, else kept until the terminal is restored, so they
// neither spoil the screen nor get wiped with it.
#pragma once

#include <string>
#include <vector>

namespace devices {

// Says `line` on standard error after "trapwise: " (now, or once the terminal is restored).
void NoteOnStandardError(const std::string& line);
// The lines kept for after the terminal; clears them.
std::vector<std::string> TakeStandardErrorNotes();
// Ignores SIGXFSZ for the rest of the process: a write past a file-size limit (ulimit -f) then
// fails with EFBIG, which every writer takes as the write failure it is, instead of the signal
// ending the program part-way through a file with the terminal left raw.
void IgnoreFileSizeSignal();

}  // namespace devices
