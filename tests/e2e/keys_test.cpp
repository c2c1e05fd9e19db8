// Every key of the system typed into a real terminal arrives as the system's key string.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

using testing_support::ScreenHas;
using testing_support::TmuxSession;

struct KeyCase {
  std::vector<std::string> tmuxKeys;  // what is typed, as tmux key names
  std::string name;                   // the key's name in the key-script notation
};

TEST(TerminalKeys, EveryKeyOfTheSystemArrivesDecoded) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder folder;
  TmuxSession session(folder.path(),
                      "exec env TERM=xterm-256color LANG=C.UTF-8 " TRAPWISE_KEYS_BINARY);
  ASSERT_TRUE(session.WaitForText("press keys to see their names")) << session.Dump();
  const std::vector<KeyCase> cases = {
      {{"F1"}, "{F1}"},         {{"F2"}, "{F2}"},
      {{"F3"}, "{F3}"},         {{"F4"}, "{F4}"},
      {{"F5"}, "{F5}"},         {{"F6"}, "{F6}"},
      {{"F7"}, "{F7}"},         {{"F8"}, "{F8}"},
      {{"F9"}, "{F9}"},         {{"F10"}, "{F10}"},
      {{"S-F1"}, "{Shift-F1}"}, {{"S-F8"}, "{Shift-F8}"},
      {{"S-F9"}, "{Shift-F9}"}, {{"Up"}, "{Up}"},
      {{"Down"}, "{Down}"},     {{"PPage"}, "{PgUp}"},
      {{"NPage"}, "{PgDn}"},    {{"Enter"}, "{Enter}"},
      {{"C-j"}, "{Enter}"},     {{"BSpace"}, "{Backspace}"},
      {{"C-h"}, "{Backspace}"}, {{"Escape"}, "{Esc}"},
      {{"M-1"}, "{F1}"},        {{"M-5"}, "{F5}"},
      {{"M-9"}, "{F9}"},        {{"M-0"}, "{F10}"},
      {{"C-a"}, "{Ctrl-A}"},    {{"C-d"}, "{Ctrl-D}"},
      {{"C-e"}, "{Ctrl-E}"},    {{"C-r"}, "{Ctrl-R}"},
      {{"C-s"}, "{Ctrl-S}"},    {{"C-v"}, "{Ctrl-V}"},
      {{"Space"}, "{Space}"},   {{"-l", "Y"}, "Y"},
      {{"-l", "7"}, "7"},
  };
  int n = 0;
  for (const KeyCase& k : cases) {
    ++n;
    session.SendKeys(k.tmuxKeys);
    // Each key is shown on its own numbered line before the next one is typed.
    std::string line = std::to_string(n) + ": " + k.name;
    ASSERT_TRUE(session.WaitForText(line)) << "typed " << k.tmuxKeys.back() << "\n"
                                           << session.Dump();
    std::string wrong = std::to_string(n + 1) + ": ";
    EXPECT_FALSE(ScreenHas(session.Capture(), wrong)) << "one key became two: " << k.name;
  }
  session.SendKeys({"-l", "q"});
}

}  // namespace
