// The headless machine: key scripts, typed-ahead keys, pauses and tones on the virtual clock.
#include "devices/headless.h"

#include <gtest/gtest.h>

#include "devices/keys.h"

namespace {

// A name in braces is one key, and a blank is typed only as {Space}: the plain blanks, the line
// break and the text from # to the end of its line, {F1} included, give no keys. The last brace is
// never closed, so it stands for itself.
TEST(KeyScript, NamesCharactersCommentsAndLayout) {
  auto keys = devices::ParseKeyScript(
      "15{Space}0 {Enter}  # a comment {F1}\n"
      "{F10}{Shift-F8}{Ctrl-S}{Up}{PgDn}{Backspace}{Esc}{");
  std::vector<std::string> expected = {"1",
                                       "5",
                                       " ",
                                       "0",
                                       devices::keys::kEnter,
                                       devices::keys::kF10,
                                       devices::keys::kShiftF8,
                                       devices::keys::kCtrlS,
                                       devices::keys::kUp,
                                       devices::keys::kPgDn,
                                       devices::keys::kBackspace,
                                       devices::keys::kEsc,
                                       "{"};
  EXPECT_EQ(keys, expected);
  // An unknown name throws, so a misspelt key cannot pass as typed characters.
  EXPECT_THROW(devices::ParseKeyScript("{F11}"), std::invalid_argument);
}

// By default a scripted key exists only once the program waits for it, so pauses run their full
// length and a discard cannot eat the script. Running out of keys throws, which keeps a test from
// hanging.
TEST(Headless, KeysComeOnlyWhenWaitedForAndTheEndOfTheScriptStopsTheRun) {
  devices::Headless h;
  h.Keys("ab");
  EXPECT_FALSE(h.keyboard.KeyWaiting());
  h.console().clock.Pause(2);  // no key is waiting: the whole pause passes
  EXPECT_DOUBLE_EQ(h.seconds, 2);
  h.keyboard.Discard();  // nothing typed ahead: nothing lost
  EXPECT_EQ(h.keyboard.WaitKey(), "a");
  EXPECT_EQ(h.keyboard.WaitKey(), "b");
  EXPECT_THROW(h.keyboard.WaitKey(), devices::ScriptEnded);
}

TEST(Headless, TypedAheadKeysEndPausesAndAreThrownAwayByADiscard) {
  devices::Headless h;
  h.keyboard.typeAhead = true;
  h.Keys("xy");
  h.screen.Print("before");
  h.console().clock.Pause(1);
  EXPECT_DOUBLE_EQ(h.seconds, 0);  // ended at once, key still waiting
  EXPECT_EQ(h.keyboard.Remaining(), 2u);
  // The clock keeps a copy of the screen for the pause, even though it ended at once.
  ASSERT_EQ(h.clock.atPause.size(), 1u);
  EXPECT_EQ(h.clock.atPause[0].RowText(1).substr(0, 6), "before");
  h.keyboard.Discard();
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
  EXPECT_EQ(h.keyboard.discards, 1);
}

TEST(Headless, TonesAreRecordedAndTakeTheirTime) {
  devices::Headless h;
  h.console().Tone(1100, 0.5);
  // With the sound switch at 0 the beep is still recorded, with length 0, and adds no time.
  h.settings.soundSwitch = 0;
  h.console().Beep();
  EXPECT_EQ(h.speaker.tones, (std::vector<devices::ToneRecord>{{1100, 0.5}, {160, 0}}));
  // Lengths count in units of 1/18.2 second, so 0.5 takes about 0.027 seconds.
  EXPECT_NEAR(h.seconds, 0.5 / 18.2, 1e-12);
}

}  // namespace
