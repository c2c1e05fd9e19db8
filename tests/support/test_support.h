// Shared test helpers: a fresh temporary folder per test, headless runs, golden screens.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "devices/headless.h"

namespace testing_support {

// Creates a fresh temporary folder and makes it the current folder for the test's life.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file in the folder.
  void Write(const std::string& name, const std::string& bytes) const;
  // Reads a file of the folder ("" when missing).
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The bytes of a file ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& p);

// The names in `dir` of what a save makes on its way and removes when done: its temporary and
// aside files ("DODE007.TMP...", "DODE007.BKT...", in any case), folders too. Sorted.
std::vector<std::string> SaveLeftovers(const std::filesystem::path& dir);

// Copies the shipped data files (data/*) into the current folder.
void CopyShippedData();
// Writes a DODE.CFG for colour mode so start-up shows no configuration message.
void WriteColourConfig();

// Runs the whole program headless with the key script until the script ends or the program
// ends; returns true when the program ended by itself.
bool RunProgram(devices::Headless& h, const std::string& script);

// Compares the screen with tests/golden/<name>.txt (25 text lines, then 25 attribute rows);
// TRAPWISE_UPDATE_GOLDEN=1 rewrites the file instead. Returns a row-by-row diff, "" when equal.
std::string CompareGolden(const devices::Headless& h, const std::string& name);

// The cells from (row, col) on, `length` of them, as UTF-8.
std::string Text(const devices::Screen& s, int row, int col, int length);
std::string Text(const devices::Headless& h, int row, int col, int length);

// The row (1-25) as UTF-8 with trailing blanks removed.
std::string Trimmed(const devices::Screen& s, int row);
std::string Trimmed(const devices::Headless& h, int row);

// The number of error beeps (160 Hz, 1 tick) given so far.
int ErrorBeeps(const devices::Headless& h);

// The screen kept at the first pause of `seconds`; the current screen when there was none.
const devices::Screen& AtPause(const devices::Headless& h, double seconds);

}  // namespace testing_support
