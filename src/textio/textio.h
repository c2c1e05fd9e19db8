// The command-line tools: vehicles of the database as CSV or JSON text, and computations of
// vehicles given as text, without the screens; further groups of commands join them on one
// command line.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace textio {

// Exit statuses of the commands.
constexpr int kSuccess = 0;
constexpr int kBadInput = 1;
constexpr int kUsageError = 2;

// The streams a command reads and writes.
struct CommandStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// What each (sub)command of the command line runs once its arguments are parsed; it returns
// the exit status.
using CommandActions = std::map<const CLI::App*, std::function<int()>>;

// A group of commands beside the text tools: its lines of the usage, its paragraphs of the
// help, and what adds its subcommands (each with its action) to the command line.
struct CommandGroup {
  std::string usage;
  std::string help;
  std::function<void(CLI::App& app, CommandActions& actions, CommandStreams& io)> add;
};

// True when the program's arguments (without the program name) ask for a command rather than
// the interactive program.
bool IsCommand(const std::vector<std::string>& args);

// Runs the command the arguments name ("export", "import", "compute", those of `more`,
// "--help", "--version"); a FILE of "-" is read from `in`. Returns the exit status: 2 for a
// command line it does not understand, with the usage on `err`.
int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err, const std::vector<CommandGroup>& more = {});

}  // namespace textio
