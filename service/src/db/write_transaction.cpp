#include "db/write_transaction.hpp"

#include <sqlite3.h>

#include "db/commit_sync.hpp"

namespace kawira::db {
namespace {

std::mutex& writers() {
    static std::mutex mutex;
    return mutex;
}

CommitSync& commit_sync() {
    static CommitSync sync;
    return sync;
}

}  // namespace

WriteTransaction::WriteTransaction(SQLite::Database& db)
    : lock_(writers()),
      transaction_(db, SQLite::TransactionBehavior::IMMEDIATE),
      wal_path_(std::string(sqlite3_db_filename(db.getHandle(), "main")) + "-wal") {}

void WriteTransaction::commit() {
    transaction_.commit();
    lock_.unlock();
    commit_sync().wait_durable(wal_path_);
}

}  // namespace kawira::db
