// A run log that is there but cannot be used, said in words a racer can act on: a broken link,
// a folder, a damaged file, a read-only file or folder (still listed and predicted from), the
// file-size limit, a version that does not match the log's columns, and runs whose numbers are
// no numbers. Nothing is logged by a refused command, and the log is left as it was.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "runlog/log_session.h"
#include "runlog/sqlite.h"
#include "runlog_rig.h"
#include "textio/session.h"
#include "textio/textio_rig.h"

namespace runlog_test {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;
using textio_test::FileBytes;

// These tests spoil the run log in one way after another, by links, file modes, limits or SQL run
// past the program, then check the message, the exit status and that the log kept its contents.
// The LogFaults fixture supplies a folder with vehicles but no log; Log() adds the first run where
// a test needs one. Commands that must meet real permissions or a file-size limit go through
// InChild, so that the test's own process keeps its rights. The last test calls LogFault directly,
// for errors that are hard to bring about on a real disk.
void Sql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* said = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &said), SQLITE_OK)
      << (said ? said : "");
  sqlite3_free(said);
  sqlite3_close(db);
}

// Args adds these after a command's own arguments, for the commands that need the weather: runs
// add and predict.
const std::vector<std::string> kWeather = {"--temperature", "70", "--barometer", "29.92",
                                           "--humidity",    "40", "--elevation", "800"};

std::vector<std::string> Args(std::vector<std::string> args, bool weather = false) {
  if (weather) args.insert(args.end(), kWeather.begin(), kWeather.end());
  return args;
}

// The date is the same each time, so the E.T. is what tells the runs of one test apart.
std::vector<std::string> AddArgs(const std::string& et = "13.41") {
  return Args({"runs", "add", "MY NOVA", "--date", "2026-06-02", "--quarter-et", et}, true);
}

// Runs the command in a child process, as the user nobody when the test runs as root (for whom
// no permission holds), with `limit` set up first; the outcome comes back through a file.
Outcome InChild(
    const std::vector<std::string>& args, bool nobody, const std::function<void()>& limit = [] {}) {
  // The path is worked out before the fork, so parent and child agree on it. It lies outside the
  // test's folder, where the child may have no right to write and where an extra file would upset
  // the check of the folder's contents.
  const std::string result =
      (fs::temp_directory_path() / ("trapwise-child-" + std::to_string(getpid()) + ".txt"))
          .string();
  const pid_t pid = fork();
  if (pid == 0) {
    const Outcome o = [&] {
      // The group is given up before the user, because once the process is no longer root it may
      // not change its group. A failure comes back as status 99 with its reason, not as a result
      // of the command.
      if (nobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        return Outcome{99, "", "cannot become nobody"};
      // The limit is set after the change of user and just before the command, so it covers the
      // command's own work.
      limit();
      return Command(args);
    }();
    // Written with the limit lifted: the outcome is no part of the command.
    struct rlimit none {
      RLIM_INFINITY, RLIM_INFINITY
    };
    setrlimit(RLIMIT_FSIZE, &none);
    FILE* f = std::fopen(result.c_str(), "wb");
    if (f == nullptr) _exit(98);
    // The file holds the status, the length of the output, the output and then the errors. The
    // length is needed because the output has line breaks of its own, so none of them could mark
    // its end.
    std::fprintf(f, "%d\n%zu\n", o.status, o.out.size());
    std::fwrite(o.out.data(), 1, o.out.size(), f);
    std::fwrite(o.err.data(), 1, o.err.size(), f);
    std::fclose(f);
    // _exit leaves without running the exit handlers and static destructors the child inherited
    // from the test program, and without writing out its buffered output a second time.
    _exit(0);
  }
  int status = 0;
  // Waiting for the child to end makes sure the file is complete before it is read.
  waitpid(pid, &status, 0);
  Outcome o;
  const std::string bytes = FileBytes(result);
  fs::remove(result);
  std::size_t at = bytes.find('\n');
  // No line break means the child wrote no outcome, so there is nothing to take apart.
  if (at == std::string::npos) return o;
  o.status = std::stoi(bytes.substr(0, at));
  // For the bytes "0\n3\nabcde" the breaks are at 1 and 3 and the length is 3, so the output is
  // "abc" and the errors are "de".
  const std::size_t next = bytes.find('\n', at + 1);
  const std::size_t outSize = std::stoul(bytes.substr(at + 1, next - at - 1));
  o.out = bytes.substr(next + 1, outSize);
  o.err = bytes.substr(next + 1 + outSize);
  return o;
}

// The folder is a member, so it exists before SetUp saves the vehicles and is removed only after
// the test has ended.
class LogFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveGarage();
    // Other users may pass through the test's folder (the child that is nobody).
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_exec |
                                       fs::perms::group_read | fs::perms::others_exec |
                                       fs::perms::others_read);
  }
  // Logs the run that gets id 1. Tests call it before they change modes, limits or columns, since
  // it needs a log that can be written.
  void Log() { ASSERT_EQ(Command(AddArgs()).status, 0); }
  TempFolder folder;
};

