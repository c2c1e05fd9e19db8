// The texts of the run log as the racer gives them and as the commands show them: text fields
// refuse control bytes and bytes that are no UTF-8 text, a listing never sends the terminal a
// control byte of a log written by other means, one bad byte keeps no run from JSON, run ids
// print as "run N" (never the "#N" of a slot), and the command line refuses what names nothing.
#include <sqlite3.h>

#include <fstream>

#include "runlog_rig.h"
#include "textio/hostile_inputs.h"

namespace runlog_test {
namespace {

using testing_support::TempFolder;

// Runs SQL on a file with the C API directly, as another program would.
void Sql(const std::string& file, const std::string& sql) {
  // ASSERT_EQ leaves just this function, not the test that called it. sqlite3_open creates a file
  // that is not there, so a wrong name would show at the exec, as a missing table.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* said = nullptr;
  // EXPECT rather than ASSERT, so that a failed statement still reaches the free and the close
  // below. `said` stays null on success, which sqlite3_free accepts.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &said), SQLITE_OK)
      << (said ? said : "");
  sqlite3_free(said);
  sqlite3_close(db);
}

// `runs add` of a sound slip of MY NOVA with the flags added.
Outcome AddWith(const std::vector<std::string>& more, const std::string& et = "13.41") {
  // A complete slip, so `more` may be empty. A test that logs two slips gives them different E.T.s
  // to keep them apart.
  std::vector<std::string> args = {"runs",       "add",          "MY NOVA", "--date",
                                   "2026-06-02", "--quarter-et", et,        "--temperature",
                                   "70",         "--barometer",  "29.92",   "--humidity",
                                   "40",         "--elevation",  "800"};
  args.insert(args.end(), more.begin(), more.end());
  return Command(args);
}

// The member `folder` is constructed before SetUp runs, so the garage is saved in the fresh
// folder. The relative names in the tests, such as runs.sqlite, rely on that order.
class LogTexts : public ::testing::Test {
 protected:
  void SetUp() override { SaveGarage(); }
  TempFolder folder;
};

TEST_F(LogTexts, TextFieldsRefuseControlBytesAndBytesThatAreNoUtf8) {
  struct Case {
    const char* what;
    std::vector<std::string> flags;
    std::string fault;
  };
  // The flags hold the raw bytes, the faults the escaped text: "\\x1b" is the four characters \x1b
  // as the message prints them. 0xff occurs nowhere in UTF-8, and 0xc3 opens a two-byte sequence
  // that ends there. The lane fails for not being a lane, but its bytes must be escaped in the
  // message as well.
  const Case cases[] = {
      {"an escape sequence in the notes",
       {"--notes", "\x1b[2J\x1b[31mred"},
       "--notes: \"\\x1b[2J\\x1b[31mred\" holds a control character or a byte that is no UTF-8 "
       "text"},
      {"a byte that is no UTF-8 in the notes",
       {"--notes", "\xff"},
       "--notes: \"\\xff\" holds a control character"},
      {"an escape sequence in the track",
       {"--track", "Beaver\x1b]0;owned\x07"},
       "--track: \"Beaver\\x1b]0;owned\\x07\" holds a control character"},
      {"a broken UTF-8 sequence in the track",
       {"--track", "Caf\xc3"},
       "--track: \"Caf\\xc3\" holds a control character"},
      {"an escape sequence as the lane",
       {"--lane", "\x1b[31mleft"},
       "--lane: \"\\x1b[31mleft\" is not a lane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = AddWith(c.flags);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(c.fault), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("nothing was logged"), std::string::npos) << o.err;
    // The message quotes the refused value, so printing it raw would send the terminal the very
    // sequence being refused.
    EXPECT_FALSE(hostile::HasControlBytes(o.err)) << o.err;
  }
  // Refused adds must not even create the log. This has to be checked before the next add, which
  // succeeds and creates it.
  EXPECT_FALSE(folder.Exists("runs.sqlite"));
  // Notes of more than one line are plain text.
  const Outcome lines = AddWith({"--notes", "rain, then sun\nand a \"quote\""});
  EXPECT_EQ(lines.status, 0) << lines.err;
}

TEST_F(LogTexts, AListingShowsTheControlBytesOfALogWrittenByOtherMeans) {
  // The run is logged with plain texts first, because `runs add` would refuse the bytes that the
  // SQL below puts in.
  ASSERT_EQ(AddWith({"--track", "Beaver Springs", "--notes", "first"}).status, 0) << "";
  // char(27) is escape, char(7) the bell and char(10) a line end. Without a WHERE the update
  // reaches the whole table, here one run.
  Sql("runs.sqlite",
      "UPDATE runs SET notes = 'line one' || char(10) || char(27) || '[2Jwiped', track = "
      "char(27) || ']0;owned' || char(7)");
  const Outcome compact = Command({"runs", "list"});
  ASSERT_EQ(compact.status, 0) << compact.err;
  // Line ends do not count as control bytes here: the long listing below passes the same check
  // with line ends in it.
  EXPECT_FALSE(hostile::HasControlBytes(compact.out)) << compact.out;
  EXPECT_NE(compact.out.find(" \\x1b]0;owned\\x07 "), std::string::npos) << compact.out;
  const Outcome o = Command({"runs", "list", "--long"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_FALSE(hostile::HasControlBytes(o.out)) << o.out;
  EXPECT_NE(o.out.find("  at \\x1b]0;owned\\x07\n"), std::string::npos) << o.out;
  // The line end in the notes stays a real one, while the escape after it on the new line is
  // printed as \x1b.
  EXPECT_NE(o.out.find("     notes: line one\n\\x1b[2Jwiped\n"), std::string::npos) << o.out;
}

TEST_F(LogTexts, OneByteThatIsNoUtf8KeepsNoRunFromJson) {
  ASSERT_EQ(AddWith({"--notes", "first"}).status, 0);
  ASSERT_EQ(AddWith({"--notes", "second"}, "13.52").status, 0);
  // The cast turns the blob into text without checking it, so the column holds the byte 0xff
  // followed by 0x41, an A. The WHERE leaves the second run as a sound neighbour that must come
  // through unchanged.
  Sql("runs.sqlite", "UPDATE runs SET notes = CAST(x'ff41' AS TEXT) WHERE notes = 'first'");
  for (const char* command : {"list", "export"}) {
    SCOPED_TRACE(command);
    const Outcome o = Command({"runs", command, "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    // The parser throws on bytes that are no UTF-8, so a 0xff passed on as it is would fail here
    // already.
    const nlohmann::json runs = nlohmann::json::parse(o.out);
    ASSERT_EQ(runs.size(), 2u);
    // The literal is in two pieces because a hex escape takes as many hex digits as follow:
    // "\xbdA" would read the A as part of the number.
    EXPECT_EQ(runs[0]["notes"],
              "\xef\xbf\xbd"
              "A");  // the replacement character, then A
    EXPECT_EQ(runs[1]["notes"], "second");
  }
}

TEST_F(LogTexts, RunIdsPrintAsRunNotAsASlot) {
  const Outcome added = AddWith({"--track", "Beaver Springs"});
  ASSERT_EQ(added.status, 0) << added.err;
  const std::string head = "run 1  2026-06-02  MY NOVA  at Beaver Springs\n";
  // The line end in front makes sure that the heading starts a line of its own. In the listing
  // below it must be the very first thing printed.
  EXPECT_NE(added.out.find("\n" + head), std::string::npos) << added.out;
  const Outcome listed = Command({"runs", "list", "--long"});
  EXPECT_EQ(listed.out.substr(0, head.size()), head);
}

TEST_F(LogTexts, ACommandLineThatNamesNothingIsRefused) {
  // With a run in the log, the refusals below cannot come from an empty log.
  ASSERT_EQ(AddWith({"--track", "Beaver Springs"}).status, 0);
  struct Case {
    std::vector<std::string> args;
    std::string fault;
  };
  const std::string weather[] = {"--temperature", "70", "--barometer", "29.92",
                                 "--humidity",    "40", "--elevation", "800"};
  std::vector<std::string> predictEmpty = {"predict", ""};
  predictEmpty.insert(predictEmpty.end(), std::begin(weather), std::end(weather));
  std::vector<std::string> predictTrack = {"predict", "MY NOVA", "--track", ""};
  predictTrack.insert(predictTrack.end(), std::begin(weather), std::end(weather));
  // The list of commands is compared up to "export, " and no further, so what follows it is not
  // fixed by this test.
  const Case cases[] = {
      {{"runs", "list", ""}, "an empty name names nothing"},
      {{"runs", "list", "--track", ""}, "an empty name names nothing"},
      {{"runs", "list", "MY NOVA", "--track", ""}, "an empty name names nothing"},
      {{"runs", "plot", "", "--out", "p.svg"}, "an empty name names nothing"},
      {predictEmpty, "an empty name names nothing"},
      {predictTrack, "an empty name names nothing"},
      {{"runs", ""}, "\"\" is no command of runs (add, import, list, export, "},
      {{"runs", "lsit"}, "\"lsit\" is no command of runs (add, import, list, export, "},
      {{"--version", "extra"}, "--version takes no arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Outcome o = Command(c.args);
    // A command line that cannot be understood ends with 2, unlike the 1 for a refused text field
    // above.
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find(c.fault), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
  EXPECT_FALSE(folder.Exists("p.svg"));
}

// A standard output that cannot be written (a full disk) is said, and is a failure.
TEST_F(LogTexts, AFullStandardOutputIsSaid) {
  // Writes to /dev/full fail with "No space left on device", which is the reason looked for in the
  // message. Systems without the device skip the test.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_EQ(AddWith({}).status, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"runs", "list"},
      {"runs", "list", "--json"},
      {"runs", "export"},
      {"runs", "export", "--json"},
      {"vehicles"},
      {"predict", "MY NOVA", "--temperature", "70", "--barometer", "29.92", "--humidity", "40",
       "--elevation", "800"},
      {"predict", "MY NOVA", "--json", "--temperature", "70", "--barometer", "29.92", "--humidity",
       "40", "--elevation", "800"}};
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    // RunCommand is called directly because the output stream itself has to be the failing device.
    std::istringstream in;
    // Opened anew for each command, so that the error state of one does not carry over to the
    // next. A short output can sit in the stream's buffer without an error, so to return 1 the
    // command has to flush before it decides on its status.
    std::ofstream full("/dev/full", std::ios::binary);
    std::ostringstream err;
    EXPECT_EQ(textio::RunCommand(args, in, full, err, {runlog::RunLogCommands()}), 1);
    EXPECT_NE(
        err.str().find("trapwise: standard output could not be written: No space left on device"),
        std::string::npos)
        << err.str();
  }
}

}  // namespace
}  // namespace runlog_test
