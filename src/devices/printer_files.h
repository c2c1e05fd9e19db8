// Printer ports as files LPT1.PRN ... LPT4.PRN in the current folder.
#pragma once

#include "devices/console.h"

namespace devices {

// Appends the bytes sent to port n to LPTn.PRN (the standard printer is port 1's file).
class FilePrinter : public Printer {
 public:
  int Send(int port, const std::string& bytes) override;
  int Status(int port) override;
};

}  // namespace devices
