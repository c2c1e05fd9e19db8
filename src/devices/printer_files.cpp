#include "devices/printer_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "devices/print_command.h"

namespace devices {

namespace {

int PortNumber(int port) { return (port < 1 || port > 4) ? 1 : port; }

std::string PortFile(int port) { return "LPT" + std::to_string(PortNumber(port)) + ".PRN"; }

// A full disk, or a file-size limit reached (EFBIG: the signal is ignored), is the printer
// running out of paper; every other failure is an I/O error.
int StatusOfError(int err) {
  return (err == ENOSPC || err == EDQUOT || err == EFBIG) ? kPrinterOutOfPaper : kPrinterIoError;
}

}  // namespace

std::string PrintCommandFromEnvironment() {
  const char* value = std::getenv(kPrintCommandVariable);
  if (value == nullptr) return "";
  const std::string command = value;
  if (command.find_first_not_of(" \t") == std::string::npos) return "";
  return command;
}

double PrintTimeoutFromEnvironment() {
  const char* value = std::getenv(kPrintTimeoutVariable);
  if (value == nullptr) return kDefaultPrintTimeout;
  std::string text = value;
  const std::size_t first = text.find_first_not_of(" \t");
  const std::size_t last = text.find_last_not_of(" \t");
  if (first == std::string::npos) return kDefaultPrintTimeout;
  text = text.substr(first, last - first + 1);
  double seconds = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
      !std::isfinite(seconds) || seconds <= 0)
    return kDefaultPrintTimeout;
  return seconds;
}

FilePrinter::~FilePrinter() { Close(); }

std::FILE* FilePrinter::Open(int port) {
  port = PortNumber(port);
  if (file_ != nullptr && filePort_ == port) return file_;
  Close();
  // Without O_NONBLOCK the open of a FIFO waits for a reader, and the program would hang; with
  // it a FIFO nobody reads fails at once (ENXIO), a printer that is not ready. Once open the
  // file is written in the ordinary blocking way.
  const int fd =
      ::open(PortFile(port).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return nullptr;
  }
  file_ = fdopen(fd, "ab");
  if (file_ == nullptr) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return nullptr;
  }
  filePort_ = port;
  return file_;
}

void FilePrinter::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  filePort_ = 0;
}

int FilePrinter::Send(int port, const std::string& bytes) {
  errno = 0;
  std::FILE* f = Open(port);
  if (f == nullptr) return StatusOfError(errno);
  // Each output is flushed at once, so a failure is reported for the byte that caused it.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (!written || std::fflush(f) != 0) {
    const int err = errno != 0 ? errno : EIO;
    // The next try opens the file afresh.
    Close();
    return StatusOfError(err);
  }
  job_ += bytes;
  return kPrinterSelected;
}

int FilePrinter::Status(int port) {
  errno = 0;
  if (Open(port) == nullptr) return StatusOfError(errno);
  return kPrinterSelected;
}

int FilePrinter::EndJob() {
  Close();
  if (!command.empty() && !job_.empty() &&
      RunPrintCommand(command, job_, keyboard, timeout) != PrintCommandEnd::kPrinted) {
    return kPrinterIoError;
  }
  job_.clear();
  return kPrinterSelected;
}

void FilePrinter::CancelJob() {
  Close();
  job_.clear();
}

}  // namespace devices
