// A start after a save that was cut short: the database loads and the save's temporary files
// are removed before any save can meet them.
#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "support/test_support.h"

namespace {

using testing_support::RunProgram;
using testing_support::TempFolder;

TEST(StartUp, RemovesTheTemporaryFilesOfAnInterruptedSave) {
  TempFolder folder;
  testing_support::WriteColourConfig();
  const std::string database = shell_fixture::WriteDatabase({shell_fixture::Finished("MY CAR")});
  folder.Write("DODE007.TMP", "half of a new database");
  folder.Write("DODE007.BKT", "half of a backup");
  devices::Headless h;
  EXPECT_FALSE(RunProgram(h, "1"));
  EXPECT_FALSE(folder.Exists("DODE007.TMP"));
  EXPECT_FALSE(folder.Exists("DODE007.BKT"));
  EXPECT_EQ(folder.Read("DODE007.DB"), database);
}

}  // namespace
