#include "usecases/database_access.hpp"

#include <optional>

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include "storage/database.hpp"
#include "storage/transaction.hpp"
#include "storage/write_transaction.hpp"

namespace kawira::domain {

void DatabaseAccess::run(DataEffect effect, ConnectionWork work) const {
    try {
        // Waits for the disk only once the connection is handed back (declared before the lease).
        db::DeferredDurability durable;
        auto lease = effect == DataEffect::writes ? pool_.acquire_writer() : pool_.acquire();
        std::optional<db::Transaction> snapshot;
        if (effect == DataEffect::reads) snapshot.emplace(*lease, db::Transaction::Begin::deferred);
        work(*lease);
        if (snapshot) {
            // A write here would skip the writers' queue and the wait for the disk.
            if (sqlite3_txn_state((*lease).getHandle(), "main") == SQLITE_TXN_WRITE) {
                throw std::logic_error("a read-only route wrote to the database");
            }
            snapshot->commit();
        }
    } catch (const SQLite::Exception& error) {
        throw StorageFailure(error.getErrorCode(), error.getErrorCode() == SQLITE_BUSY, error.what());
    }
}

}  // namespace kawira::domain
