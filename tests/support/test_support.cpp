/*
 * Gives a test a private current folder and turns files and headless screens into strings that
 * assertions can compare. TempFolder changes the current folder of the whole process, so
 * CopyShippedData and WriteColourConfig, which write relative names, need a live TempFolder first.
 * The screen helpers only read the Headless they are handed: most look at its present screen,
 * whereas AtPause looks back at a kept one.
 */
#include "support/test_support.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "devices/config.h"
#include "devices/cp437.h"
#include "devices/files.h"
#include "devices/program_exit.h"

namespace testing_support {

namespace fs = std::filesystem;

TempFolder::TempFolder() : previous_(fs::current_path()) {
  std::random_device rd;
  for (;;) {
    path_ = fs::temp_directory_path() / ("trapwise-test-" + std::to_string(rd()));
    std::error_code ec;
    // A name that already exists makes create_directory return false, so a clash draws another
    // number instead of sharing a folder.
    if (fs::create_directory(path_, ec)) break;
  }
  fs::current_path(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Step out first, so that the process does not stay in a folder that is about to be deleted.
  fs::current_path(previous_, ec);
  // Give write permission back so a read-only fixture can be removed.
  for (auto& e : fs::recursive_directory_iterator(path_, ec))
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << bytes;
}

std::string TempFolder::Read(const std::string& name) const { return ReadFile(path_ / name); }

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempFolder::Exists(const std::string& name) const { return fs::exists(path_ / name); }

std::vector<std::string> SaveLeftovers(const fs::path& dir) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    // Comparing 11 characters matches the bare name and any longer one: "dode007.tmp2" is found,
    // "DODE007.TM" is not.
    if (strncasecmp(name.c_str(), "DODE007.TMP", 11) == 0 ||
        strncasecmp(name.c_str(), "DODE007.BKT", 11) == 0)
      found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  return found;
}

void CopyShippedData() {
  for (auto& e : fs::directory_iterator(fs::path(TRAPWISE_SOURCE_DIR) / "data")) {
    if (e.is_regular_file())
      fs::copy_file(e.path(), e.path().filename(), fs::copy_options::overwrite_existing);
  }
}

void WriteColourConfig() {
  devices::WriteTextLines("DODE.CFG", {devices::ConfigurationLine(1, 1)});
}

std::string Text(const devices::Screen& s, int row, int col, int length) {
  std::string t;
  // The text is cut at the right edge of the screen, so it may hold fewer cells than asked for.
  for (int i = 0; i < length && col + i <= devices::kCols; ++i)
    t += devices::Cp437ToUtf8(s.CharAt(row, col + i));
  return t;
}

std::string Text(const devices::Headless& h, int row, int col, int length) {
  return Text(h.screen, row, col, length);
}

std::string Trimmed(const devices::Screen& s, int row) {
  std::string t = s.RowUtf8(row);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string Trimmed(const devices::Headless& h, int row) { return Trimmed(h.screen, row); }

int ErrorBeeps(const devices::Headless& h) {
  int n = 0;
  // A tone counts only when both its values match; the comparison adds 1 or 0.
  for (const devices::ToneRecord& t : h.speaker.tones) n += t == devices::ToneRecord{160, 1};
  return n;
}

const devices::Screen& AtPause(const devices::Headless& h, double seconds) {
  // Pause i belongs to screen i. The match is exact, so pass the very value the program pauses
  // for. The reference returned points into h and must not outlive it.
  for (std::size_t i = 0; i < h.clock.pauses.size(); ++i)
    if (h.clock.pauses[i] == seconds) return h.clock.atPause[i];
  return h.screen;
}

std::string CompareGolden(const devices::Headless& h, const std::string& name) {
  std::string actual;
  for (int r = 1; r <= devices::kRows; ++r) actual += h.screen.RowUtf8(r) + "\n";
  for (int r = 1; r <= devices::kRows; ++r) actual += h.screen.RowAttrs(r) + "\n";
  fs::path file = fs::path(TRAPWISE_SOURCE_DIR) / "tests" / "golden" / (name + ".txt");
  const char* update = std::getenv("TRAPWISE_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the file, and the comparison is then skipped.
  if (update && std::string(update) == "1") {
    std::ofstream out(file, std::ios::binary);
    out << actual;
    return "";
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return "golden file missing: " + file.string();
  std::stringstream s;
  s << in.rdbuf();
  std::string expected = s.str();
  if (expected == actual) return "";
  std::istringstream a(actual), e(expected);
  std::string la, le, diff;
  for (int line = 1; line <= 2 * devices::kRows; ++line) {
    std::getline(a, la);
    std::getline(e, le);
    if (la != le) {
      std::string what = line <= devices::kRows ? "row " + std::to_string(line)
                                                : "attrs row " + std::to_string(line - 25);
      diff += what + "\n  expected: " + le + "\n  actual:   " + la + "\n";
    }
  }
  return diff;
}

}  // namespace testing_support