TEST_F(LogFaults, ALogThatCannotBeReachedIsSaidByEveryCommand) {
  // `make` puts the faulty thing in place under the name runs.sqlite, and `fault` is the text each
  // command must then print.
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string fault;
  };
  const Case cases[] = {
      {"a broken link", [] { fs::create_symlink("/nowhere/runs.sqlite", "runs.sqlite"); },
       "runs.sqlite is a symbolic link to \"/nowhere/runs.sqlite\", which cannot be reached (No "
       "such file or directory); connect it again or remove the link"},
      {"a folder", [] { fs::create_directory("runs.sqlite"); },
       "runs.sqlite is a folder, not a run log"},
      {"a FIFO", [] { mkfifo("runs.sqlite", 0600); },
       "runs.sqlite is a FIFO (named pipe), not a run log"},
      {"a damaged file",
       [] {
         // Two pages' worth of the letter x: long enough for a database, but without the header
         // SQLite looks for.
         FILE* f = std::fopen("runs.sqlite", "wb");
         const std::string junk(8192, 'x');
         std::fwrite(junk.data(), 1, junk.size(), f);
         std::fclose(f);
       },
       "runs.sqlite: the file is damaged: it is no run log SQLite can read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    // Both reading and writing commands are tried, as each has to notice the fault. For the FIFO
    // that must happen without waiting: a plain open for reading would block until some writer
    // came.
    for (const std::vector<std::string>& args :
         {Args({"runs", "list"}), Args({"runs", "list", "MY NOVA"}), Args({"runs", "export"}),
          Args({"predict", "MY NOVA"}, true), Args({"runs", "plot", "MY NOVA", "--out", "p.svg"}),
          AddArgs(), Args({"runs", "delete", "1"})}) {
      SCOPED_TRACE(args[1]);
      const Outcome o = Command(args);
      EXPECT_EQ(o.status, 1);
      EXPECT_NE(o.err.find(c.fault), std::string::npos) << o.err;
      if (args[1] == "add") {
        EXPECT_NE(o.err.find("; nothing was logged"), std::string::npos);
      }
      EXPECT_EQ(o.out, "");
    }
    EXPECT_FALSE(fs::exists("p.svg"));
    // Removes the link itself and not what it points to, and equally the folder, FIFO or file, so
    // the name is free for the next case.
    fs::remove_all("runs.sqlite");
  }
  // No command may create the missing target of the link in order to get a log.
  EXPECT_FALSE(fs::exists("/nowhere"));
}

