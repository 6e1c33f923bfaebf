/*
 * Runs write transactions one at a time within the process, then waits for the WAL to reach the
 * disk. The wait comes after both locks are released, so the next writer can go ahead meanwhile. A
 * scope object on the thread can put the wait off further, to its own destructor.
 */
#include "storage/write_transaction.hpp"

#include <sqlite3.h>

namespace kawira::db {
namespace {

std::mutex& writers() {
    static std::mutex mutex;
    return mutex;
}

thread_local DeferredDurability* current_deferred = nullptr;

}  // namespace

// Members are built in declaration order: mutex, file lock, then BEGIN IMMEDIATE. Destruction runs
// backwards, so a rollback ends before either lock is let go.
WriteTransaction::WriteTransaction(SQLite::Database& db, CommitSync& sync)
    : lock_(writers()), file_lock_(db), db_(db), sync_(sync), transaction_(db, Transaction::Begin::immediate) {}

void WriteTransaction::commit() {
    transaction_.commit();
    file_lock_.release();
    lock_.unlock();
    sqlite3* handle = db_.getHandle();
    sqlite3_file* wal = nullptr;
    sqlite3_file_control(handle, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal);
    const char* wal_path = sqlite3_filename_wal(sqlite3_db_filename(handle, "main"));
    if (DeferredDurability* deferred = DeferredDurability::current()) {
        deferred->add(sync_, wal_path, wal);
    } else {
        sync_.wait_durable(wal_path, wal);
    }
}

DeferredDurability::DeferredDurability() : previous_(current_deferred) {
    current_deferred = this;
}

DeferredDurability::~DeferredDurability() {
    current_deferred = previous_;
    if (pending_) pending_->sync->wait_durable(pending_->wal_path, pending_->wal);
}

DeferredDurability* DeferredDurability::current() {
    return current_deferred;
}

void DeferredDurability::add(CommitSync& sync, std::string wal_path, sqlite3_file* wal) {
    pending_ = Pending{&sync, std::move(wal_path), wal};
}

}  // namespace kawira::db
