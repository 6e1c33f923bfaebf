#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <SQLiteCpp/Database.h>

namespace kawira::db {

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

    int wal_pages_limit_;
    std::unique_ptr<SQLite::Database> db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace kawira::db
