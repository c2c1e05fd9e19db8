/*
 * Shows one help topic page by page, with a key wait after each page, and reports a topic that
 * cannot be shown. ShowTopicHelp finds and reads the topic's file, then passes the text to
 * ShowPages, whose result says whether to read and show the topic again or to leave. Each failure
 * has its own message and ends the loop. Every path through ShowTopicHelp ends in Finish, which
 * resets the colours and border and clears the screen.
 */
#include "help/topic_help.h"

#include <cctype>

#include "devices/file_checks.h"
#include "devices/files.h"
#include "devices/get_key.h"
#include "devices/keys.h"
#include "help/help_file.h"

namespace help {

namespace {

namespace keys = devices::keys;

constexpr int kWaitRow = 2;
constexpr int kMessageRow = 8;
constexpr int kMarkRow = 23;
constexpr int kMarkCol = 70;
constexpr int kKeyRow = 24;
// Highest parameter number for which ShowsRange looks into the width table.
constexpr int kLastParameter = 84;

// The colours of the help screens in the display mode in use.
struct Colours {
  int background, title, text, mark, range, keyExit, keyEnter;
};

Colours ColoursOf(const devices::Console& c) {
  if (c.Colour()) return {3, 4, 1, 4, 0, 15, 5};
  return {0, 7, 7, 15, 7, 15, 7};
}

// kAgain makes ShowTopicHelp read the file again and start at the first page; kDone leaves the
// help.
enum class After { kDone, kAgain };

std::string Upper(std::string s) {
  // The cast to unsigned char is required because std::toupper is undefined for negative values,
  // which a plain char can hold for bytes above 127.
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// The state every way out of the help leaves behind.
void Finish(devices::Console& c) {
  c.screen.Color(7, 0);
  c.screen.Border(0);
  c.screen.Clear();
}

void Refused(devices::Console& c, const Colours& colours) {
  devices::Screen& s = c.screen;
  s.Color(colours.text, colours.background);
  s.Border(colours.background);
  s.Clear();
  s.Locate(kMessageRow, 1);
  s.Print("SORRY --HELP NOT NOT AVAILABLE ON THIS TOPIC YET");
  c.clock.Pause(2);
}

// Row 2 is cleared and "Wait...   " blinks there, over the screen below; the cursor stays
// behind it for the messages that may follow.
void ShowWait(devices::Console& c) {
  devices::Screen& s = c.screen;
  s.Locate(kWaitRow, 1);
  s.Print(keys::kBlankLine);
  s.Locate(kWaitRow, 1);
  s.Color(c.Colour() ? 29 : 31);
  s.Print("Wait...   ");
}

// Printing starts at the cursor, which ShowWait leaves behind its text, so ShowWait has to run
// first. The message stays until a key is pressed.
void FileMissing(devices::Console& c) {
  devices::Screen& s = c.screen;
  c.ColourOnly(12, 0);
  s.PrintLine(":");
  s.PrintLine("HELP FILE MISSING, RENAMED, OR INACCESSABLE");
  c.ColourOnly(14);
  s.NewLine();
  s.Print("PRESS ANY KEY TO CONTINUE");
  devices::GetKey(c);
}

void NotFound(devices::Console& c, const std::string& file, int topic) {
  devices::Screen& s = c.screen;
  c.ColourOnly(12, 0);
  s.NewLine();
  s.NewLine();
  s.Print("ERROR IN HELP FILE `" + Upper(file) + "'-- TOPIC:");
  // The number keeps its sign here, although the tag search uses the absolute value: topic -12 is
  // searched for as 12 but reported as -12.
  s.PrintNumber(topic);
  s.PrintLine("NOT FOUND");
  s.Print("Press any key to continue                            ");
  devices::GetKey(c);
}

void ReadError(devices::Console& c) {
  devices::Screen& s = c.screen;
  s.Locate(kMessageRow, 1);
  c.ColourOnly(4, 3);
  if (c.Colour()) s.Border(3);
  s.Print(std::string(20, ' ') + "FILE ACCESS ERROR -ABORTING HELP");
  // This message goes away after the pause, without a key.
  c.clock.Pause(3);
}

// Whether the range line closes the topic: a numeric field, or any field when forced.
bool ShowsRange(const vehicle::Run& run, int topic, int parameter) {
  // This test must come before the table lookup below, since parameter is used there as an index.
  // A parameter of 0 gives no range line.
  if (parameter < 1 || parameter > kLastParameter) return false;
  // A negative topic forces the line even for a field of width 0: topic -12 shows the text of
  // topic 12 and adds the limits.
  return run.Width[parameter] > 0 || topic < 0;
}

void RangeLine(devices::Console& c, const vehicle::Run& run, const Colours& colours,
               int parameter) {
  devices::Screen& s = c.screen;
  s.NewLine();
  s.NewLine();
  s.Color(colours.range);
  s.Print("LOWEST ACCEPTABLE VALUE: ");
  // Index 1 holds the lower limit and index 2 the upper, the same entries that the number editors
  // check input against.
  s.PrintNumber(run.Limits[parameter][1]);
  s.Print("       HIGHEST ACCEPTABLE VALUE: ");
  s.PrintNumber(run.Limits[parameter][2]);
}

void PageHeading(devices::Console& c, const Colours& colours, const std::string& heading) {
  c.screen.Color(colours.title);
  c.screen.PrintLine(heading);
  c.screen.NewLine();
  c.screen.Color(colours.text);
}

// The pages of the topic, each after the key that leaves the one before; PgUp asks for the
// topic again from its first page.
After ShowPages(devices::Console& c, const vehicle::Run& run, const HelpTopicText& text, int topic,
                int parameter) {
  const Colours colours = ColoursOf(c);
  devices::Screen& s = c.screen;
  s.Color(colours.title, colours.background);
  s.Border(colours.background);
  s.Clear();
  // The first page takes its heading from the topic, because its own title is left empty when the
  // file is read.
  PageHeading(c, colours, "     " + text.title);
  for (std::size_t i = 0; i < text.pages.size(); ++i) {
    const HelpPage& page = text.pages[i];
    // The wait belongs to the page already on the screen, so it comes before the clear. A topic of
    // three pages waits here twice and once more after the loop.
    if (i > 0) {
      s.Locate(kMarkRow, kMarkCol);
      s.Color(colours.mark);
      s.Print("more >>>");
      const std::string k = WaitPageKey(c, colours.keyExit, colours.keyEnter, colours.text);
      if (k == keys::kPgUp) return After::kAgain;
      // Enter and PgDn fall through to the next page.
      if (k == keys::kEsc || k == keys::kF8) return After::kDone;
      s.Clear();
      PageHeading(c, colours, "  " + page.title);
    }
    for (const std::string& line : page.lines) s.PrintLine(line);
  }
  if (ShowsRange(run, topic, parameter)) RangeLine(c, run, colours, parameter);
  const std::string k = WaitPageKey(c, colours.keyExit, colours.keyEnter, colours.text);
  // After the last page every key that WaitPageKey returns, other than PgUp, closes the help.
  return k == keys::kPgUp ? After::kAgain : After::kDone;
}

}  // namespace

void ShowTopicHelp(devices::Console& c, const vehicle::Run& run, int topic, int parameter) {
  if (TopicRefused(topic)) {
    Refused(c, ColoursOf(c));
    Finish(c);
    return;
  }
  // The file is read afresh each time the topic is shown, PgUp included.
  for (;;) {
    ShowWait(c);
    const std::string file = HelpFileName(topic);
    // A topic that belongs to no file, such as 30, has an empty name and gets the same message as
    // a missing file. The empty test comes first so that no search is made for an empty name.
    if (file.empty() || devices::LookForFile(c, file, 1, "I") == 0) {
      FileMissing(c);
      break;
    }
    const HelpLookup found = ReadTopicFile(devices::ResolveName(file), topic);
    if (found.error == HelpError::kNotFound) {
      NotFound(c, file, topic);
      break;
    }
    // Besides a failed read, this catches a file that disappears between the check above and the
    // read.
    if (found.error != HelpError::kNone) {
      ReadError(c);
      break;
    }
    if (ShowPages(c, run, found.text, topic, parameter) == After::kDone) break;
  }
  Finish(c);
}

std::string WaitPageKey(devices::Console& c, int exitColour, int enterColour, int textColour) {
  devices::Screen& s = c.screen;
  // Keys typed ahead are dropped so that they cannot turn a page before it has been read.
  c.keyboard.Discard();
  s.Locate(kKeyRow, 1);
  s.Color(exitColour);
  s.Print("<ESC=EXIT>              ");
  s.Color(enterColour);
  s.Print("PRESS <ENTER> TO CONTINUE");
  s.Color(textColour);
  for (;;) {
    std::string k = devices::GetKey(c);
    // Callers receive one of these five keys and nothing else, so they can treat whatever they do
    // not test for as going on. Other keys beep and the wait continues.
    if (k == keys::kEnter || k == keys::kEsc || k == keys::kPgDn || k == keys::kPgUp ||
        k == keys::kF8)
      return k;
    c.Beep();
  }
}

}  // namespace help
