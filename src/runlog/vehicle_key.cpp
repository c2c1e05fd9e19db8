#include "runlog/vehicle_key.h"

#include <bit>
#include <cctype>

namespace runlog {

namespace {

// Parameters whose stored value the computation writes: a recomputation after a rename may
// move them, so they say nothing about which vehicle it is.
bool Computed(std::size_t k) {
  return (k >= 1 && k <= 6) || k == 13 || k == 17 || k == 18 || k == 20 || k == 21;
}

// How much a pair agrees; 0 when it may not be paired at all.
int Agreement(const Sighting& s, const KnownVehicle& k) {
  const bool name = SameName(s.name, k.name);
  const bool record = s.entered == k.entered;
  const bool slot = s.slot == k.slot;
  if (name) return 4 + (record ? 2 : 0) + (slot ? 1 : 0);
  return slot && record ? 3 : 0;
}

}  // namespace

std::string Entered(const VehicleCopy& v) {
  std::string bytes;
  bytes.reserve(4 * v.row.size());
  for (std::size_t k = 0; k < v.row.size(); ++k) {
    const auto bits = std::bit_cast<std::uint32_t>(Computed(k) ? 0.0f : v.row[k]);
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>((bits >> (8 * b)) & 0xFF);
  }
  return bytes;
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::vector<std::int64_t> MatchVehicles(const std::vector<Sighting>& now,
                                        const std::vector<KnownVehicle>& known) {
  std::vector<std::int64_t> keys(now.size(), 0);
  std::vector<bool> taken(known.size(), false);
  for (int level = 7; level >= 3; --level) {
    // Taking a pair can leave another the only choice of its sides: go on until none is left.
    for (bool paired = true; paired;) {
      paired = false;
      for (std::size_t s = 0; s < now.size(); ++s) {
        if (keys[s] != 0) continue;
        std::size_t choice = known.size(), choices = 0;
        for (std::size_t k = 0; k < known.size(); ++k)
          if (!taken[k] && Agreement(now[s], known[k]) == level) {
            choice = k;
            ++choices;
          }
        if (choices != 1) continue;
        std::size_t rivals = 0;
        for (std::size_t t = 0; t < now.size(); ++t)
          if (keys[t] == 0 && Agreement(now[t], known[choice]) == level) ++rivals;
        if (rivals != 1) continue;
        keys[s] = known[choice].key;
        taken[choice] = true;
        paired = true;
      }
    }
  }
  return keys;
}

}  // namespace runlog
