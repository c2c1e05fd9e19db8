// DOS-style files in the current folder: names found in any case, CR LF text lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace devices {

// The name under which the file exists: the exact name, else a case-insensitive match in the
// current folder, else the name as given (for a new file).
std::string ResolveName(const std::string& name);
// True when a file (or anything) of that name exists in the current folder, in any case.
bool FileExists(const std::string& name);
// The most any text file of the program holds when it is whole (the limits file, the largest,
// is about 7 KB); a larger one is damaged.
constexpr std::size_t kTextFileLimit = 64 * 1024;

// What reading a data file found.
enum class FileRead {
  kRead,        // the bytes are there
  kMissing,     // nothing of that name
  kUnreadable,  // not a regular file, no read permission, or a read error
  kTooLarge,    // a regular file larger than the limit: damaged
};
struct FileContents {
  FileRead status = FileRead::kMissing;
  std::string bytes;
};

// Reads a regular file of at most `limit` bytes, never more. Anything that is not a regular
// file (a folder, a FIFO, a device) is unreadable, and so is a file without any read
// permission, even for root.
FileContents ReadDataFile(const std::string& name, std::size_t limit);
// The whole file as bytes; nothing when it cannot be read or is larger than the limit.
std::optional<std::string> ReadFileBytes(const std::string& name,
                                         std::size_t limit = kTextFileLimit);
// Whether a CR not followed by LF ends a line (files edited on machines that end lines with a
// lone CR) or stays in the line.
enum class LoneCr { kKept, kLineEnd };
// The text lines of bytes, each without its CR LF or LF (or lone CR, when it ends a line); a
// DOS end-of-file mark at the very end is dropped.
std::vector<std::string> SplitTextLines(const std::string& bytes, LoneCr loneCr = LoneCr::kKept);
// The text lines of a file; nothing when it cannot be read or is larger than the limit.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& name,
                                                      std::size_t limit = kTextFileLimit);
// Writes the lines, each ended with CR LF; false when the file cannot be written completely.
bool WriteTextLines(const std::string& name, const std::vector<std::string>& lines);
// Writes bytes to a file, replacing it; false on any failure.
bool WriteFileBytes(const std::string& name, const std::string& bytes);
// Text padded with blanks to the next 14-column print zone, as a comma does in a text file.
std::string PadToZone(const std::string& line);

}  // namespace devices
