// Driving the real program in a terminal: a private tmux server, keys in, screen text out.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// True when the tmux program can be run.
bool TmuxAvailable();

// A tmux server of its own (own socket, no user configuration) with one window of the given
// size whose command runs in folder dir. The server is killed when the session goes.
class TmuxSession {
 public:
  TmuxSession(const std::filesystem::path& dir, const std::string& command, int width = 80,
              int height = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Sends tmux key names ("F1", "Enter", "Escape", "C-c", "M-1").
  void SendKeys(const std::vector<std::string>& names);
  // Sends text literally, character by character.
  void SendText(const std::string& text);
  // The visible screen, one line per row (trailing blanks removed by tmux).
  std::vector<std::string> Capture();
  // The visible screen with its colours and attributes as escape sequences.
  std::vector<std::string> CaptureWithAttributes();
  // Resizes the window.
  void Resize(int width, int height);
  // Polls the screen every 50 ms until the test holds, for at most the timeout.
  bool WaitUntil(const std::function<bool(const std::vector<std::string>&)>& test,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits until the text appears anywhere on the screen.
  bool WaitForText(const std::string& text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // The screen as one text, for failure messages.
  std::string Dump();

 private:
  std::string Tmux(const std::vector<std::string>& args, int* status = nullptr);

  std::string socket_;
  std::filesystem::path config_;
};

// The text of screen row (1-25) from column col (1-80) on, len columns long, counting each
// UTF-8 character as one column; shorter when the row ends earlier.
std::string ScreenText(const std::vector<std::string>& screen, int row, int col, int len);

// True when the screen holds the text on some row.
bool ScreenHas(const std::vector<std::string>& screen, const std::string& text);

// A text quoted for sh.
std::string ShellQuote(const std::string& text);

}  // namespace testing_support
