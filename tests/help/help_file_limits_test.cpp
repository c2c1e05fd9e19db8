// A help file's name that holds no help file: a FIFO never holds the help, a device or a runaway
// file is never read whole; each is a read error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "help/help_file.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(ReadTopicFile, WhatIsNoHelpFileIsAReadError) {
  testing_support::TempFolder folder;
  ASSERT_EQ(::mkfifo("fifo.HLP", 0644), 0);
  fs::create_symlink("/dev/zero", folder.path() / "zero.HLP");
  // A topic line, then a line far longer than any help file.
  {
    std::ofstream("huge.HLP", std::ios::binary) << "\xF0"
                                                   "4: TITLE\r\n"
                                                << std::string(1 << 21, 'x');
  }
  for (const char* name : {"fifo.HLP", "zero.HLP", "huge.HLP"})
    EXPECT_EQ(help::ReadTopicFile(name, 4).error, help::HelpError::kReadError) << name;
}

}  // namespace
