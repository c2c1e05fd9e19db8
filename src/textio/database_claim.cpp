#include "textio/database_claim.h"

#include "textio/session.h"
#include "textio/textio.h"
#include "vehicle/database_guard.h"

namespace textio {

devices::WriterLock ClaimForImport(const std::string& where) {
  devices::WriterLock lock = vehicle::LockDatabase();
  if (!lock.MayWrite())
    throw CommandFault{kBadInput, vehicle::LockRefusal(lock) + "; nothing was imported"};
  if (const auto missing = vehicle::MissingDatabaseBesideBackup())
    throw CommandFault{kBadInput, *missing + "; nothing was imported"};
  if (vehicle::DatabaseIsReadOnly())
    throw CommandFault{kBadInput, where +
                                      ": the database is read-only (no write permission), so it "
                                      "is not saved over; nothing was imported"};
  return lock;
}

}  // namespace textio
