// File checks with their disk messages, the database write stop, frames, memory and credits.
#pragma once

#include <functional>
#include <string>

#include "devices/console.h"

namespace devices {

// Tests that the file opens in mode "I" (read), "O" (write: creates or empties it) or "B"
// (append); returns 1 when it did, 0 after the message of the kind of failure.
int LookForFile(Console& c, const std::string& name, int fileNumber, std::string mode);
// Runs an open of the caller's own (returning 0, or the errno of its failure) and reports a
// failure as LookForFile does, naming the file `name`; returns 1 when the open worked.
int CheckOpen(Console& c, const std::string& name, const std::function<int()>& attempt);
// The stop of the database writer: message, then the end of the program.
[[noreturn]] void OnDatabaseWriteError(Console& c, const std::string& databaseName);
// A double-line frame from column x to x + width and row y to y + height.
void DrawBox(Console& c, int x, int y, int width, int height);
// Ends the program after its message when less than `required` bytes are free.
void CheckMemory(Console& c, long long required);
// Same, with the free memory given (for tests).
void CheckMemory(Console& c, long long required, long long freeBytes);
// The history and credits screen; returns after a key.
void ShowCredits(Console& c);

}  // namespace devices
