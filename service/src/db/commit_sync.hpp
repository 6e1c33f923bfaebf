#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace kawira::db {

// Group commit. Connections run with synchronous=NORMAL, so a COMMIT writes
// its frames to the WAL file without waiting for the disk; a writer then
// calls wait_durable, which returns only once an fdatasync of that WAL file,
// begun after the commit, has finished. An answered write therefore survives
// a power cut as it did with synchronous=FULL, but one sync covers every
// writer that committed while the previous sync ran, and no writer holds the
// write lock while it waits for the disk.
class CommitSync {
public:
    // Flushes one file to the disk; false on failure.
    using SyncFile = std::function<bool(const std::string& path)>;

    explicit CommitSync(SyncFile sync_file = fdatasync_file);

    // Call after a COMMIT that wrote to wal_path has returned. Throws
    // std::runtime_error when the sync that covered it failed.
    void wait_durable(const std::string& wal_path);

    static bool fdatasync_file(const std::string& path);

private:
    // The commits one sync covers: those that joined before it began.
    struct Round {
        std::set<std::string> paths;
        bool done = false;
        bool ok = false;
    };

    SyncFile sync_file_;
    std::mutex mutex_;
    std::condition_variable round_done_;
    std::shared_ptr<Round> open_;  // gathering commits; not yet syncing
    bool syncing_ = false;
};

}  // namespace kawira::db
