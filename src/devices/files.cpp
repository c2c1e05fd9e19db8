#include "devices/files.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace devices {

namespace fs = std::filesystem;

std::string ResolveName(const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(name, ec))) return name;
  // Only a plain name in the current folder is matched case-insensitively.
  if (name.find('/') != std::string::npos) return name;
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

std::optional<std::string> ReadFileBytes(const std::string& name) {
  std::ifstream in(ResolveName(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& name) {
  std::error_code ec;
  if (fs::is_directory(ResolveName(name), ec)) return std::nullopt;
  auto bytes = ReadFileBytes(name);
  if (!bytes) return std::nullopt;
  std::vector<std::string> lines;
  std::string cur;
  const std::string& b = *bytes;
  for (std::size_t i = 0; i < b.size(); ++i) {
    char ch = b[i];
    if (ch == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(cur);
      cur.clear();
    } else if (ch == '\x1a' && i + 1 == b.size()) {
      // A DOS end-of-file mark ends the text.
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) {
    if (cur.back() == '\r') cur.pop_back();
    lines.push_back(cur);
  }
  return lines;
}

bool WriteFileBytes(const std::string& name, const std::string& bytes) {
  std::FILE* f = std::fopen(ResolveName(name).c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

bool WriteTextLines(const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  return WriteFileBytes(name, bytes);
}

std::string PadToZone(const std::string& line) {
  std::size_t next = (line.size() / 14 + 1) * 14;
  return line + std::string(next - line.size(), ' ');
}

}  // namespace devices
