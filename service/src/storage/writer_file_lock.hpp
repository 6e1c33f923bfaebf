#pragma once

#include <SQLiteCpp/Database.h>

namespace kawira::db {

// An exclusive flock(2) on a file beside the database ("…-writer"), held from
// before BEGIN IMMEDIATE until after COMMIT or ROLLBACK. Writers of other
// processes on the same file then wait in the kernel and are woken as soon as
// the lock is let go, instead of in SQLite's busy handler, whose sleeps of up
// to 100 ms put a second instance's loans far behind the first's. SQLite's own
// lock still decides; this only orders the waiting. No-op for a database
// without a file.
class WriterFileLock {
public:
    explicit WriterFileLock(SQLite::Database& db);
    WriterFileLock(const WriterFileLock&) = delete;
    WriterFileLock& operator=(const WriterFileLock&) = delete;
    ~WriterFileLock();

    // Lets the next process's writer in.
    void release();

private:
    int fd_ = -1;  // the lock file's descriptor while held; kept open for the process's life
};

}  // namespace kawira::db
