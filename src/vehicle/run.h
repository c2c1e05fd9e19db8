// The shared state of one run: the vehicle parameter table, the built-in tables and bookkeeping.
#pragma once

#include <array>
#include <string>

#include "devices/console.h"
#include "vehicle/mode_codes.h"

namespace vehicle {

constexpr int kSlots = 116;  // slots 0-115
constexpr int kParams = 84;  // parameters 0-83
constexpr int kMaxVehicles = 115;

// Named columns used in the system's messages.
constexpr int TD = 3;
constexpr int Slip = 5;
constexpr int VehicleWT = 9;
constexpr int NetHp = 20;
constexpr int BuildQuality = 72;

// The length of a standard run in feet.
constexpr int kQuarterMile = 1320;

// Editor and screen results.
constexpr float kHelpResult = -99;
constexpr float kBackResult = -88;
constexpr float kEndResult = -10;

using ParameterTable = std::array<std::array<float, kParams>, kSlots>;

// The vehicle of a full database's last slot while a new vehicle is entered over it: it stays
// the database's vehicle until the new one is named. Slot 0 means none is kept.
struct KeptVehicle {
  int slot = 0;
  std::array<float, kParams> values{};
  std::string name;
};

// Everything the program keeps for the whole run; the shell owns the one instance.
// The database file as this program last read or wrote it, for the check before a save that no
// other program changed it meanwhile.
struct DiskCopy {
  bool known = false;    // false until a load or a save: there is nothing to check against
  bool present = false;  // the file was there
  std::string bytes;     // its whole contents
};

struct Run {
  // Vehicle parameter table A(slot, parameter), all zero at start.
  ParameterTable A{};
  // Vehicle names, parallel to the rows of A.
  std::array<std::string, kSlots> VehicleName{};
  // Field widths W(parameter) 0-84 (84 = end mark -99).
  std::array<float, 85> Width{};
  // Limits(parameter)[1] lowest and [2] highest acceptable entry; [0] unused.
  std::array<std::array<float, 3>, 85> Limits{};
  // Rating adjustments per parameter from the part-ratings file.
  std::array<float, 85> Ratings{};
  // Option texts 0-220; the text of value v of a list is entry base + v.
  std::array<std::string, 221> OptionText{};
  // Parameter names 1-83 padded to 23 characters, entry 84 "-99".
  std::array<std::string, 85> ParamName{};
  // Nitrous horsepower per menu choice 0-10, entry 11 = -99.
  std::array<int, 13> NitrousTable{};
  // Quarter-mile E.T. for 1 to 27 pounds per horsepower, entry 28 = -99.
  std::array<float, 31> EtTable{};
  int EtCount = 0;

  // Bookkeeping of the vehicle cycle.
  float AC = 0;           // active slot
  int NextFree = 0;       // first free slot
  int SavedNextFree = 0;  // NextFree when the current cycle began
  int LastLoaded = 0;     // highest slot loaded from the file
  int FirstPass = 0;
  int ModeSelection = 0;
  int LastComputed = 0;
  int DbChanged = 0;
  int EntryFinished = 0;
  int SubField = 0;
  int HelpTopic = 0;
  std::string LastKey;
  float DbVersion = 0;
  // File-unchanged results of the limits and ratings files (1 = as the defaults).
  int LimitsUnchanged = 1;
  int RatingsUnchanged = 1;
  // The vehicle a new vehicle is being entered over (a full database), until it is named.
  KeptVehicle Kept;
  // The database file as it was loaded or last saved.
  DiskCopy OnDisk;
  // Colour mode, printer port, sound switch and print flag live in devices::Console::settings.

  // The active slot as an index (half to even).
  int Slot() const;
  // Parameter k of the active slot.
  float& P(int k) { return A[Slot()][k]; }
};

// The version text shown on the title screen and written into the database header.
inline const std::string kVersionText = "4.06";
// File names.
inline const std::string kDatabaseFile = std::string("DODE00") + "7" + ".DB";
inline const std::string kBackupFile = "DODE007.DBK";
inline const std::string kLimitsFile = "DODE016.PRM";
inline const std::string kRatingsFile = "DODE002.RTS";
inline const std::string kConfigFile = "DODE.CFG";

// True when the slot holds a vehicle: its name is non-empty and starts after the blank.
bool SlotInUse(const Run& run, int slot);

// A new vehicle is about to be entered into `slot`: when the slot holds a vehicle (the last
// slot of a full database), that vehicle is kept as it is.
void KeepVehicle(Run& run, int slot);
// An entry that was not finished: the kept vehicle goes back into its slot, byte for byte.
void RestoreKeptVehicle(Run& run);
// The new vehicle was named: it is the slot's vehicle now, and nothing is kept.
void DropKeptVehicle(Run& run);

// While it lives, the kept vehicle stands in its slot, so that a save writes the database's
// vehicle and not the unfinished entry; the entry comes back after.
class KeptVehicleInPlace {
 public:
  explicit KeptVehicleInPlace(Run& run);
  ~KeptVehicleInPlace();
  KeptVehicleInPlace(const KeptVehicleInPlace&) = delete;
  KeptVehicleInPlace& operator=(const KeptVehicleInPlace&) = delete;

 private:
  void Swap();
  Run& run_;
};

// How many characters of a name the screens and the printer show: the database's field is 26
// long, and its last two (a NUL and a blank) are never drawn or printed.
constexpr std::size_t kShownNameLength = 24;
// The name of a slot as the report screens show it: its first 24 characters.
std::string ShownName(const Run& run, int slot);

}  // namespace vehicle
