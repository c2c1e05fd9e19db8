#include "devices/printer_files.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "devices/print_command.h"

namespace devices {

namespace {

int PortNumber(int port) { return (port < 1 || port > 4) ? 1 : port; }

std::string PortFile(int port) { return "LPT" + std::to_string(PortNumber(port)) + ".PRN"; }

// A full disk is the printer running out of paper; every other failure is an I/O error.
int StatusOfError(int err) {
  return (err == ENOSPC || err == EDQUOT) ? kPrinterOutOfPaper : kPrinterIoError;
}

}  // namespace

std::string PrintCommandFromEnvironment() {
  const char* value = std::getenv(kPrintCommandVariable);
  if (value == nullptr) return "";
  const std::string command = value;
  if (command.find_first_not_of(" \t") == std::string::npos) return "";
  return command;
}

FilePrinter::~FilePrinter() { Close(); }

std::FILE* FilePrinter::Open(int port) {
  port = PortNumber(port);
  if (file_ != nullptr && filePort_ == port) return file_;
  Close();
  file_ = std::fopen(PortFile(port).c_str(), "ab");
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
  if (!command.empty() && !job_.empty() && !RunPrintCommand(command, job_)) {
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
