/*
 * Converts a fixed-size database record between its bytes and the parameters, name and header
 * texts used in memory. One table, built and checked at compile time, gives the offset and width
 * of each stored field; saving and loading both walk it, so they cannot disagree about positions.
 * The writers touch only their own bytes, so a buffer reused for several records carries the rest
 * over from the one before.
 */
#include "vehicle/database_record.h"

#include <bit>
#include <cmath>

#include "devices/arithmetic.h"

namespace vehicle {

namespace {

enum class Kind : std::uint8_t { kSingle, kInt16, kReserved };

// One field of the parameter area: where it lies, what it holds, whether the load reads it.
struct Field {
  std::uint16_t offset;
  std::uint8_t parameter;  // 0 for the reserved bytes
  Kind kind;
  bool loaded;
};

constexpr std::size_t kParamOffset = 160;
constexpr std::size_t kReservedOffset = 226;
constexpr std::size_t kFieldCount = 83;

constexpr std::size_t Size(Kind k) { return k == Kind::kSingle ? 4 : 2; }

// The parameter area in file order: each field follows the one before without a gap.
constexpr std::array<Field, kFieldCount> MakeLayout() {
  std::array<Field, kFieldCount> f{};
  std::size_t n = 0;
  std::size_t offset = kParamOffset;
  // Appends the parameters first to last, both included, and moves the offset on by each width.
  // Parameters 1-3 take 160, 164 and 168, so 4 lies at 172 and, being two bytes wide, puts 5 at
  // 174. Changing the kind of one run shifts every field after it and breaks the format of
  // existing files.
  auto add = [&](int first, int last, Kind kind, bool loaded) {
    for (int p = first; p <= last; ++p) {
      f[n++] =
          Field{static_cast<std::uint16_t>(offset), static_cast<std::uint8_t>(p), kind, loaded};
      offset += Size(kind);
    }
  };
  const Kind s = Kind::kSingle, i = Kind::kInt16;
  add(1, 3, s, true);
  add(4, 4, i, true);
  add(5, 5, s, true);
  add(6, 17, i, true);
  add(18, 21, s, true);
  // Fields marked false are still written by a save, but a load skips them and leaves the array
  // entries as they were.
  add(22, 23, s, false);
  add(0, 0, Kind::kReserved, false);  // where parameter 24 would be: never written by a vehicle
  add(25, 25, i, false);
  add(26, 29, i, true);
  add(30, 33, s, true);
  add(34, 34, i, true);
  add(35, 39, s, true);
  add(40, 48, i, true);
  add(49, 51, s, true);
  add(52, 52, i, true);
  add(53, 54, s, true);
  add(55, 59, i, true);
  add(60, 60, s, true);
  add(61, 65, i, true);
  add(66, 66, s, true);
  add(67, 68, i, true);
  add(69, 70, s, false);
  add(71, 71, s, true);
  add(72, 72, i, true);
  add(73, 74, i, false);
  add(75, 76, i, true);
  add(77, 77, s, true);
  add(78, 83, i, true);
  return f;
}

constexpr std::array<Field, kFieldCount> kLayout = MakeLayout();

// A number without a field, such as 24, gives the first entry at offset 160, so a mistaken number
// in the checks below fails to compile instead of passing.
constexpr const Field& FieldOf(int parameter) {
  for (const Field& f : kLayout)
    if (f.parameter == parameter && f.kind != Kind::kReserved) return f;
  return kLayout[0];
}

// The layout closes exactly at the end of the record, and known fields sit where they belong.
static_assert(kLayout.back().offset + Size(kLayout.back().kind) == kRecordSize);
static_assert(FieldOf(4).offset == 172 && FieldOf(17).offset == 200);
static_assert(FieldOf(23).offset == 222 && FieldOf(25).offset == 228);
static_assert(kLayout[23].kind == Kind::kReserved && kLayout[23].offset == kReservedOffset);
static_assert(FieldOf(48).offset == 292 && FieldOf(68).offset == 346);
static_assert(FieldOf(72).offset == 360 && FieldOf(77).offset == 370);

// Fills exactly size bytes: longer text is cut, shorter text is padded with blanks, and empty text
// blanks the whole area.
void PutText(Record& r, std::size_t offset, std::size_t size, const std::string& text) {
  for (std::size_t k = 0; k < size; ++k)
    r[offset + k] = k < text.size() ? static_cast<std::uint8_t>(text[k]) : ' ';
}

void PutUint16(Record& r, std::size_t offset, std::uint16_t v) {
  r[offset] = static_cast<std::uint8_t>(v & 0xff);
  r[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Shifting the bytes out low byte first fixes the file's byte order independently of the
// machine's.
void PutUint32(Record& r, std::size_t offset, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) r[offset + k] = static_cast<std::uint8_t>((v >> (8 * k)) & 0xff);
}

std::uint32_t GetUint32(const Record& r, std::size_t offset) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | r[offset + k];
  return v;
}

std::int16_t GetInt16(const Record& r, std::size_t offset) {
  // The bytes are joined unsigned and then reinterpreted, so FF FF comes back as -1 and not 65535.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(r[offset] | (r[offset + 1] << 8)));
}

}  // namespace

// Fills the record from the start through the last parameter. The reserved two bytes are skipped
// and keep what the buffer held.
void PutVehicle(Record& r, const std::array<float, kParams>& params, const std::string& name) {
  PutText(r, 0, kNameOffset, "");
  // The name field: 24 characters, a NUL character and a blank.
  PutText(r, kNameOffset, 24, name.substr(0, 24));
  r[kNameOffset + 24] = 0;
  r[kNameOffset + 25] = ' ';
  PutText(r, 36, 151 - 36, "");
  PutText(r, 151, 8, "");
  r[159] = 0;
  for (const Field& f : kLayout) {
    if (f.kind == Kind::kSingle) {
      PutUint32(r, f.offset, std::bit_cast<std::uint32_t>(params[f.parameter]));
    } else if (f.kind == Kind::kInt16) {
      // A two-byte field holds whole numbers only, so a fraction in the parameter does not survive
      // a save and reload.
      PutUint16(r, f.offset, static_cast<std::uint16_t>(devices::CInt(params[f.parameter])));
    }
  }
}

// Leaves everything from byte 151 on untouched, so the caller decides by the buffer it passes what
// the header's parameter area contains.
void PutHeader(Record& r, const std::string& stamp, const std::string& versionText,
               const std::string& time, const std::string& date) {
  PutText(r, 0, kNameOffset, "");
  // Only the first characters of the save stamp are new; the rest carry what the record held.
  for (std::size_t k = 0; k < stamp.size() && k < kNameSize; ++k)
    r[kNameOffset + k] = static_cast<std::uint8_t>(stamp[k]);
  PutText(r, 36, 16, "");
  PutText(r, kVersionOffset, kVersionSize, versionText);
  PutText(r, 132, 10, time);
  PutText(r, 142, 9, date.substr(0, 9));
}

// The name is taken at its full width with its padding, and a NUL inside does not end it.
void GetVehicle(const Record& r, std::array<float, kParams>& params, std::string& name) {
  name.assign(reinterpret_cast<const char*>(r.data()) + kNameOffset, kNameSize);
  for (const Field& f : kLayout) {
    if (!f.loaded) continue;
    if (f.kind == Kind::kSingle) {
      float v = std::bit_cast<float>(GetUint32(r, f.offset));
      // Infinity or NaN from damaged bytes becomes 0, so it cannot spread through later
      // calculations.
      params[f.parameter] = std::isfinite(v) ? v : 0.0f;
    } else {
      params[f.parameter] = static_cast<float>(GetInt16(r, f.offset));
    }
  }
}

std::string HeaderVersionText(const Record& r) {
  return std::string(reinterpret_cast<const char*>(r.data()) + kVersionOffset, kVersionSize);
}

}  // namespace vehicle
