#include "devices/printer_output.h"

#include "devices/get_key.h"
#include "devices/keys.h"

namespace devices {

namespace {

constexpr int kStatusRow = 24;
constexpr int kPromptRow = 23;
constexpr int kPrintingColour = 29;            // blinking light magenta
constexpr int kPrintingMonochromeColour = 31;  // blinking bright white
constexpr int kAbortedColour = 13;
constexpr int kErrorColour = 12;
constexpr int kKeyColour = 15;
constexpr int kEmptyLinesAfterCopy = 5;

// What the screen copy ended with.
enum CopyResult { kCopyDone = 0, kCopyTimeOut = 1, kCopyNotReady = 2, kCopyOutOfPaper = 3 };

const std::string kLineEnd = "\r\n";

void BlankStatusRow(Console& c) {
  c.screen.Locate(kStatusRow, 1);
  c.screen.Print(keys::kBlankLine);
  c.screen.Locate(kStatusRow, 1);
}

// The copy result a status byte stands for, its bits tested in the printer's order.
int ResultOf(int status) {
  if (status & kPrinterTimeOut) return kCopyTimeOut;
  if (status & kPrinterIoError) return kCopyNotReady;
  if (status & kPrinterOutOfPaper) return kCopyOutOfPaper;
  return kCopyDone;
}

// Waits for R, A or Esc with the error tone for every other key; true for R.
bool RetryOrAbort(Console& c) {
  for (;;) {
    const std::string k = GetKey(c);
    if (k == "R") return true;
    if (k == "A" || k == keys::kEsc) return false;
    c.Beep();
  }
}

// "Operation aborted..." over row 24; the print flag is cleared.
void Aborted(Console& c) {
  BlankStatusRow(c);
  c.ColourOnly(kAbortedColour);
  c.screen.Print("Operation aborted...");
  c.screen.Color(7);
  c.settings.printFlag = 0;
}

// Bytes to the standard printer, tried again for as long as the user answers "R".
void SendToStandardPrinter(Console& c, const std::string& bytes) {
  while (PrinterFailed(c.printer.Send(c.settings.printerPort, bytes))) {
    if (!OnPrinterError(c)) return;
  }
}

// The characters of the rectangle, each row followed by LF (tested) and CR (not tested).
int CopyRectangle(Console& c, int firstRow, int firstColumn, int lastRow, int lastColumn,
                  int port) {
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int col = firstColumn; col <= lastColumn; ++col) {
      c.screen.Locate(row, col);
      const char ch = static_cast<char>(c.screen.CharAt(row, col));
      if (const int r = ResultOf(c.printer.Status(port))) return r;
      if (const int r = ResultOf(c.printer.Send(port, std::string(1, ch)))) return r;
    }
    if (const int r = ResultOf(c.printer.Send(port, "\n"))) return r;
    c.printer.Send(port, "\r");
  }
  return kCopyDone;
}

const char* CopyMessage(int result) {
  switch (result) {
    case kCopyTimeOut:
      return "PRINTER TIME OUT ERROR: ";
    case kCopyNotReady:
      return "PRINTER NOT READY: ";
    case kCopyOutOfPaper:
      return "PRINTER OUT OF PAPER: ";
    default:
      return "ERROR DURING PRINT: ";
  }
}

// "PRESS `R' TO RETRY, `A' TO ABORT" with the two letters in colour 15 (`keyColour` says
// whether that colour change is made in both modes).
void RetryNote(Console& c, int messageColour, bool keyColourAlways) {
  Screen& s = c.screen;
  auto key = [&](const char* letter) {
    if (keyColourAlways) {
      s.Color(kKeyColour);
    } else {
      c.ColourOnly(kKeyColour);
    }
    s.Print(letter);
    s.Color(messageColour);
  };
  s.Print("PRESS `");
  key("R");
  s.Print("' TO RETRY, `");
  key("A");
  s.Print("' TO ABORT");
  s.Color(7);
}

}  // namespace

int AskPrinterReady(Console& c) {
  Screen& s = c.screen;
  int result = 1;
  c.keyboard.Discard();
  for (int row = 22; row <= kStatusRow; ++row) {
    s.Locate(row, 1);
    s.Print(keys::kBlankLine);
  }
  c.ColourOnly(14, 0);
  s.Locate(kPromptRow, 1);
  s.Print(" MAKE SURE PRINTER IS TURNED ON.");
  s.Locate(kStatusRow, 1);
  c.ColourOnly(11);
  s.Print(" PRESS <ESCAPE> TO ABORT, ");
  c.ColourOnly(10);
  s.Print(" <");
  s.Print("F");
  s.Print("7> TO CONTINUE");
  s.Color(7);
  for (;;) {
    const std::string k = GetKey(c);
    if (k == keys::kF7) break;
    if (k == keys::kEsc) {
      result = 0;
      break;
    }
    c.Beep();
  }
  c.settings.printFlag = result;
  // Whatever an earlier job left behind is not part of this one.
  c.printer.CancelJob();
  return result;
}

void PrintScreenRows(Console& c, int firstRow, int firstColumn, int lastRow, int lastColumn,
                     int port) {
  Screen& s = c.screen;
  for (;;) {
    c.settings.printFlag = 1;
    if (lastRow < kStatusRow) {
      BlankStatusRow(c);
      c.ColourOnly(kPrintingColour);
      s.Print("Printing...");
      s.Color(7);
    }
    SendToStandardPrinter(c, kLineEnd);
    if (c.settings.printFlag != 1) return;
    const int result = CopyRectangle(c, firstRow, firstColumn, lastRow, lastColumn, port);
    if (result == kCopyDone) {
      for (int k = 0; k < kEmptyLinesAfterCopy && c.settings.printFlag == 1; ++k) {
        SendToStandardPrinter(c, kLineEnd);
      }
      return;
    }
    BlankStatusRow(c);
    const int colour = c.Colour() ? kErrorColour : 7;
    s.Color(colour);
    c.Beep();
    s.Locate(kStatusRow, 1);
    s.Print(CopyMessage(result));
    RetryNote(c, colour, false);
    if (RetryOrAbort(c)) continue;  // the whole rectangle again, from its first row
    Aborted(c);
    return;
  }
}

void FormFeed(Console& c) { SendToStandardPrinter(c, std::string(1, kFormFeed)); }

void PrintText(Console& c, const std::string& text) {
  if (c.settings.printFlag != 1) return;
  SendToStandardPrinter(c, text + kLineEnd);
}

bool OnPrinterError(Console& c) {
  Screen& s = c.screen;
  BlankStatusRow(c);
  s.Color(kErrorColour);
  c.Beep();
  s.Print("PRINTER NOT READY:  ");
  RetryNote(c, kErrorColour, true);
  const bool retry = RetryOrAbort(c);
  if (!retry) {
    Aborted(c);
    return false;
  }
  BlankStatusRow(c);
  s.Color(c.Colour() ? kPrintingColour : kPrintingMonochromeColour);
  s.Print("Printing...");
  s.Color(7);
  return true;
}

bool EndPrintJob(Console& c) {
  bool finished = c.settings.printFlag == 1;
  while (finished && PrinterFailed(c.printer.EndJob())) finished = OnPrinterError(c);
  if (!finished) c.printer.CancelJob();
  c.settings.printFlag = 0;
  return finished;
}

}  // namespace devices