TEST_F(LogFaults, AReadOnlyLogIsListedAndPredictedFromButNotWritten) {
  Log();
  chmod("runs.sqlite", 0444);
  const std::string before = FileBytes("runs.sqlite");
  const Outcome listed = Command({"runs", "list", "--long"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_TRUE(listed.out.starts_with("run 1  2026-06-02  MY NOVA")) << listed.out;
  const Outcome predicted = Command(Args({"predict", "MY NOVA"}, true));
  EXPECT_EQ(predicted.status, 0) << predicted.err;
  EXPECT_NE(predicted.out.find("over 1 run"), std::string::npos) << predicted.out;
  const Outcome added = Command(AddArgs("13.5"));
  EXPECT_EQ(added.status, 1);
  EXPECT_NE(added.err.find("runs.sqlite: the log may not be written (the file or its folder is "
                           "read-only); nothing was logged"),
            std::string::npos)
      << added.err;
  const Outcome deleted = Command({"runs", "delete", "1"});
  EXPECT_EQ(deleted.status, 1);
  EXPECT_NE(deleted.err.find("runs.sqlite: the log may not be written"), std::string::npos)
      << deleted.err;
  // Compared byte by byte, so even a write that left the listed runs the same would show up.
  EXPECT_EQ(FileBytes("runs.sqlite"), before);
  chmod("runs.sqlite", 0644);
  EXPECT_EQ(Runs().size(), 1u);
}

TEST_F(LogFaults, ALogInAFolderNoOneMayWriteIsStillListed) {
  Log();
  fs::create_directory("kept");
  // The vehicles' file moves along with the log, because predict needs both in the folder it runs
  // in.
  for (const char* file : {"DODE007.DB", "runs.sqlite"}) fs::rename(file, fs::path("kept") / file);
  // Nobody may create a file in the folder now, which also rules out the journal SQLite would put
  // beside the log for a write.
  chmod("kept", 0555);
  textio::FolderGuard inside("kept");
  const Outcome listed = InChild({"runs", "list", "--long"}, true);
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_TRUE(listed.out.starts_with("run 1  2026-06-02  MY NOVA")) << listed.out;
  const Outcome predicted = InChild(Args({"predict", "MY NOVA"}, true), true);
  EXPECT_EQ(predicted.status, 0) << predicted.err;
  EXPECT_NE(predicted.out.find("over 1 run"), std::string::npos) << predicted.out;
  const Outcome added = InChild(AddArgs("13.5"), true);
  EXPECT_EQ(added.status, 1);
  EXPECT_NE(added.err.find("the log may not be written (the file or its folder is read-only); "
                           "nothing was logged"),
            std::string::npos)
      << added.err;
  std::vector<std::string> names;
  // The listing must show the two files alone, with no journal or temporary file left by the three
  // commands. It is sorted because a directory is read in no set order.
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DODE007.DB", "runs.sqlite"}));
}

// Under a file-size limit (ulimit -f, the signal ignored as the program does) a run that would
// take the log past it is refused in words, and the log keeps what it held.
TEST_F(LogFaults, TheFileSizeLimitIsSaidAndNothingIsLogged) {
  Log();
  const Outcome o = InChild(AddArgs("13.5"), false, [] {
    // With the signal ignored, a write past the limit fails with EFBIG, which the program can put
    // into words; by default the signal would end the process.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small {
      2048, 2048
    };
    setrlimit(RLIMIT_FSIZE, &small);
  });
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("runs.sqlite: the log has reached the file-size limit of this session "
                       "(ulimit -f); nothing was logged"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(Runs().size(), 1u);
}

TEST_F(LogFaults, RunsWhoseNumbersAreNoNumbersAreLeftOutNamingTheRun) {
  Log();
  ASSERT_EQ(Command(AddArgs("13.5")).status, 0);
  ASSERT_EQ(Command(AddArgs("13.6")).status, 0);
  // SQLite keeps text that is no number as text, even in a numeric column, so the word reaches the
  // reader of the log.
  Sql("runs.sqlite", "UPDATE runs SET quarter_et = 'fast' WHERE id = 1");
  // 9e999 is beyond the range of a double and is stored as infinity: a number by its type, yet of
  // no use as an E.T.
  Sql("runs.sqlite", "UPDATE runs SET quarter_et = 9e999 WHERE id = 2");
  const Outcome listed = Command({"runs", "list", "--long"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  // Two bad runs do not stop the command: the third is listed, the others are named among the
  // errors and the status stays 0.
  EXPECT_TRUE(listed.out.starts_with("run 3  ")) << listed.out;
  EXPECT_NE(listed.err.find("trapwise: note: run 1 is left out: its quarter_et holds \"fast\", no "
                            "number (the log was changed by other means; runs delete 1 removes "
                            "it)"),
            std::string::npos)
      << listed.err;
  EXPECT_NE(listed.err.find("run 2 is left out: its quarter_et holds inf, no number"),
            std::string::npos)
      << listed.err;
  const Outcome predicted = Command(Args({"predict", "MY NOVA"}, true));
  EXPECT_EQ(predicted.status, 0) << predicted.err;
  // Only run 3 counts here. One infinite or missing E.T. let into the average would spread to the
  // whole prediction, hence the search for nan and inf.
  EXPECT_NE(predicted.out.find("over 1 run"), std::string::npos) << predicted.out;
  EXPECT_EQ(predicted.out.find("nan"), std::string::npos) << predicted.out;
  EXPECT_EQ(predicted.out.find("inf"), std::string::npos) << predicted.out;
  EXPECT_NE(predicted.err.find("run 1 is left out"), std::string::npos) << predicted.err;
}

TEST_F(LogFaults, AVersionSetBackIsSaidToMismatchTheColumns) {
  Log();
  // Only the number goes back; the columns stay as they are. An upgrade trusting the number would
  // add columns that are already there, so the mismatch has to be found first.
  Sql("runs.sqlite", "PRAGMA user_version = 1");
  const std::string before = FileBytes("runs.sqlite");
  for (const std::vector<std::string>& args : {Args({"runs", "list"}), AddArgs("13.5")}) {
    SCOPED_TRACE(args[1]);
    const Outcome o = Command(args);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("runs.sqlite: the log's version (schema 1) does not match its columns "
                         "(a column air_station_pressure of a later version); it was changed by "
                         "other means"),
              std::string::npos)
        << o.err;
  }
  EXPECT_EQ(FileBytes("runs.sqlite"), before);
  // The opposite mismatch: a column the stated version should have is gone. The bytes are compared
  // before this line because it changes the file itself.
  Sql("runs.sqlite", "PRAGMA user_version = 3; ALTER TABLE runs DROP COLUMN notes");
  const Outcome dropped = Command({"runs", "list"});
  EXPECT_EQ(dropped.status, 1);
  EXPECT_NE(dropped.err.find("does not match its columns (no column notes)"), std::string::npos)
      << dropped.err;
}

TEST(LogFault, SaysWhatWentWrongInWords) {
  // `code` is SQLite's result code and `system` the errno beneath it, 0 where there is none.
  struct Case {
    int code;
    int system;
    std::string words;
  };
  // The errno decides where one code has several causes: SQLITE_IOERR_WRITE with ENOSPC reads the
  // same as SQLITE_FULL, but with EFBIG it is the session's limit.
  const Case cases[] = {
      {SQLITE_READONLY, 0, "the log may not be written (the file or its folder is read-only)"},
      {SQLITE_READONLY_DIRECTORY, 0,
       "the log may not be written (the file or its folder is read-only)"},
      {SQLITE_FULL, 0, "the disk is full"},
      {SQLITE_IOERR_WRITE, ENOSPC, "the disk is full"},
      {SQLITE_IOERR_WRITE, EFBIG,
       "the log has reached the file-size limit of this session (ulimit -f)"},
      {SQLITE_IOERR_READ, EIO, "the disk could not be read or written (Input/output error)"},
      {SQLITE_BUSY, 0,
       "another program kept the log locked for 30 seconds; try again when it is done"},
      {SQLITE_CORRUPT, 0,
       "the file is damaged: it is no run log SQLite can read (database disk image is "
       "malformed)"},
      {SQLITE_CANTOPEN, EACCES, "the log cannot be opened (Permission denied)"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    // SQLite's own words are repeated only for a damaged file. The other cases carry "x", which
    // must not appear in the result.
    const std::string said = c.code == SQLITE_CORRUPT ? "database disk image is malformed" : "x";
    EXPECT_EQ(runlog::LogFault(runlog::SqliteError("runs.sqlite: " + said, c.code, c.system),
                               "nothing was logged"),
              runlog::Where("runs.sqlite") + ": " + c.words + "; nothing was logged");
  }
}

}  // namespace
}  // namespace runlog_test
