// Printer ports as files LPT1.PRN ... LPT4.PRN in the current folder, and the print command
// that finished jobs are also handed to.
#pragma once

#include <cstdio>
#include <string>

#include "devices/console.h"

namespace devices {

// The environment variable that names the command finished print jobs are piped to.
inline constexpr const char* kPrintCommandVariable = "TRAPWISE_PRINT_COMMAND";

// The environment variable that sets how long a print command may run, in seconds.
inline constexpr const char* kPrintTimeoutVariable = "TRAPWISE_PRINT_TIMEOUT";
inline constexpr double kDefaultPrintTimeout = 60;

// The print command named by TRAPWISE_PRINT_COMMAND; "" when it is unset or blank.
std::string PrintCommandFromEnvironment();
// The time-out named by TRAPWISE_PRINT_TIMEOUT (a number of seconds above 0); 60 when it is
// unset or not such a number.
double PrintTimeoutFromEnvironment();

// Appends the bytes sent to port n to LPTn.PRN, exactly as sent (port 0, the standard printer,
// is port 1's file). A failed write maps to the status bits: no space left (or a file-size limit
// reached) is out of paper, any other failure an I/O error; a port file that is a FIFO nobody reads
// is a printer that is not ready (the open never waits for a reader). With a print command set,
// every finished job is also piped to that command's standard input; Esc on the keyboard, or the
// time-out, ends a command that does not finish, and the job counts as failed.
class FilePrinter : public Printer {
 public:
  FilePrinter() = default;
  explicit FilePrinter(std::string printCommand) : command(std::move(printCommand)) {}
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  int Send(int port, const std::string& bytes) override;
  int Status(int port) override;
  int EndJob() override;
  void CancelJob() override;

  // The command finished jobs are piped to ("" = none); run through /bin/sh -c.
  std::string command;
  // The keyboard watched for Esc while the command runs (none: only the time-out ends it).
  Keyboard* keyboard = nullptr;
  // How long the command may run, in seconds.
  double timeout = kDefaultPrintTimeout;
  // The bytes of the job so far (what reached the port files since the last end).
  const std::string& Job() const { return job_; }

 private:
  // Opens LPTn.PRN for appending, keeping it open for the rest of the job.
  std::FILE* Open(int port);
  void Close();

  std::FILE* file_ = nullptr;
  int filePort_ = 0;
  std::string job_;
};

}  // namespace devices
