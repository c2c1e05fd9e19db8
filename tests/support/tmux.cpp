/*
 * Starts the tmux program as a child process for each operation and turns what it prints into
 * screen rows. The session constructor picks a socket name and writes a configuration file, and
 * Tmux() puts both in front of the subcommand, so every call of a session reaches the same private
 * server until the destructor kills it. Keys go in through send-keys, and screens come back
 * through capture-pane. The waiting calls poll fresh captures, while ScreenText and ScreenHas work
 * on a vector already captured, so several checks can share one snapshot.
 */
#include "support/tmux.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Runs a program with arguments (no shell); returns its standard output.
std::string RunProgram(const std::vector<std::string>& args, int* status) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    // tmux's own complaints (a server that already left) are no test output.
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    // execvp wants a null-terminated array of mutable pointers. They borrow the storage of args,
    // which lives until the new program replaces this process.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buf[4096];
  // Drains the pipe before waiting: a child with more output than the pipe holds would block on
  // writing while waitpid blocked here. End of file comes only once every write end is closed,
  // hence the close of out[1] above.
  for (;;) {
    ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  // A program that could not be started reports 127 from the child's _exit; one ended by a signal
  // reports -1.
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return text;
}

}  // namespace

bool TmuxAvailable() {
  int status = -1;
  RunProgram({"tmux", "-V"}, &status);
  return status == 0;
}

TmuxSession::TmuxSession(const fs::path& dir, const std::string& command, int width, int height) {
  std::ostringstream name;
  // Process id, object address and clock together keep parallel test processes and successive
  // sessions at one address on separate sockets.
  name << "trapwise-e2e-" << ::getpid() << "-" << reinterpret_cast<std::uintptr_t>(this) << "-"
       << std::chrono::steady_clock::now().time_since_epoch().count();
  socket_ = name.str();
  // A configuration of our own: no status line, so the window is the whole terminal.
  config_ = fs::temp_directory_path() / (socket_ + ".conf");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // tmux reads it. With escape-time 0 a lone Escape is passed on without waiting for a longer key
  // sequence.
  std::ofstream(config_) << "set -g status off\nset -g escape-time 0\n";
  int status = -1;
  Tmux({"new-session", "-d", "-x", std::to_string(width), "-y", std::to_string(height), "-c",
        dir.string(), command},
       &status);
  if (status != 0) throw std::runtime_error("tmux new-session failed");
}

TmuxSession::~TmuxSession() {
  Tmux({"kill-server"});
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove(config_, ec);
}

std::string TmuxSession::Tmux(const std::vector<std::string>& args, int* status) {
  std::vector<std::string> all = {"tmux", "-L", socket_, "-f", config_.string()};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(all, status);
}

void TmuxSession::SendKeys(const std::vector<std::string>& names) {
  std::vector<std::string> args = {"send-keys"};
  args.insert(args.end(), names.begin(), names.end());
  Tmux(args);
}

// With -l tmux looks up no key names, so "Enter" is typed as five letters.
void TmuxSession::SendText(const std::string& text) { Tmux({"send-keys", "-l", text}); }

namespace {
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}
}  // namespace

std::vector<std::string> TmuxSession::Capture() { return Lines(Tmux({"capture-pane", "-p"})); }

std::vector<std::string> TmuxSession::CaptureWithAttributes() {
  // -N keeps trailing blanks, which can carry a background colour.
  return Lines(Tmux({"capture-pane", "-p", "-e", "-N"}));
}

void TmuxSession::Resize(int width, int height) {
  Tmux({"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)});
}

bool TmuxSession::WaitUntil(const std::function<bool(const std::vector<std::string>&)>& test,
                            std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tested before the deadline is looked at, so even a zero timeout gets one check.
    if (test(Capture())) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool TmuxSession::WaitForText(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitUntil([&](const std::vector<std::string>& s) { return ScreenHas(s, text); }, timeout);
}

std::string TmuxSession::Dump() {
  std::string s;
  int r = 1;
  for (const auto& line : Capture()) {
    char num[16];
    std::snprintf(num, sizeof num, "%2d|", r++);
    s += num + line + "\n";
  }
  return s;
}

std::string ScreenText(const std::vector<std::string>& screen, int row, int col, int len) {
  if (row < 1 || row > static_cast<int>(screen.size())) return {};
  const std::string& line = screen[row - 1];
  std::string out;
  int column = 1;
  // The lead byte gives the character's length, so i moves by bytes and column by characters. For
  // "éab" with col 2 and len 1, é takes two bytes as column 1 and "a" at byte 2 is returned.
  for (std::size_t i = 0; i < line.size();) {
    std::size_t n = 1;
    auto b = static_cast<unsigned char>(line[i]);
    if (b >= 0xF0) {
      n = 4;
    } else if (b >= 0xE0) {
      n = 3;
    } else if (b >= 0xC0) {
      n = 2;
    }
    if (column >= col && column < col + len) out += line.substr(i, n);
    ++column;
    i += n;
  }
  return out;
}

bool ScreenHas(const std::vector<std::string>& screen, const std::string& text) {
  for (const auto& line : screen)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::string ShellQuote(const std::string& text) {
  // Inside single quotes sh treats nothing but the quote itself specially. That one closes the
  // string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  std::string q = "'";
  for (char c : text) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

}  // namespace testing_support
