#include "devices/printer_files.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace devices {

namespace {
std::string PortFile(int port) {
  if (port < 1 || port > 4) port = 1;
  return "LPT" + std::to_string(port) + ".PRN";
}
}  // namespace

int FilePrinter::Send(int port, const std::string& bytes) {
  std::FILE* f = std::fopen(PortFile(port).c_str(), "ab");
  if (!f) return kPrinterIoError | kPrinterTimeOut;
  std::size_t n = std::fwrite(bytes.data(), 1, bytes.size(), f);
  int err = (n == bytes.size()) ? 0 : errno;
  if (std::fclose(f) != 0 && err == 0) err = errno ? errno : EIO;
  if (err == ENOSPC) return kPrinterOutOfPaper;
  if (err != 0) return kPrinterIoError;
  return kPrinterSelected;
}

int FilePrinter::Status(int port) {
  std::FILE* f = std::fopen(PortFile(port).c_str(), "ab");
  if (!f) return kPrinterIoError | kPrinterTimeOut;
  std::fclose(f);
  return kPrinterSelected;
}

}  // namespace devices
