// The printer prompt, the screen copy to the printer, the form feed, the lines sent to the
// standard printer and the printer-error dialog.
#pragma once

#include <string>

#include "devices/console.h"

namespace devices {

// The form-feed byte that ejects the page.
inline constexpr char kFormFeed = 12;

// "MAKE SURE PRINTER IS TURNED ON." on rows 23-24, then F7 (1) or Esc (0); sets the print
// flag to the answer and starts a fresh print job.
int AskPrinterReady(Console& c);

// Copies the screen rectangle (1-based, inclusive) character by character to printer port
// `port`, each row ending in LF CR, between an empty line before and five after; a printer
// fault offers retry (the whole rectangle again) or abort. The print flag is 1 when the copy
// was completed, 0 when it was aborted.
void PrintScreenRows(Console& c, int firstRow, int firstColumn, int lastRow, int lastColumn,
                     int port);

// One form feed to the standard printer (the port in use), under OnPrinterError.
void FormFeed(Console& c);

// A line of text (ending in CR LF) to the standard printer, under OnPrinterError; nothing is
// sent while the print flag is 0.
void PrintText(Console& c, const std::string& text);

// The dialog of a failed output to the standard printer: true for "R" (try again), false for
// "A" or Esc, which clear the print flag.
bool OnPrinterError(Console& c);

// Ends a print job: a finished one (print flag still 1) is handed on to the print command
// under OnPrinterError, an aborted one is dropped. The print flag is 0 afterwards; true when
// the job was finished.
bool EndPrintJob(Console& c);

}  // namespace devices
