// DOS-style files in the current folder: names found in any case, CR LF text lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace devices {

// The name under which the file exists: the exact name, else a case-insensitive match in the
// current folder, else the name as given (for a new file).
std::string ResolveName(const std::string& name);
// True when a file (or anything) of that name exists in the current folder, in any case.
bool FileExists(const std::string& name);
// The whole file as bytes; nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& name);
// The text lines of a file, each without its CR LF or LF; nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& name);
// Writes the lines, each ended with CR LF; false when the file cannot be written completely.
bool WriteTextLines(const std::string& name, const std::vector<std::string>& lines);
// Writes bytes to a file, replacing it; false on any failure.
bool WriteFileBytes(const std::string& name, const std::string& bytes);
// Text padded with blanks to the next 14-column print zone, as a comma does in a text file.
std::string PadToZone(const std::string& line);

}  // namespace devices
