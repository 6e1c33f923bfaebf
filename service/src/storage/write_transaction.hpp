#pragma once

#include <mutex>
#include <optional>
#include <string>

#include <SQLiteCpp/Database.h>

#include "storage/commit_sync.hpp"
#include "storage/transaction.hpp"
#include "storage/writer_file_lock.hpp"

namespace kawira::db {

// A BEGIN IMMEDIATE transaction whose writers queue on a mutex of this
// process first: SQLite's own busy handler backs off with sleeps of up to
// 100 ms, which would put concurrent loans at the counter seconds apart.
// Writers of other processes on the same file queue on a file lock the same
// way (see WriterFileLock). Rolls back unless committed; the busy timeout
// still covers other writers of the file.
class WriteTransaction {
public:
    explicit WriteTransaction(SQLite::Database& db, CommitSync& sync = CommitSync::shared());

    // Commits, lets the next writer in, and returns once the commit is on the
    // disk (see CommitSync), so that what is answered next is never lost; with
    // a DeferredDurability on this thread, that scope's end waits instead.
    void commit();

private:
    std::unique_lock<std::mutex> lock_;
    WriterFileLock file_lock_;  // let go after the transaction ends, before the mutex
    SQLite::Database& db_;
    CommitSync& sync_;
    Transaction transaction_;
};

// Moves the wait for the disk of this thread's commits to the end of the
// scope, so that the connection they were made on can be handed to the next
// writer first. Declare it before the lease and answer only after its end.
class DeferredDurability {
public:
    DeferredDurability();
    DeferredDurability(const DeferredDurability&) = delete;
    DeferredDurability& operator=(const DeferredDurability&) = delete;
    ~DeferredDurability();

    // The scope of this thread, if any.
    static DeferredDurability* current();
    // A commit to this WAL file, through the connection's handle of it, which
    // stays open while the process runs (a pooled connection). The scope's
    // commits are all made on its one lease, so the last one's sync covers
    // those before it.
    void add(CommitSync& sync, std::string wal_path, sqlite3_file* wal);

private:
    struct Pending {
        CommitSync* sync;
        std::string wal_path;
        sqlite3_file* wal;
    };
    std::optional<Pending> pending_;
    DeferredDurability* previous_;
};

}  // namespace kawira::db
