// The built program in a real terminal: a detailed vehicle described screen by screen from the
// title screen to its results screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

using testing_support::ScreenText;
using testing_support::ShellQuote;
using testing_support::TempFolder;
using testing_support::TmuxSession;

// The header fills one whole record, so this is also the length of the database file written
// below.
constexpr std::size_t kRecord = 386;

// A database that holds its header record alone.
std::string HeaderOnlyDatabase() {
  // Starts as 386 spaces; both replacements put in as many bytes as they take out, so the length
  // never changes. The 30 characters of text fill offsets 52 to 81, and the 235 bytes from offset
  // 151 to the end become zero.
  std::string r(kRecord, ' ');
  const std::string text = "Trapwise Version 4.06 DataBase";
  r.replace(52, text.size(), text);
  r.replace(151, kRecord - 151, std::string(kRecord - 151, '\0'));
  return r;
}

// One screen: the prompt it shows, then what is typed (each "\r" is the Enter key).
struct Step {
  // The prompt needs to be only a part of the screen's text, so some rows stop before the end of a
  // line. Keys without "\r" are sent with no Enter, and the next prompt must then appear by
  // itself; a lone "\r" presses Enter with nothing typed.
  const char* prompt;
  const char* keys;
};

// The rows follow the order of the screens. If a screen is added, dropped or moved, the wait for
// the next listed prompt fails and names it. The name typed in the last row is looked for again on
// the results screen.
const Step kSteps[] = {
    {"Enter driver's weight:", "180"},
    {"Enter vehicle's weight:", "3200"},
    {"Was this pass made with Nitrous Oxide?", "2"},
    {"Enter vehicle's stall RPM:", "4500"},
    {"Select vehicle exhaust system:", "2"},
    {"Enter rear end Gear ratio:", "411"},
    {"Enter tires:", "1"},
    {"Enter Tire height (including Tire growth):", "30\r"},
    {"Enter traction:", "2"},
    {"Does this vehicle have headers?", "1"},
    {"Enter Header tube size:", "3"},
    {"Enter Exhaust pipe size:", "5"},
    {"Enter engine size (in CID):", "350"},
    {"Enter number of Engine Cylinders:", "\r"},
    {"Select Engine Manufacturer:", "\r"},
    {"Select transmission type:", "2"},
    {"Enter number of (forward) transmission gears:", "\r"},
    {"Enter Gear #1 ratio:", "\r"},
    {"Enter Gear #2 ratio:", "\r"},
    {"Enter Gear #3 ratio:", "\r"},
    {"Enter finish line gear:", "\r"},
    {"Enter transmission & converter slip percentage:", "\r"},
    {"Select type of Camshaft:", "1"},
    {"Enter TOTAL (advertised) camshaft duration:", "290"},
    {"Enter camshaft duration at .050'':", "250"},
    {"Enter mean intake & exhaust valve lift:", "650"},
    {"Enter rocker arm ratio", "\r"},
    {"Enter camshaft lobe separation:", "108"},
    {"Enter camshaft overlap:", "70\r"},
    {"Select camshaft installation:", "1"},
    {"Enter number of degrees advanced:", "4"},
    {"Select type of Head:", "1"},
    {"Enter intake valve size:", "\r"},
    {"Enter exhaust valve size:", "\r"},
    {"Select degree of head Port job:", "2"},
    {"Select type of Piston:", "1"},
    {"Enter compression ratio", "12.5\r"},
    {"Select type of Carburetor:", "1"},
    {"Select total size of Carburetor(s) in CFM:", "1050"},
    {"Select type of Air Induction system:", "3"},
    {"Select type of Manifold:", "1"},
    {"Select type of Ignition:", "1"},
    {"Select Fuel type:", "3"},
    {"Select Fuel pump:", "2"},
    {"Enter track Elevation above sea level:", "0\r"},
    {"Enter Air Temperature AT TIME OF RUN:", "75\r"},
    {"Enter Adjusted Barometric Air Pressure at time of run:", "2992"},
    {"Enter relative Humidity at time of run:", "40\r"},
    {"Select Engine Operating Temperature at time of run:", "2"},
    {"Select Body Style:", "6"},
    {"Enter body style Frontal Area in square feet:", "\r"},
    {"Select overall engine & chassis construction Quality", "\r"},
    {"Select Driver experience for this class of vehicle:", "\r"},
    {"WARNING: IF YOU DO NOT NAME THIS NEW VEHICLE", "ENGINE CAR\r"},
};

