// The 386-byte record of the vehicle database file, read and written field by field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "vehicle/run.h"

namespace vehicle {

constexpr std::size_t kRecordSize = 386;
using Record = std::array<std::uint8_t, kRecordSize>;
static_assert(sizeof(Record) == kRecordSize);

// Text fields shared by the header and the vehicle layout.
constexpr std::size_t kNameOffset = 10;  // 26 bytes: the name, or the save stamp of the header
constexpr std::size_t kNameSize = 26;
constexpr std::size_t kVersionOffset = 52;  // 80 bytes: the version text of the header
constexpr std::size_t kVersionSize = 80;

// Fills every vehicle field of the record from one slot; the two reserved bytes at offset 226
// keep what the record already holds.
void PutVehicle(Record& r, const std::array<float, kParams>& params, const std::string& name);
// Fills the header fields (offsets 0-150); the rest of the record keeps what it holds.
void PutHeader(Record& r, const std::string& stamp, const std::string& versionText,
               const std::string& time, const std::string& date);
// Reads the 26-character name field and the parameters the load takes back; the others keep
// their value. A single that is not a finite number reads as 0.
void GetVehicle(const Record& r, std::array<float, kParams>& params, std::string& name);
// The 80-character version text of a header record.
std::string HeaderVersionText(const Record& r);

}  // namespace vehicle
