// Test helpers for the vehicle database: records built byte by byte.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "vehicle/run.h"

namespace dbtest {

constexpr std::size_t kRecord = 386;

// One record as bytes, filled field by field.
struct RecordBytes {
  std::string b = std::string(kRecord, '\0');
  RecordBytes& Text(std::size_t offset, const std::string& text) {
    b.replace(offset, text.size(), text);
    return *this;
  }
  RecordBytes& Blanks(std::size_t offset, std::size_t count) {
    return Text(offset, std::string(count, ' '));
  }
  RecordBytes& Single(std::size_t offset, float v) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) b[offset + k] = static_cast<char>((bits >> (8 * k)) & 0xff);
    return *this;
  }
  RecordBytes& Int16(std::size_t offset, int v) {
    std::uint16_t bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    b[offset] = static_cast<char>(bits & 0xff);
    b[offset + 1] = static_cast<char>(bits >> 8);
    return *this;
  }
};

// Where each parameter lies in a vehicle record and whether it is an int16 ('i') or single ('s').
struct Place {
  int parameter;
  std::size_t offset;
  char type;
};

inline std::vector<Place> Layout() {
  std::vector<Place> l = {
      {1, 160, 's'},  {2, 164, 's'},  {3, 168, 's'},  {4, 172, 'i'},  {5, 174, 's'},
      {6, 178, 'i'},  {18, 202, 's'}, {19, 206, 's'}, {20, 210, 's'}, {21, 214, 's'},
      {22, 218, 's'}, {23, 222, 's'}, {25, 228, 'i'}, {30, 238, 's'}, {31, 242, 's'},
      {32, 246, 's'}, {33, 250, 's'}, {34, 254, 'i'}, {49, 294, 's'}, {50, 298, 's'},
      {51, 302, 's'}, {52, 306, 'i'}, {53, 308, 's'}, {54, 312, 's'}, {60, 326, 's'},
      {66, 340, 's'}, {67, 344, 'i'}, {68, 346, 'i'}, {69, 348, 's'}, {70, 352, 's'},
      {71, 356, 's'}, {72, 360, 'i'}, {73, 362, 'i'}, {74, 364, 'i'}, {75, 366, 'i'},
      {76, 368, 'i'}, {77, 370, 's'}};
  for (int k = 7; k <= 17; ++k) l.push_back({k, 180 + 2 * std::size_t(k - 7), 'i'});
  for (int k = 26; k <= 29; ++k) l.push_back({k, 230 + 2 * std::size_t(k - 26), 'i'});
  for (int k = 35; k <= 39; ++k) l.push_back({k, 256 + 4 * std::size_t(k - 35), 's'});
  for (int k = 40; k <= 48; ++k) l.push_back({k, 276 + 2 * std::size_t(k - 40), 'i'});
  for (int k = 55; k <= 59; ++k) l.push_back({k, 316 + 2 * std::size_t(k - 55), 'i'});
  for (int k = 61; k <= 65; ++k) l.push_back({k, 330 + 2 * std::size_t(k - 61), 'i'});
  for (int k = 78; k <= 83; ++k) l.push_back({k, 374 + 2 * std::size_t(k - 78), 'i'});
  return l;
}

// A vehicle record as the program writes it: its name cut to 24, every stored parameter, the
// two reserved bytes at 226 left 0.
inline std::string VehicleRecord(const std::string& name, const std::array<float, 84>& p) {
  RecordBytes r;
  r.Blanks(0, 10);
  std::string n = name.substr(0, 24);
  n.resize(24, ' ');
  r.Text(10, n).Text(35, " ");  // byte 34 stays NUL
  r.Blanks(36, 16).Blanks(52, 80).Blanks(132, 10).Blanks(142, 9).Blanks(151, 8);
  for (const Place& f : Layout()) {
    if (f.type == 's') {
      r.Single(f.offset, p[f.parameter]);
    } else {
      r.Int16(f.offset, static_cast<int>(std::nearbyint(p[f.parameter])));
    }
  }
  return r.b;
}

// A header record with the version text, the stamp and the save time and date.
inline std::string HeaderRecord(const std::string& version, const std::string& stamp = "LNK",
                                const std::string& time = "10:00:00",
                                const std::string& date = "12-23-2026") {
  RecordBytes r;
  r.Blanks(0, 10).Text(10, stamp).Blanks(36, 16);
  std::string v = version;
  v.resize(80, ' ');
  std::string t = time;
  t.resize(10, ' ');
  r.Text(52, v).Text(132, t).Text(142, date.substr(0, 9));
  return r.b;
}

inline std::string Header(const std::string& versionNumber) {
  return HeaderRecord("Trapwise Version " + versionNumber + " DataBase");
}

}  // namespace dbtest
