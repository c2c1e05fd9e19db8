#include "vehicle/database.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include "devices/arithmetic.h"
#include "devices/error_notes.h"
#include "devices/file_checks.h"
#include "devices/files.h"
#include "devices/get_key.h"
#include "devices/keys.h"
#include "devices/number_form.h"
#include "devices/program_exit.h"
#include "devices/safe_save.h"
#include "vehicle/database_guard.h"
#include "vehicle/database_record.h"

namespace vehicle {

namespace {

// The version of the records that need no upgrade.
constexpr float kCurrentVersion = 4.06f;

// The warning for a file this version cannot read; the program ends without writing anything.
[[noreturn]] void IncompatibilityWarning(devices::Console& c) {
  devices::Screen& s = c.screen;
  s.Clear();
  s.Locate(10, 1);
  c.ColourOnly(12);
  s.PrintLine("WARNING!: VEHICLE DATABASE IS INCOMPATABLE WITH THIS VERSION OF");
  s.PrintLine("TRAPWISE.");
  s.NewLine();
  c.ColourOnly(14);
  s.PrintLine("Suggestion: Replace database file with the database file that was");
  s.PrintLine("supplied with Trapwise (DODE007.DB in its data folder), or with a copy");
  s.PrintLine("of your own database saved by this version of Trapwise.");
  c.ColourOnly(15);
  s.NewLine();
  s.NewLine();
  s.Print("Press any key to continue");
  c.Reset();
  c.keyboard.Discard();
  devices::GetKey(c);
  throw devices::EndProgram{1};
}

// The database version: the number in the four characters that start one before the first ".".
// Nothing when the text has no ".".
// Nothing too when the character before the "." is not a digit ("X.06"): such a text is no
// version, and reading it as version 0 would run every record upgrade on the file.
std::optional<float> VersionNumber(const std::string& text) {
  std::size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  if (!std::isdigit(static_cast<unsigned char>(text[dot - 1]))) return std::nullopt;
  std::size_t from = dot == 0 ? 0 : dot - 1;
  return static_cast<float>(devices::ParseNumber(text.substr(from, 4)));
}

Record RecordAt(const std::string& bytes, std::size_t index) {
  Record r{};
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(index * kRecordSize), kRecordSize,
              r.begin());
  return r;
}

// Three characters from the save's date and time: the month as a letter (A = January), the
// day as a digit or letter (1-9, then A = 10 ... V = 31), the hour as a letter (A = midnight).
std::string SaveStamp(const std::string& date, const std::string& time) {
  const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  int month = std::clamp(devices::CInt(devices::ParseNumber(date.substr(0, 2))), 1, 12);
  int day = std::clamp(devices::CInt(devices::ParseNumber(date.substr(3, 2))), 0, 31);
  int hour = std::clamp(devices::CInt(devices::ParseNumber(time.substr(0, 2))), 0, 23);
  return std::string{static_cast<char>('A' + month - 1), digits[static_cast<std::size_t>(day)],
                     static_cast<char>('A' + hour)};
}

// The whole new file: the header, then every vehicle in slot order without gaps.
std::string DatabaseBytes(devices::Console& c, Run& run) {
  // The record buffer is fresh for every save; the header leaves its data area as it finds it.
  Record buffer{};
  const std::string date = c.clock.Date(), time = c.clock.Time();
  PutHeader(buffer, SaveStamp(date, time), "Trapwise Version " + kVersionText + " DataBase", time,
            date);
  std::string out(buffer.begin(), buffer.end());
  const int lastSlot = run.NextFree < kMaxVehicles ? run.NextFree + 1 : kMaxVehicles;
  for (int b = 1; b <= lastSlot; ++b) {
    std::string& name = run.VehicleName[b];
    // An unfinished vehicle that was never computed and lies well behind NextFree is dropped.
    if (b < run.NextFree && run.A[b][18] == 0 && name.starts_with("INCOMPLETE") &&
        b < run.NextFree - 2)
      name = "";
    if (!SlotInUse(run, b)) continue;
    PutVehicle(buffer, run.A[b], name);
    out.append(buffer.begin(), buffer.end());
  }
  return out;
}

// The files of the database's save.
devices::SavePaths DatabasePaths() {
  return devices::SavePathsFor(kDatabaseFile, kDatabaseTempFile, kBackupFile, kBackupAsideFile);
}

// True when the database on disk is the one this program loaded or last saved (or when it
// never read one to compare with).
bool UnchangedOnDisk(const Run& run) {
  if (!run.OnDisk.known) return true;
  const devices::FileContents now =
      devices::ReadDataFile(kDatabaseFile, (kMaxVehicles + 1) * kRecordSize);
  if (!run.OnDisk.present) return now.status == devices::FileRead::kMissing;
  return now.status == devices::FileRead::kRead && now.bytes == run.OnDisk.bytes;
}

// "DODE007.DB.CONFLICT-<yyyymmdd>-<hhmmss>", from the console's clock.
std::string ConflictName(devices::Console& c) {
  const std::string date = c.clock.Date(), time = c.clock.Time();  // mm-dd-yyyy, hh:mm:ss
  std::string stamp = date.size() >= 10 ? date.substr(6, 4) + date.substr(0, 2) + date.substr(3, 2)
                                        : std::string("00000000");
  stamp += "-";
  for (char ch : time)
    if (ch >= '0' && ch <= '9') stamp += ch;
  return kDatabaseFile + ".CONFLICT-" + stamp;
}

// The screen's message of a save that did not replace the database, in the manner of the
// write-protected message, and the same on standard error with the whole path.
void ConflictMessage(devices::Console& c, const std::string& what, const SaveResult& result) {
  devices::Screen& s = c.screen;
  const std::string name = std::filesystem::path(result.conflictFile).filename().string();
  s.NewLine();
  s.NewLine();
  c.keyboard.Discard();
  c.ColourOnly(12);
  s.PrintLine(what);
  s.PrintLine("YOUR VEHICLES ARE SAVED IN \"" + name + "\"");
  s.PrintLine("PRESS ANY KEY TO CONTINUE");
  c.Reset();
  devices::NoteOnStandardError(
      result.reason + "; so it was not saved over: the vehicles of this Trapwise are in " +
      std::filesystem::absolute(result.conflictFile).string() +
      ", a whole database (copy it as DODE007.DB into a folder of its own to open or export "
      "them)");
  devices::GetKey(c);
}

}  // namespace

