// The command-line tools: vehicles of the database as CSV or JSON text, and computations of
// vehicles given as text, without the screens.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace textio {

// Exit statuses of the commands.
constexpr int kSuccess = 0;
constexpr int kBadInput = 1;
constexpr int kUsageError = 2;

// True when the program's arguments (without the program name) ask for a command rather than
// the interactive program.
bool IsCommand(const std::vector<std::string>& args);

// Runs the command the arguments name ("export", "import", "compute", "--help",
// "--version"); a FILE of "-" is read from `in`. Returns the exit status.
int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

}  // namespace textio
