#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <SQLiteCpp/Database.h>

namespace kawira::db {

// Which commits call for a checkpoint. A passive checkpoint leaves the WAL
// at its length until a writer starts it over, which readers inside it can
// put off for long under load; so what counts is the pages written since the
// last copy, not the length SQLite reports after each commit.
class WalBacklog {
public:
    explicit WalBacklog(int limit) : limit_(limit) {}

    // A commit left the WAL at wal_pages; true when a checkpoint is now due
    // that was not before.
    bool committed(int wal_pages);
    bool due() const { return due_; }
    // A checkpoint of a WAL of log_pages has copied its first copied_pages.
    void copied(int log_pages, int copied_pages);
    // A checkpoint copied nothing (another process held it off); the next commit asks again.
    void gave_up() { due_ = false; }

private:
    int limit_;
    int wal_pages_ = 0;     // as of the last commit
    int copied_pages_ = 0;  // of those, already in the database file
    bool due_ = false;
};

// Copies the WAL back into the database file on a thread of its own. Left to
// SQLite, the writer whose commit passes the WAL's limit does this itself,
// inside the write lock, and every loan behind it at the counter waits the
// tens of milliseconds it takes. A passive checkpoint here takes no write
// lock: writers go on appending to the WAL while it runs.
class Checkpointer {
public:
    Checkpointer(const std::string& path, int wal_pages_limit = 1000);
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;
    ~Checkpointer();

    // Hands the connection's checkpoints to this thread. The checkpointer
    // must outlive the connection.
    void take_over(SQLite::Database& db);

private:
    static int on_commit(void* self, struct sqlite3* db, const char* schema, int wal_pages);
    void run();

    std::unique_ptr<SQLite::Database> db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    WalBacklog backlog_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace kawira::db
