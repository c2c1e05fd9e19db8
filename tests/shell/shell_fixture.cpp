/*
 * Builds database images in memory, writes them to the current folder and runs the shell on them
 * with scripted keys. A file is one header record followed by vehicle records of the same length,
 * so vehicle n starts at n times 386. The number writers overwrite bytes in place and never change
 * a record's length. The screen log hooks into the keyboard's wait, so it must exist before the
 * run starts.
 */
#include "shell_fixture.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace shell_fixture {

namespace {

constexpr std::size_t kRecord = 386;

// Stores the low byte first whatever the host's byte order: 100 becomes 00 00 C8 42.
void PutSingle(std::string& r, std::size_t offset, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) r[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
}

void PutInt16(std::string& r, std::size_t offset, int value) {
  const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  r[offset] = static_cast<char>(bits & 0xff);
  r[offset + 1] = static_cast<char>(bits >> 8);
}

}  // namespace

std::string HeaderRecord(const std::string& version) {
  std::string r(kRecord, ' ');
  const std::string text = "Trapwise Version " + version + " DataBase";
  r.replace(52, text.size(), text);
  r.replace(132, 8, "10:00:00");
  r.replace(142, 9, "12-23-202");
  // The data area holds zeros, as a record buffer filled by a vehicle with nothing in it.
  r.replace(151, kRecord - 151, std::string(kRecord - 151, '\0'));
  return r;
}

std::string VehicleRecord(const FixtureVehicle& v) {
  std::string r(kRecord, ' ');
  // Cutting and padding to 24 keeps the replacement below at exactly 26 bytes, so later offsets do
  // not shift.
  std::string name = v.name.substr(0, 24);
  name.resize(24, ' ');
  r.replace(10, 26, name + std::string(1, '\0') + " ");
  r[159] = '\0';
  r.replace(160, kRecord - 160, std::string(kRecord - 160, '\0'));
  PutSingle(r, 160, v.mph);
  PutSingle(r, 164, v.gear);
  PutSingle(r, 168, v.tire);
  PutSingle(r, 174, v.slip);
  PutInt16(r, 180, v.modeCode);
  PutInt16(r, 186, 2);  // parameter 10: no nitrous
  PutSingle(r, 202, v.et);
  return r;
}

std::string WriteDatabase(const std::vector<FixtureVehicle>& vehicles) {
  std::string bytes = HeaderRecord();
  for (const FixtureVehicle& v : vehicles) bytes += VehicleRecord(v);
  // The temporary stream closes at the end of this statement, so the file is complete before a run
  // opens it.
  std::ofstream("DODE007.DB", std::ios::binary) << bytes;
  return bytes;
}

FixtureVehicle Finished(const std::string& name) { return FixtureVehicle{.name = name}; }

bool RunWith(devices::Headless& h, const std::string& script, const shell::ModeTable& modes,
             shell::RunCounters* counters) {
  shell::RunCounters local;
  h.Keys(script);
  try {
    shell::Main(h.console(), counters ? *counters : local, modes);
    return true;
  } catch (const devices::ScriptEnded&) {
    return false;
  }
}

ScreenLog::ScreenLog(devices::Headless& h) {
  // The callback keeps this object's address, so the log must stay alive and in place while the
  // machine runs.
  h.keyboard.onWait = [this, &h] { screens.push_back(h.ScreenText()); };
}

bool ScreenLog::Showed(const std::string& text) const {
  for (const std::string& s : screens)
    if (s.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace shell_fixture
