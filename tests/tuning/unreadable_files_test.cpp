// Text files the start cannot read: refused as inaccessible and never replaced by the
// defaults; what is not a regular file never holds the start; an oversized file is damaged.
#include <sys/stat.h>

#include <filesystem>

#include "devices/program_exit.h"
#include "tuning/parameter_file.h"
#include "tuning/ratings_file.h"
#include "tuning/tuning_fixture.h"

namespace tuning {
namespace {

namespace fs = std::filesystem;

// The kinds of things at a file's name that cannot be read, for root too: no read permission
// (as the DOS attribute, like the write protection of the file check), a folder, a FIFO, a
// link to a device.
enum class Blocker { kNoReadPermission, kFolder, kFifo, kDevice };

struct BlockerCase {
  Blocker kind;
  const char* name;
};

constexpr BlockerCase kBlockers[] = {{Blocker::kNoReadPermission, "no read permission"},
                                     {Blocker::kFolder, "folder"},
                                     {Blocker::kFifo, "FIFO"},
                                     {Blocker::kDevice, "link to /dev/zero"}};

// Puts the blocker at the name; a file without read permission holds the user's text.
void Block(const std::string& name, Blocker kind, const std::string& userText,
           const testing_support::TempFolder& folder) {
  switch (kind) {
    case Blocker::kNoReadPermission:
      folder.Write(name, userText);
      ::chmod(name.c_str(), 0200);
      break;
    case Blocker::kFolder:
      fs::create_directories(folder.path() / name / "inside");
      break;
    case Blocker::kFifo:
      ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
      break;
    case Blocker::kDevice:
      fs::create_symlink("/dev/zero", folder.path() / name);
      break;
  }
}

// What stayed at the name: the user's text, or the blocker itself.
void ExpectUntouched(const std::string& name, Blocker kind, const std::string& userText,
                     const testing_support::TempFolder& folder, const char* what) {
  const fs::path p = folder.path() / name;
  switch (kind) {
    case Blocker::kNoReadPermission:
      ::chmod(name.c_str(), 0600);
      EXPECT_EQ(folder.Read(name), userText) << what;
      break;
    case Blocker::kFolder:
      EXPECT_TRUE(fs::is_directory(p / "inside")) << what;
      break;
    case Blocker::kFifo:
      EXPECT_TRUE(fs::is_fifo(p)) << what;
      break;
    case Blocker::kDevice:
      EXPECT_TRUE(fs::is_symlink(p)) << what;
      break;
  }
}

class UnreadableFileTest : public TuningFileTest {};

TEST_F(UnreadableFileTest, LimitsFileIsNeverReplacedAndTheStartEnds) {
  const std::string userText = "the user's own limits\r\n";
  for (const BlockerCase& b : kBlockers) {
    testing_support::TempFolder own;
    devices::Headless hh;
    hh.Keys("{Enter}");  // a permission notice waits for a key
    Block("DODE016.PRM", b.kind, userText, own);
    EXPECT_THROW(ReadParameterFile(hh.console(), run), devices::EndProgram) << b.name;
    const std::string screen = hh.ScreenText();
    EXPECT_NE(screen.find("INACCESS"), std::string::npos) << b.name << "\n" << screen;
    EXPECT_EQ(screen.find("WRITNG"), std::string::npos) << b.name << "\n" << screen;
    ExpectUntouched("DODE016.PRM", b.kind, userText, own, b.name);
  }
}

TEST_F(UnreadableFileTest, RatingsFileIsNeverReplacedAndTheRunGoesOnWithZeros) {
  const std::string userText = "the user's own ratings\r\n";
  for (const BlockerCase& b : kBlockers) {
    testing_support::TempFolder own;
    devices::Headless hh;
    hh.Keys("{Enter}");
    Block("DODE002.RTS", b.kind, userText, own);
    ReadRatingsFile(hh.console(), run);
    const std::string screen = hh.ScreenText();
    EXPECT_NE(screen.find("INACCESS"), std::string::npos) << b.name << "\n" << screen;
    EXPECT_EQ(screen.find("WRITNG"), std::string::npos) << b.name << "\n" << screen;
    EXPECT_EQ(run.RatingsUnchanged, 1);
    for (int k = 0; k <= 84; ++k) EXPECT_EQ(run.Ratings[k], 0) << b.name << " entry " << k;
    ExpectUntouched("DODE002.RTS", b.kind, userText, own, b.name);
  }
}

// A text file larger than any whole one is damaged: the limits file gives the count mismatch,
// the ratings file the length mismatch, and both are written afresh.
TEST_F(UnreadableFileTest, OversizedFilesAreDamaged) {
  const std::string huge(1 << 20, '1');
  folder.Write("DODE016.PRM", huge);
  folder.Write("DODE002.RTS", huge);
  std::string atWaits;
  h.keyboard.onWait = [&] { atWaits += h.ScreenText(); };
  h.Keys("{Enter}{Enter}");
  ReadParameterFile(h.console(), run);
  EXPECT_NE(atWaits.find("File variable count mis-match"), std::string::npos) << atWaits;
  EXPECT_EQ(folder.Read("DODE016.PRM").substr(0, 36), "TRAPWISE VERSION 4.06 PARAMETER FILE");
  ReadRatingsFile(h.console(), run);
  EXPECT_NE(atWaits.find("FILE LENGTH MISMATCH"), std::string::npos) << atWaits;
  EXPECT_EQ(folder.Read("DODE002.RTS").substr(0, 39), "TRAPWISE VERSION 4.06 PART RATINGS FILE");
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
}

}  // namespace
}  // namespace tuning