void LoadDatabase(devices::Console& c, Run& run) {
  // Never more than a full database and one byte: a larger file is not one of ours.
  const devices::FileContents file =
      devices::ReadDataFile(kDatabaseFile, (kMaxVehicles + 1) * kRecordSize);
  if (file.status == devices::FileRead::kTooLarge) IncompatibilityWarning(c);
  if (file.status != devices::FileRead::kRead) {
    devices::LookForFile(c, kDatabaseFile, 2, "I");
    throw devices::EndProgram{1};
  }
  const std::string* bytes = &file.bytes;
  if (bytes->size() % kRecordSize != 0) IncompatibilityWarning(c);
  const int records = static_cast<int>(bytes->size() / kRecordSize);
  const int lastSlot = records - 1;
  if (lastSlot > kMaxVehicles) IncompatibilityWarning(c);
  float version = 0;
  if (lastSlot > 0) {
    std::optional<float> v = VersionNumber(HeaderVersionText(RecordAt(*bytes, 0)));
    if (!v) IncompatibilityWarning(c);
    version = *v;
  }
  for (int k = 0; k <= lastSlot; ++k) {
    auto& p = run.A[k];
    GetVehicle(RecordAt(*bytes, static_cast<std::size_t>(k)), p, run.VehicleName[k]);
    // A nitrous answer without its horsepower (or no answer) means no nitrous.
    if (p[10] == 0 || p[11] == 0) {
      p[10] = 2;
      p[11] = 0;
    }
  }
  // Slot 0 holds the header and is never a vehicle, so an empty file still starts at slot 1.
  run.NextFree = std::clamp(records, 1, kMaxVehicles);
  run.LastLoaded = std::max(lastSlot, 0);
  run.DbVersion = version;
  run.OnDisk = DiskCopy{true, true, file.bytes};
}

void RemoveSaveLeftovers() { devices::RemoveSaveLeftovers(DatabasePaths(), HoldsDatabaseLock()); }

void UpgradeRecords(Run& run) {
  const float v = run.DbVersion;
  if (!(v < kCurrentVersion)) return;
  const int last = std::min(run.NextFree, kMaxVehicles);
  for (int i = 1; i <= last; ++i) {
    auto& p = run.A[i];
    if (v < 2.15f && p[29] > 0) {
      if (p[59] > 0 && p[59] < run.Limits[59][2]) {
        if (p[59] > 1) p[59] += 1;
        run.DbChanged = 1;
      }
    }
    if (v < 2.30f && p[29] > 0) {
      p[28] = p[29] < 195 ? 4.0f : (p[29] < 265 ? 6.0f : 8.0f);
      run.DbChanged = 1;
    }
    if (v >= 3.0f) continue;
    if (p[51] < 20 && p[29] > 0) {
      p[51] = static_cast<float>(double(p[51]) * 10);
      run.DbChanged = 1;
    }
    if (p[72] == 0) {
      p[72] = 3;
      run.DbChanged = 1;
    }
    if (p[40] < 1 && p[34] > 0) {
      p[40] = 1;
      run.DbChanged = 1;
    }
  }
  // The records are now up to date: later vehicle cycles leave them alone.
  run.DbVersion = kCurrentVersion;
}

