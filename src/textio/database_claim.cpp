#include "textio/database_claim.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "textio/session.h"
#include "textio/textio.h"
#include "vehicle/database_guard.h"

namespace textio {

devices::WriterLock ClaimForImport(const std::string& where) {
  devices::WriterLock lock = vehicle::LockDatabase();
  if (!lock.MayWrite())
    throw CommandFault{kBadInput, vehicle::LockRefusal(lock) + "; nothing was imported"};
  // No lock is needed where nothing can be made, and for the same reason nothing can be saved
  // there: said in the command line's words before anything is read.
  if (lock.state() == devices::WriterLock::State::kNotNeeded) {
    const int why = ::access(".", W_OK) == 0 ? EACCES : errno;
    throw CommandFault{kBadInput, "the folder " + std::filesystem::current_path().string() +
                                      " of the database cannot be written (" + std::strerror(why) +
                                      "), so the database cannot be saved there; nothing was "
                                      "imported"};
  }
  if (const auto missing = vehicle::MissingDatabaseBesideBackup())
    throw CommandFault{kBadInput, *missing + "; nothing was imported"};
  if (vehicle::DatabaseIsReadOnly())
    throw CommandFault{kBadInput, where +
                                      ": the database is read-only (no write permission), so it "
                                      "is not saved over; nothing was imported"};
  return lock;
}

}  // namespace textio
