/*
 * Notes for standard error are printed at once unless it is a terminal, where they wait in a
 * shared list until taken.
 */
#include "devices/error_notes.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace devices {

namespace {

std::vector<std::string>& Kept() {
  static std::vector<std::string> kept;
  return kept;
}

}  // namespace

void NoteOnStandardError(const std::string& line) {
  if (::isatty(STDERR_FILENO) == 1) {
    Kept().push_back(line);
    return;
  }
  std::fprintf(stderr, "trapwise: %s\n", line.c_str());
  std::fflush(stderr);
}

std::vector<std::string> TakeStandardErrorNotes() {
  std::vector<std::string> out;
  out.swap(Kept());
  return out;
}

// With the signal ignored, a write past the file size limit fails with EFBIG instead of ending the
// process.
void IgnoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace devices