SaveResult SaveDatabaseChecked(devices::Console& c, Run& run, OnConflict onConflict) {
  SaveResult result;
  if (run.DbChanged != 1) return result;
  devices::Screen& s = c.screen;
  s.Clear();
  s.Locate(9, 1);
  c.ColourOnly(14);
  s.Print("Saving Vehicle DataBase...     ");
  s.Color(7);
  devices::SavePaths paths = DatabasePaths();
  // The check creates the save's own temporary file; its messages name the database, the file
  // the user knows. A read-only database is never saved over: the write-protected message.
  int fd = -1;
  bool saved = devices::CheckOpen(c, kDatabaseFile, [&] {
                 fd = devices::CreateTemporary(paths);
                 if (fd < 0) result.error = -fd;
                 return fd < 0 ? -fd : 0;
               }) == 1;
  std::string bytes;
  if (saved) {
    result.error = 0;
    run.NextFree = std::min(run.NextFree, kMaxVehicles);
    bytes = DatabaseBytes(c, run);
    saved = devices::WriteAllAndClose(fd, bytes);
    if (!saved) {
      result.error = errno;
      ::unlink(paths.tempFile.c_str());
    }
  }
  if (saved) {
    devices::SaveDelayForTests();
    // Nothing is replaced unless this program still holds the lock and the database is the
    // one it loaded or last saved.
    bool busy = false;
    result.reason = RecheckDatabaseLock(&busy);
    const bool unlocked = !result.reason.empty();
    if (!unlocked && !UnchangedOnDisk(run))
      result.reason = (std::filesystem::current_path() / kDatabaseFile).string() +
                      " changed on disk after this Trapwise read it (another program saved it)";
    if (!result.reason.empty()) {
      result.end = SaveResult::End::kConflict;
      if (onConflict == OnConflict::kRefuse) {
        ::unlink(paths.tempFile.c_str());
        return result;
      }
      result.conflictFile = devices::PutAside(paths, ConflictName(c));
      if (result.conflictFile.empty()) {
        result.error = errno;
        saved = false;
      } else {
        ConflictMessage(c,
                        busy       ? "DATABASE IN USE BY ANOTHER TRAPWISE --NOT SAVED OVER"
                        : unlocked ? "DATABASE CANNOT BE LOCKED --NOT SAVED OVER"
                                   : "DATABASE CHANGED BY ANOTHER PROGRAM --NOT SAVED OVER",
                        result);
      }
    }
  }
  if (saved && result.end != SaveResult::End::kConflict) {
    // The old database stays under its own name until the new one replaces it; a backup that
    // cannot be replaced is left as it is and the save goes on without it.
    if (devices::FileExists(kDatabaseFile)) devices::ReplaceBackup(paths);
    saved = devices::PutInPlace(paths);
    if (!saved) result.error = errno;
    if (saved) run.OnDisk = DiskCopy{true, true, bytes};
  }
  if (!saved) {
    result.end = SaveResult::End::kFailed;
    c.ColourOnly(14);
    s.PrintLine("UNABLE TO SAVE VEHICLE DATABASE");
    c.clock.Pause(5);
    s.Color(7);
    return result;
  }
  const float code = run.P(kModeCode);
  // An unfinished vehicle stays marked as changed, so the next exit saves it again; so does a
  // detailed vehicle or an engine test still waiting for its name.
  const bool unnamed = run.VehicleName[run.Slot()].starts_with("INCOMPLETE") &&
                       (code == mode::kEngineAnalysis || code == mode::kEngineTest);
  if (!(code >= mode::kUnfinished && code <= mode::kDynoUnderWay) && !unnamed) run.DbChanged = 0;
  s.Locate(3, 1);
  s.Print(devices::keys::kBlankLine);
  return result;
}

bool SaveDatabase(devices::Console& c, Run& run) {
  return SaveDatabaseChecked(c, run, OnConflict::kPutAside).end != SaveResult::End::kFailed;
}

}  // namespace vehicle
