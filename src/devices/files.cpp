/*
 * Finds, reads and writes files the way DOS programs did, matching plain names in any letter case.
 * Both reading and writing pass through ResolveName, so a name given in another case reaches the
 * file already there. ReadDataFile reports why a read failed, while ReadFileBytes and
 * ReadTextLines turn each such failure into an empty optional.
 */
#include "devices/files.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace devices {

namespace fs = std::filesystem;

std::string ResolveName(const std::string& name) {
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling link counts as existing.
  if (fs::exists(fs::symlink_status(name, ec))) return name;
  // Only a plain name in the current folder is matched case-insensitively.
  if (name.find('/') != std::string::npos) return name;
  // A folder that cannot be opened yields no entries, so the given name comes back. Among several
  // matches the first listed wins, in no specified order.
  for (const auto& entry : fs::directory_iterator(".", ec)) {
    std::string n = entry.path().filename().string();
    if (strcasecmp(n.c_str(), name.c_str()) == 0) return n;
  }
  return name;
}

bool FileExists(const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(ResolveName(name), ec));
}

FileContents ReadDataFile(const std::string& name, std::size_t limit) {
  FileContents out;
  // Non-blocking, so that a FIFO at the name cannot hold the open; never a controlling tty.
  int fd = ::open(ResolveName(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    out.status = errno == ENOENT ? FileRead::kMissing : FileRead::kUnreadable;
    return out;
  }
  struct stat st {};
  // Checks the open descriptor, so the file tested is the file read. The mode bits matter because
  // root can open a file that grants nobody read permission.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0444) == 0) {
    ::close(fd);
    out.status = FileRead::kUnreadable;
    return out;
  }
  // One byte more than the limit tells a file that is too large, whatever its size says.
  std::string bytes(limit + 1, '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      out.status = FileRead::kUnreadable;
      return out;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (done > limit) {
    out.status = FileRead::kTooLarge;
    return out;
  }
  bytes.resize(done);
  out.status = FileRead::kRead;
  out.bytes = std::move(bytes);
  return out;
}

std::optional<std::string> ReadFileBytes(const std::string& name, std::size_t limit) {
  FileContents f = ReadDataFile(name, limit);
  if (f.status != FileRead::kRead) return std::nullopt;
  return std::move(f.bytes);
}

std::vector<std::string> SplitTextLines(const std::string& b, LoneCr loneCr) {
  std::vector<std::string> lines;
  std::string cur;
  for (std::size_t i = 0; i < b.size(); ++i) {
    char ch = b[i];
    if (ch == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(cur);
      cur.clear();
    } else if (ch == '\r' && loneCr == LoneCr::kLineEnd &&
               (i + 1 == b.size() || b[i + 1] != '\n')) {
      lines.push_back(cur);
      cur.clear();
    } else if (ch == '\x1a' && i + 1 == b.size()) {
      // A DOS end-of-file mark ends the text.
    } else {
      // The CR of a CR LF pair is stored here too, and removed when its LF arrives.
      cur += ch;
    }
  }
  // Text after the last line end is still a line, but "A\n" gives one line, not two.
  if (!cur.empty()) {
    if (cur.back() == '\r') cur.pop_back();
    lines.push_back(cur);
  }
  return lines;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& name, std::size_t limit) {
  auto bytes = ReadFileBytes(name, limit);
  if (!bytes) return std::nullopt;
  return SplitTextLines(*bytes);
}

bool WriteFileBytes(const std::string& name, const std::string& bytes) {
  // Mode "wb" empties an existing file at once, so a later failure has already lost the old
  // contents.
  std::FILE* f = std::fopen(ResolveName(name).c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may be written only at the close, so a full disk can first show here.
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

bool WriteTextLines(const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  return WriteFileBytes(name, bytes);
}

std::string PadToZone(const std::string& line) {
  // At least one blank is added: 5 characters grow to 14, and 14 grow to 28.
  std::size_t next = (line.size() / 14 + 1) * 14;
  return line + std::string(next - line.size(), ' ');
}

}  // namespace devices
