/*
 * Tests whether files can be opened, turns failures into messages on the screen, and holds the box
 * drawing and the start-up memory check. LookForFile wraps TryOpen in a callback and hands it to
 * CheckOpen, which runs it until it succeeds, fails for good or the user aborts. Callers get 1 for
 * success and 0 for a failure already reported. Conditions that end the run throw EndProgram, so
 * control does not come back to the caller.
 */
#include "devices/file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "devices/files.h"
#include "devices/get_key.h"
#include "devices/program_exit.h"

namespace devices {

namespace {

// Opens and closes the file in the mode; 0 on success, else the errno of the failure.
int TryOpen(const std::string& name, char mode) {
  // A failed stat is no error yet: the file may be about to be created, and otherwise the open
  // below supplies the errno.
  struct stat st {};
  bool exists = ::stat(name.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return EISDIR;
  // Only a regular file is a data file: a FIFO would hold the open for ever, a device would
  // never end. They are refused before any open, as an inaccessible file.
  if (exists && !S_ISREG(st.st_mode)) return EISDIR;
  // O_NONBLOCK keeps the open from hanging if the name becomes a FIFO after the stat above.
  int flags = O_RDONLY | O_NONBLOCK;
  // The test itself changes the disk: "O" creates the file or empties it, while "B" creates it or
  // leaves its contents in place.
  if (mode == 'O') flags = O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK;
  if (mode == 'B') flags = O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK;
  // A file without any write permission is read-only, as the DOS attribute, even for root.
  if (mode != 'I' && exists && (st.st_mode & 0222) == 0) return EACCES;
  // Likewise a file without any read permission cannot be read, even by root.
  if (mode == 'I' && exists && (st.st_mode & 0444) == 0) return EACCES;
  int fd = ::open(name.c_str(), flags, 0644);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

void Quoted(Console& c, const std::string& name) { c.screen.Print("\"" + name + "\""); }

// The cast to unsigned char matters for bytes above 127, since toupper is undefined for negative
// values other than EOF.
std::string Upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

// The mode may be given in either case. Any value but I, O or B is treated as a programming error
// and ends the program.
int LookForFile(Console& c, const std::string& name, int /*fileNumber*/, std::string mode) {
  Screen& s = c.screen;
  mode = Upper(mode);
  if (mode != "I" && mode != "O" && mode != "B") {
    s.Print("PROGRAMMING ERROR /MISSING FILE TYPE IN PROCEDURE `LookForFile' (CASE ");
    s.PrintLine(mode);
    s.NewLine();
    throw EndProgram{1};
  }
  // The name is resolved inside the callback, so each retry resolves and tests it afresh.
  return CheckOpen(c, name, [&] { return TryOpen(ResolveName(name), mode[0]); });
}

// The attempt must return 0 or an errno value, which selects the message. Only the drive-not-ready
// group loops back for another attempt; the other errors return 0 after one report.
int CheckOpen(Console& c, const std::string& name, const std::function<int()>& attempt) {
  Screen& s = c.screen;
  const std::string shown = Upper(name);
  for (;;) {
    int err = attempt();
    if (err == 0) return 1;
    s.NewLine();
    s.NewLine();
    // Keys typed ahead are dropped so that they cannot answer the prompts below unseen.
    c.keyboard.Discard();
    switch (err) {
      case EIO:
      case ENXIO:
#ifdef ENOMEDIUM
      // This errno is not defined on every platform, hence the guard around the label.
      case ENOMEDIUM:
#endif
      {
        s.Clear();
        s.Locate(12, 1);
        c.ColourOnly(12, 0);
        s.PrintLine("Error -disk drive not ready. Insert floppy");
        s.Print("then press ");
        c.ColourOnly(15);
        s.Print("<R>");
        c.ColourOnly(12);
        s.Print(" to Retry,  or ");
        c.ColourOnly(15);
        s.Print("<A>");
        c.ColourOnly(12);
        s.Print(" to Abort: ");
        s.Color(7);
        for (;;) {
          std::string k = GetKey(c);
          if (k == "R") {
            c.ColourOnly(10, 0);
            s.NewLine();
            s.PrintLine("ACCESSING DISK...");
            c.Reset();
            break;
          }
          if (k == "A") {
            s.NewLine();
            s.NewLine();
            c.ColourOnly(11, 0);
            s.PrintLine("OPERATION ABORTED...");
            c.Reset();
            s.NewLine();
            c.clock.Pause(1);
            throw EndProgram{1};
          }
          // This tone sounds whatever the sound switch says.
          c.speaker.Tone(160, 1);
        }
        // The break after "R" leaves only the key loop; this continue restarts the outer loop and
        // so runs the attempt again.
        continue;
      }
      // With "O" or "B" a missing file is created, so here the error usually means that a
      // directory in the path is missing.
      case ENOENT:
        c.clock.Pause(1);
        s.Clear();
        s.Locate(8, 1);
        c.ColourOnly(12, 0);
        s.Border(0);
        s.NewLine();
        s.Print("ERROR:  PROGRMAM FILE ");
        c.ColourOnly(11);
        Quoted(c, shown);
        c.ColourOnly(12);
        s.PrintLine(" NOT FOUND IN CURRENT DIRECTORY");
        c.Reset();
        return 0;
      case EACCES:
      case EPERM:
      case EROFS:
        c.ColourOnly(12);
        s.PrintLine("FATAL ERROR --FLOPPY WRITE PROTECTED / INACCESSIBLE");
        s.PrintLine("CORRECT AND PRESS ANY KEY TO CONTINUE");
        c.Reset();
        // The key only dismisses the message. The file is not tried again, and the caller gets 0.
        GetKey(c);
        return 0;
      // TryOpen also returns EISDIR for FIFOs, devices and other non-regular files, so they end up
      // here too.
      case EISDIR:
      case ENOTDIR:
      case ENAMETOOLONG:
        c.ColourOnly(12);
        s.Print("FATAL ERROR --FILE ");
        Quoted(c, shown);
        s.PrintLine(" WRITE PROTECTED / INACCESSABLE");
        c.Reset();
        return 0;
      default:
        s.NewLine();
        s.NewLine();
        c.ColourOnly(12);
        s.Print("FATAL ERROR --FILE ");
        Quoted(c, shown);
        s.PrintLine(":");
        s.PrintLine(" PATH NOT FOUND OR FILE CORRUPTED/INACCESSABLE");
        c.Reset();
        return 0;
    }
  }
}

void OnDatabaseWriteError(Console& c, const std::string& databaseName) {
  Screen& s = c.screen;
  s.NewLine();
  s.NewLine();
  c.ColourOnly(12);
  s.Print("UNEXPECTED ERROR ACCESSING FILE ");
  Quoted(c, databaseName);
  s.PrintLine(":");
  s.PrintLine("FILE WRITE PROTECTED / INACCESSABLE -- ABORTING EXECUTION.");
  c.Reset();
  throw EndProgram{1};
}

void DrawBox(Console& c, int x, int y, int width, int height) {
  Screen& s = c.screen;
  // The far edges are x + width and y + height, both drawn. With x = 10, a width of 69 ends in
  // column 79 and passes, while 70 is refused.
  if (x + width > 79 || y + height > 23 || x < 1) {
    s.Clear();
    c.ColourOnly(14);
    s.Locate(8, 1);
    s.Print("Ending X:");
    s.PrintNumber(x + width);
    s.NewLine();
    s.Print("Ending Y:");
    s.PrintNumber(y + height);
    s.NewLine();
    c.ColourOnly(12);
    s.PrintLine("Programming Error #5 in procedure 'DrawBox': Cursor out of screen bounds");
    s.Color(7);
    return;
  }
  // Code page 437 bytes: 205 is the double horizontal line and 186 the double vertical one.
  const std::string h(1, static_cast<char>(205)), v(1, static_cast<char>(186));
  // The end is inclusive, so x = 5 and width = 10 fill columns 5 to 15, eleven characters.
  for (int col = x; col <= x + width; ++col) {
    s.Locate(y, col);
    s.Print(h);
  }
  for (int row = y; row <= y + height; ++row) {
    s.Locate(row, x + width);
    s.Print(v);
  }
  for (int col = x; col <= x + width; ++col) {
    s.Locate(y + height, col);
    s.Print(h);
  }
  for (int row = y; row <= y + height; ++row) {
    s.Locate(row, x);
    s.Print(v);
  }
  // The corners come last because the side loops have put plain line characters there. 201, 187,
  // 188 and 200 run clockwise from the top left.
  s.Locate(y, x);
  s.Print(std::string(1, static_cast<char>(201)));
  s.Locate(y, x + width);
  s.Print(std::string(1, static_cast<char>(187)));
  s.Locate(y + height, x + width);
  s.Print(std::string(1, static_cast<char>(188)));
  s.Locate(y + height, x);
  s.Print(std::string(1, static_cast<char>(200)));
  c.Reset();
  s.Border(0);
}

void CheckMemory(Console& c, long long required) { CheckMemory(c, required, FreeMemory()); }

// Taking the free amount as a parameter lets a caller supply the figure instead of measuring it.
// Exactly the required amount is enough.
void CheckMemory(Console& c, long long required, long long freeBytes) {
  if (freeBytes >= required) return;
  Screen& s = c.screen;
  s.Clear();
  s.Locate(6, 1);
  s.Color(c.Colour() ? 12 : 15);
  s.PrintLine("FATAL ERROR: NOT ENOUGH RAM MEMORY AVAILABLE TO START TRAPWISE.");
  s.NewLine();
  s.Color(c.Colour() ? 14 : 7);
  s.Print("TRY FREEING UP AT LEAST");
  // Shows the shortage, not the total: 500000 required with 420000 free prints 80000.
  s.PrintNumber(static_cast<double>(required - freeBytes));
  s.PrintLine("BYTES OF RAM MEMORY IN YOUR COMPUTER");
  s.PrintLine("SYSTEM BY UNLOADING ANY UNNEEDED DEVICE DRIVERS OR TSR (Terminate and");
  s.PrintLine("Stay Resident) PROGRAMS OR MENUS OR OTHER APPLICATION SOFTWARE PROGRAMS.");
  s.PrintLine("YOU MAY THEN TRY RUNNING TRAPWISE AGAIN.");
  s.NewLine();
  s.NewLine();
  s.NewLine();
  c.ColourOnly(15);
  s.Print("Press any key to continue");
  c.Reset();
  GetKey(c);
  throw EndProgram{1};
}

long long FreeMemory() {
  long pages = ::sysconf(_SC_AVPHYS_PAGES);
  long size = ::sysconf(_SC_PAGESIZE);
  // sysconf gives -1 for a value it cannot determine. The check then works with 1 GiB (1073741824
  // bytes) rather than a false shortage.
  if (pages <= 0 || size <= 0) return 1LL << 30;
  // Widening before the multiplication keeps the product from overflowing where long has 32 bits.
  return static_cast<long long>(pages) * size;
}

}  // namespace devices
