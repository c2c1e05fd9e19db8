// The program: the interactive program on the terminal, or a command-line tool when arguments
// name one.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "devices/error_notes.h"
#include "devices/screen.h"
#include "devices/terminal.h"
#include "devices/writer_lock.h"
#include "runlog/runs_commands.h"
#include "shell/program.h"
#include "textio/textio.h"
#include "vehicle/database_guard.h"

namespace {

// The rows of the screen that hold text, trailing blanks removed, in UTF-8.
std::vector<std::string> TextRows(const devices::Screen& screen) {
  std::vector<std::string> rows;
  for (int r = 1; r <= devices::kRows; ++r) {
    std::string row = screen.RowUtf8(r);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  // Set once for every command: a file-size limit makes a write fail (EFBIG), never the
  // program end part-way through a file.
  devices::IgnoreFileSizeSignal();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (textio::IsCommand(args))
    return textio::RunCommand(args, std::cin, std::cout, std::cerr, {runlog::RunLogCommands()});
  // The program is the database's only writer from its load to its end; a second one on the
  // same folder is refused before it takes the terminal, and changes nothing.
  devices::WriterLock lock = vehicle::LockDatabase();
  if (!lock.MayWrite()) {
    std::fprintf(stderr, "trapwise: %s%s\n", vehicle::LockRefusal(lock).c_str(),
                 vehicle::HeldByAnother(lock) ? "; end it before you start another" : "");
    return 1;
  }
  const vehicle::GuardedSaves guarded(lock);
  int code = 1;
  std::string failure;
  std::vector<std::string> lastScreen;
  try {
    devices::Terminal terminal;
    try {
      code = shell::Main(terminal.console());
    } catch (const std::exception& e) {
      code = 1;
      failure = e.what();
    }
    // Restoring the terminal wipes the screen: an end that is not a normal one keeps the
    // text of its last screen for standard error, so the user can read why it ended.
    if (code != 0) lastScreen = TextRows(terminal.console().screen);
  } catch (const std::exception& e) {
    code = 1;
    failure = e.what();
  }
  // The terminal is restored here, so the messages stay readable.
  for (const std::string& row : lastScreen) std::fprintf(stderr, "%s\n", row.c_str());
  if (!failure.empty()) std::fprintf(stderr, "trapwise: %s\n", failure.c_str());
  for (const std::string& note : devices::TakeStandardErrorNotes())
    std::fprintf(stderr, "trapwise: %s\n", note.c_str());
  // The program never makes a database of its own: beside the backup of a missing one it ends
  // with the not-found message, and says how to get the vehicles back.
  if (code != 0)
    if (const auto missing = vehicle::MissingDatabaseBesideBackup())
      std::fprintf(stderr, "trapwise: %s\n", missing->c_str());
  return code;
}