// Sends the keys: text as typed, each "\r" as the Enter key.
void Type(TmuxSession& session, const std::string& keys) {
  // Characters are gathered and sent as one piece; "30\r" becomes the text "30" and then the Enter
  // key.
  std::string text;
  for (const char ch : keys) {
    if (ch != '\r') {
      text += ch;
      continue;
    }
    // The gathered text has to go out before Enter to keep the typed order; for a lone "\r" there
    // is none to send.
    if (!text.empty()) session.SendText(text);
    text.clear();
    session.SendKeys({"Enter"});
  }
  // Sends what follows the last Enter. For keys such as "180", which hold no "\r", this is the
  // only send.
  if (!text.empty()) session.SendText(text);
}

TEST(DetailedVehicleInATerminal, DescribedScreenByScreenAndComputed) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  // Declared before the session and so destroyed after it: the folder outlives the session that
  // runs in it.
  TempFolder folder;
  const std::filesystem::path dir = folder.path();
  // Both streams are temporaries that close at the end of their statements, so the files are
  // complete before the program starts.
  std::ofstream(dir / "DODE.CFG", std::ios::binary) << "   C LPT:1 \r\n";
  std::ofstream(dir / "DODE007.DB", std::ios::binary) << HeaderOnlyDatabase();

  // env -i clears the environment, so the terminal type, the locale and the home folder do not
  // depend on who runs the test.
  TmuxSession session(dir, "exec env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(dir.string()) +
                               " TERM=xterm-256color LANG=C.UTF-8 " + ShellQuote(TRAPWISE_BINARY));
  ASSERT_TRUE(session.WaitForText("M A I N    M E N U")) << session.Dump();
  session.SendText("1");
  ASSERT_TRUE(session.WaitForText("SELECT A PROGRAM ANALYSIS MODE:")) << session.Dump();
  session.SendText("2");
  for (const Step& step : kSteps) {
    // Typing waits for the prompt, since keys sent too early could land on the screen before. The
    // assertion ends the test at the first missing prompt instead of typing on blindly.
    ASSERT_TRUE(session.WaitForText(step.prompt)) << step.prompt << "\n" << session.Dump();
    Type(session, step.keys);
  }

  ASSERT_TRUE(session.WaitForText("COMPUTER ENGINE ANALYSIS RESULTS")) << session.Dump();
  // Capture takes a single snapshot, so the key line is awaited as well as the heading before the
  // screen is read.
  ASSERT_TRUE(session.WaitForText("<F1=HELP> <F2=NEW VEHICLE>")) << session.Dump();
  const std::vector<std::string> s = session.Capture();
  // The last argument is the width read, equal to the length of the expected text: 23 columns
  // here.
  EXPECT_EQ(ScreenText(s, 3, 1, 23), "Vehicle: #1  ENGINE CAR");
  // Typed values come back formatted: the gear ratio entered as "411" reads 4.11, and the tire
  // height "30" reads 30.0.
  EXPECT_EQ(ScreenText(s, 6, 1, 33), "118.6   4.11   30.0   6011   10.0");
  EXPECT_EQ(ScreenText(s, 20, 42, 31), "Net Horsepower (exact):  442.96");
  EXPECT_EQ(ScreenText(s, 22, 10, 57), "All calculations based upon current Elevation of 50 feet.");
  // Leaving takes F10, a confirming Y and the main menu's own exit key; each screen is awaited
  // before its key is sent.
  session.SendKeys({"F10"});
  ASSERT_TRUE(session.WaitForText("EXIT TO MAIN MENU")) << session.Dump();
  session.SendText("Y");
  ASSERT_TRUE(session.WaitForText("M A I N    M E N U")) << session.Dump();
  session.SendText("4");
}

}  // namespace
