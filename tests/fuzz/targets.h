// The readers of the program's files, each run headless on one input in the current folder,
// with the properties every input must keep; shared by the fuzzers and the corpus replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_targets {

// Runs one reader on the bytes as its file; "" when every property held, else what broke.
using Target = std::string (*)(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
  std::string_view name;  // also the folder of its seeds under tests/fuzz/corpus
  Target run;
};

// The database: load, record upgrade; a loaded file saves and loads back to the same vehicles.
std::string Database(const std::uint8_t* data, std::size_t size);
// The limits file: the limits read are those a second read of the file left behind gives.
std::string LimitsFile(const std::uint8_t* data, std::size_t size);
// The part-ratings file: every rating taken lies in range; the file left behind reads the same.
std::string RatingsFile(const std::uint8_t* data, std::size_t size);
// The configuration file: a colour mode and a printer port that exist.
std::string ConfigurationFile(const std::uint8_t* data, std::size_t size);

// The help reader: a topic (the first two bytes) out of its help file (the rest), read from the
// file as from its contents alike, every line within the screen, then shown page by page.
std::string HelpFile(const std::uint8_t* data, std::size_t size);

// The import of vehicles as CSV or JSON text into a database of two vehicles: a refused file
// leaves the database as it was; an accepted one only adds vehicles; the database loads after.
std::string ImportText(const std::uint8_t* data, std::size_t size);

// The one reader of named-cell files, the bytes read as vehicles (CSV and JSON) and as time
// slips: no message hands the terminal a control byte or copies a cell whole, every row has a
// cell for each name, and no file gives more rows than its kind holds.
std::string NamedCellRows(const std::uint8_t* data, std::size_t size);

// Every target by name.
std::vector<NamedTarget> AllTargets();

}  // namespace fuzz_targets
