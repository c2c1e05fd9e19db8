// File checks and their messages, the frame, the memory check.
#include "devices/file_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "devices/headless.h"
#include "devices/program_exit.h"
#include "support/test_support.h"

namespace {

using testing_support::TempFolder;
using testing_support::Trimmed;

// The name and the mode are given in lower case; the mode still works and the message shows the
// name in capitals. No key is queued, and the headless keyboard throws ScriptEnded when asked for
// a key it does not have, so this path must return 0 without waiting for one.
TEST(LookForFile, MissingFileInReadModeSaysNotFound) {
  TempFolder folder;
  devices::Headless h;
  EXPECT_EQ(devices::LookForFile(h.console(), "dode007.db", 1, "i"), 0);
  EXPECT_EQ(Trimmed(h, 9), "ERROR:  PROGRMAM FILE \"DODE007.DB\" NOT FOUND IN CURRENT DIRECTORY");
  EXPECT_EQ(h.screen.At(9, 1).fg, 12);
  // Column 23 is the opening quote, after 22 characters of message text.
  EXPECT_EQ(h.screen.At(9, 23).fg, 11);  // the quoted name
  EXPECT_DOUBLE_EQ(h.seconds, 1.0);      // the one-second wait before the message
}

// The file on disk is `Dode.cfg` while the calls ask for `DODE.CFG`. Reading it back under its own
// spelling shows that mode O emptied that very file and did not put a second, empty one beside it.
TEST(LookForFile, ExistingFileInAnyCaseIsFoundAndWriteModeEmptiesIt) {
  TempFolder folder;
  folder.Write("Dode.cfg", "   C LPT:1 \r\n");
  devices::Headless h;
  EXPECT_EQ(devices::LookForFile(h.console(), "DODE.CFG", 1, "I"), 1);
  EXPECT_EQ(devices::LookForFile(h.console(), "DODE.CFG", 1, "O"), 1);
  EXPECT_EQ(folder.Read("Dode.cfg"), "");
  EXPECT_EQ(devices::LookForFile(h.console(), "NEW.TXT", 1, "B"), 1);
  EXPECT_TRUE(folder.Exists("NEW.TXT"));
  EXPECT_EQ(Trimmed(h, 1), "");  // no message at all
}

TEST(LookForFile, WriteProtectedFileAsksForAKey) {
  TempFolder folder;
  folder.Write("DODE.CFG", "keep");
  std::filesystem::permissions("DODE.CFG", std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
  devices::Headless h;
  h.Keys("x");
  EXPECT_EQ(devices::LookForFile(h.console(), "DODE.CFG", 1, "O"), 0);
  EXPECT_EQ(folder.Read("DODE.CFG"), "keep");
  EXPECT_EQ(Trimmed(h, 3), "FATAL ERROR --FLOPPY WRITE PROTECTED / INACCESSIBLE");
  EXPECT_EQ(Trimmed(h, 4), "CORRECT AND PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
  // Reading a read-only file is fine.
  EXPECT_EQ(devices::LookForFile(h.console(), "DODE.CFG", 1, "I"), 1);
}

// Unlike the write-protected file, a folder at the name gives the message with the file's name in
// it and asks for no key: none is queued here, and a wait would throw.
TEST(LookForFile, FolderInThePlaceOfTheFileIsInaccessible) {
  TempFolder folder;
  std::filesystem::create_directory("DODE016.PRM");
  devices::Headless h;
  EXPECT_EQ(devices::LookForFile(h.console(), "dode016.prm", 2, "O"), 0);
  EXPECT_EQ(Trimmed(h, 3), "FATAL ERROR --FILE \"DODE016.PRM\" WRITE PROTECTED / INACCESSABLE");
  EXPECT_EQ(h.screen.At(3, 1).fg, 12);
}

// Only regular files are data files: a FIFO or a device at the name is refused in every mode
// before any open (a FIFO would hold the open for ever), with the inaccessible-file message.
TEST(LookForFile, WhatIsNotARegularFileIsInaccessible) {
  // Each mode gets a new folder, so nothing left by one mode can decide the result of the next.
  for (const std::string mode : {"I", "O", "B"}) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo("DODE.CFG", 0644), 0);
    // A link to /dev/null stands for the device case, because making a real device node needs
    // special rights.
    std::filesystem::create_symlink("/dev/null", folder.path() / "DODE002.RTS");
    devices::Headless h;
    EXPECT_EQ(devices::LookForFile(h.console(), "DODE.CFG", 1, mode), 0) << mode;
    // The row is read before the next call, which reports a refusal of its own.
    EXPECT_EQ(Trimmed(h, 3), "FATAL ERROR --FILE \"DODE.CFG\" WRITE PROTECTED / INACCESSABLE");
    EXPECT_EQ(devices::LookForFile(h.console(), "DODE002.RTS", 1, mode), 0) << mode;
    // The FIFO must still be there: mode O may not replace it with an ordinary file.
    EXPECT_TRUE(std::filesystem::is_fifo("DODE.CFG"));
  }
}

// A file without any read permission cannot be read, even by root (as a file without write
// permission is read-only for everyone).
TEST(LookForFile, FileWithoutReadPermissionCannotBeRead) {
  // Missing permission ends in the message that waits for a key, the same one as for a
  // write-protected file, so one key is queued and must be used up.
  TempFolder folder;
  folder.Write("DODE.CFG", "keep");
  std::filesystem::permissions("DODE.CFG", std::filesystem::perms::owner_write);
  devices::Headless h;
  h.Keys("x");
  EXPECT_EQ(devices::LookForFile(h.console(), "DODE.CFG", 1, "I"), 0);
  EXPECT_EQ(Trimmed(h, 3), "FATAL ERROR --FLOPPY WRITE PROTECTED / INACCESSIBLE");
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
}

// An unknown mode throws EndProgram instead of returning 0, so a caller cannot take it for a
// missing file. The letter is shown as a capital.
TEST(LookForFile, UnknownModeIsAProgrammingErrorThatEnds) {
  TempFolder folder;
  devices::Headless h;
  EXPECT_THROW(devices::LookForFile(h.console(), "X", 1, "z"), devices::EndProgram);
  EXPECT_EQ(Trimmed(h, 1),
            "PROGRAMMING ERROR /MISSING FILE TYPE IN PROCEDURE `LookForFile' (CASE Z");
}

// The arguments are x, y, width and height, and the far edges are sums: 1 + 78 = column 79 and 1 +
// 22 = row 23. The top row is therefore a corner, 77 bars in columns 2 to 78, a corner, and a
// blank in column 80.
TEST(DrawBox, FrameFromXToXPlusWidth) {
  devices::Headless h;
  devices::DrawBox(h.console(), 1, 1, 78, 22);
  EXPECT_EQ(
      h.Row(1), "╔" + [] {
        std::string s;
        for (int i = 0; i < 77; ++i) s += "═";
        return s;
      }() + "╗ ");
  // One frame character takes three bytes in UTF-8, so three bytes of the row are its first
  // column.
  EXPECT_EQ(h.Row(12).substr(0, 3), "║");
  EXPECT_EQ(h.screen.CharAt(12, 79), 186);
  EXPECT_EQ(h.screen.CharAt(12, 2), ' ');  // the inside is not cleared (blank here)
  EXPECT_EQ(h.screen.CharAt(23, 1), 200);
  EXPECT_EQ(h.screen.CharAt(23, 79), 188);
  EXPECT_EQ(h.screen.CharAt(24, 1), ' ');
}

// The ends, 0 + 10 = 10 and 1 + 10 = 11, lie on the screen; the starting column 0 is what gets the
// box refused.
TEST(DrawBox, OutOfBoundsGivesTheProgrammingError) {
  devices::Headless h;
  devices::DrawBox(h.console(), 0, 1, 10, 10);
  EXPECT_EQ(Trimmed(h, 8), "Ending X: 10");
  EXPECT_EQ(Trimmed(h, 9), "Ending Y: 11");
  EXPECT_EQ(Trimmed(h, 10),
            "Programming Error #5 in procedure 'DrawBox': Cursor out of screen bounds");
  // Cell (1, 1) would lie on the top edge of this box, so a blank there shows that nothing was
  // drawn.
  EXPECT_EQ(h.screen.CharAt(1, 1), ' ');
  EXPECT_EQ(h.screen.At(8, 1).fg, 14);
  EXPECT_EQ(h.screen.At(10, 1).fg, 12);
}

TEST(DrawBox, OutOfBoundsMessageStaysGreyInMonochrome) {
  devices::Headless h;
  h.settings.colourMode = 0;
  // 40 + 40 = 80 is refused, while the frame ending in column 79 is drawn: 79 is the last right
  // edge allowed.
  devices::DrawBox(h.console(), 40, 1, 40, 10);
  EXPECT_EQ(Trimmed(h, 8), "Ending X: 80");
  EXPECT_EQ(h.screen.At(8, 1).fg, 7);
  EXPECT_EQ(h.screen.At(10, 1).fg, 7);
}

TEST(CheckMemory, EnoughMemoryPassesSilentlyAndTooLittleEnds) {
  devices::Headless h;
  devices::CheckMemory(h.console(), 70633);  // this machine has far more
  EXPECT_EQ(Trimmed(h, 6), "");
  // The error path waits for a key; without this one the call would end in ScriptEnded, not
  // EndProgram.
  h.Keys("{Enter}");
  // The third argument replaces the measured memory: 70633 needed less 70000 available gives the
  // 633 bytes in the message.
  EXPECT_THROW(devices::CheckMemory(h.console(), 70633, 70000), devices::EndProgram);
  EXPECT_EQ(Trimmed(h, 6), "FATAL ERROR: NOT ENOUGH RAM MEMORY AVAILABLE TO START TRAPWISE.");
  EXPECT_EQ(Trimmed(h, 8), "TRY FREEING UP AT LEAST 633 BYTES OF RAM MEMORY IN YOUR COMPUTER");
  EXPECT_EQ(Trimmed(h, 15), "Press any key to continue");
  EXPECT_EQ(h.screen.At(15, 1).fg, 15);
}

TEST(CheckMemory, MonochromeUsesItsOwnColours) {
  devices::Headless h;
  h.settings.colourMode = 0;
  h.Keys("{Enter}");
  // An available amount of 0 is taken as it stands and does not mean "measure it".
  EXPECT_THROW(devices::CheckMemory(h.console(), 70633, 0), devices::EndProgram);
  EXPECT_EQ(h.screen.At(6, 1).fg, 15);
  EXPECT_EQ(h.screen.At(8, 1).fg, 7);
  EXPECT_EQ(Trimmed(h, 15), "Press any key to continue");
  EXPECT_EQ(h.screen.At(15, 1).fg, 7);
}

}  // namespace
