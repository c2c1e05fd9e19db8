// What is at a picture's name: written through a link to its target, a FIFO or a device
// refused and left as it was, an existing picture's mode kept, a read-only one refused (for
// root too), and a picture that would pass the file-size limit refused in words, the earlier
// picture whole and nothing left beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "runlog/plot.h"
#include "support/test_support.h"

namespace runlog_test {
namespace {

namespace fs = std::filesystem;
using runlog::PlotData;
using runlog::WritePlot;
using testing_support::TempFolder;

PlotData Season() {
  PlotData d;
  d.vehicle = "Blue Nova";
  d.distance = "1/4 mile";
  d.runs = {{500, 11.42, 11.30}, {1800, 11.55, 11.49}, {3400, 11.71, 11.66}};
  return d;
}

mode_t Mode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The names in the folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PictureFile, WrittenThroughALinkItsModeKept) {
  TempFolder folder;
  fs::create_directory("pictures");
  folder.Write("pictures/season.svg", "old");
  chmod("pictures/season.svg", 0600);
  fs::create_symlink("pictures/season.svg", "season.svg");
  ASSERT_EQ(WritePlot(Season(), "season.svg"), "");
  EXPECT_TRUE(fs::is_symlink("season.svg"));
  EXPECT_TRUE(folder.Read("pictures/season.svg").starts_with("<?xml")) << "";
  EXPECT_EQ(Mode("pictures/season.svg"), 0600u);
  EXPECT_EQ(Names("pictures"), std::vector<std::string>{"season.svg"});
  // A new picture gets the default mode.
  const mode_t mask = umask(022);
  ASSERT_EQ(WritePlot(Season(), "new.png"), "");
  umask(mask);
  EXPECT_EQ(Mode("new.png"), 0644u);
}

TEST(PictureFile, AFifoADeviceOrAReadOnlyPictureIsRefusedAndLeftAsItWas) {
  TempFolder folder;
  ASSERT_EQ(mkfifo("fifo.svg", 0600), 0);
  fs::create_symlink("fifo.svg", "to-fifo.png");
  folder.Write("kept.svg", "kept");
  chmod("kept.svg", 0444);
  const bool device = mknod("null.svg", S_IFCHR | 0600, makedev(1, 3)) == 0;
  struct Case {
    std::string path;
    std::string fault;
  };
  std::vector<Case> cases = {
      {"fifo.svg",
       "cannot write fifo.svg: it is a FIFO (named pipe), not a file; give another "
       "name"},
      {"to-fifo.png",
       "cannot write to-fifo.png: it is a FIFO (named pipe), not a file; give "
       "another name"},
      {"kept.svg", "cannot write kept.svg: Permission denied"},
  };
  if (device)
    cases.push_back({"null.svg",
                     "cannot write null.svg: it is a device, not a file; give "
                     "another name"});
  for (const Case& c : cases) EXPECT_EQ(WritePlot(Season(), c.path), c.fault) << c.path;
  EXPECT_TRUE(fs::is_fifo("fifo.svg"));
  EXPECT_TRUE(fs::is_symlink("to-fifo.png"));
  EXPECT_EQ(folder.Read("kept.svg"), "kept");
  if (device) {
    EXPECT_TRUE(fs::is_character_file("null.svg"));
  }
  std::vector<std::string> expected = {"fifo.svg", "kept.svg", "to-fifo.png"};
  if (device) expected.insert(expected.begin() + 2, "null.svg");
  EXPECT_EQ(Names("."), expected);
}

// Under a file-size limit (ulimit -f, the signal ignored as the program does) the picture is
// refused in words; the earlier one stays whole and nothing is left beside it.
TEST(PictureFile, TheFileSizeLimitIsSaidAndTheEarlierPictureKept) {
  TempFolder folder;
  ASSERT_EQ(WritePlot(Season(), "season.png"), "");
  const std::string before = folder.Read("season.png");
  ASSERT_GT(before.size(), 4096u);
  const std::string said = (fs::current_path() / "said.txt").string();
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small {
      4096, 4096
    };
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string fault = WritePlot(Season(), "season.png");
    FILE* f = std::fopen(said.c_str(), "wb");
    std::fwrite(fault.data(), 1, std::min<std::size_t>(fault.size(), 4000), f);
    std::fclose(f);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(folder.Read("said.txt"),
            "cannot write season.png: the picture would pass the file-size limit of this session "
            "(ulimit -f)");
  EXPECT_EQ(folder.Read("season.png"), before);
  EXPECT_EQ(Names("."), (std::vector<std::string>{"said.txt", "season.png"}));
}

}  // namespace
}  // namespace runlog_test
