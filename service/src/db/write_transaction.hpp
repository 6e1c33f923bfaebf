#pragma once

#include <mutex>
#include <string>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include "db/commit_sync.hpp"

namespace kawira::db {

// A BEGIN IMMEDIATE transaction whose writers queue on a mutex of this
// process first: SQLite's own busy handler backs off with sleeps of up to
// 100 ms, which would put concurrent loans at the counter seconds apart.
// Rolls back unless committed; the busy timeout still covers other processes.
class WriteTransaction {
public:
    explicit WriteTransaction(SQLite::Database& db, CommitSync& sync = CommitSync::shared());

    // Commits, lets the next writer in, and returns once the commit is on the
    // disk (see CommitSync), so that what is answered next is never lost.
    void commit();

private:
    std::unique_lock<std::mutex> lock_;
    SQLite::Database& db_;
    CommitSync& sync_;
    SQLite::Transaction transaction_;
};

}  // namespace kawira::db
