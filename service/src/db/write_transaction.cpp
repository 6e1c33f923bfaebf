/*
 * Makes writers in this process take turns on one shared mutex. Commit releases it before waiting
 * for the log to reach the disk, so the next writer can start meanwhile.
 */
#include "db/write_transaction.hpp"

#include <sqlite3.h>

namespace kawira::db {
namespace {

std::mutex& writers() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

WriteTransaction::WriteTransaction(SQLite::Database& db, CommitSync& sync)
    : lock_(writers()), db_(db), sync_(sync), transaction_(db, SQLite::TransactionBehavior::IMMEDIATE) {}

void WriteTransaction::commit() {
    transaction_.commit();
    lock_.unlock();
    sqlite3* handle = db_.getHandle();
    sqlite3_file* wal = nullptr;
    sqlite3_file_control(handle, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal);
    sync_.wait_durable(sqlite3_filename_wal(sqlite3_db_filename(handle, "main")), wal);
}

}  // namespace kawira::db
