// An import's claim on the database it is about to change.
#pragma once

#include <string>

#include "devices/writer_lock.h"

namespace textio {

// Takes the writer lock of the current folder's database for an import, to be held until its
// save. Throws CommandFault (bad input, nothing changed) when another Trapwise is using the
// database, when the database is missing beside its backup (a new database would take the
// backup's vehicles away at the next save), or when the database is read-only. `where` names
// the database in the messages.
devices::WriterLock ClaimForImport(const std::string& where);

}  // namespace textio
