#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct sqlite3_file;

namespace kawira::db {

// Group commit. Connections run with synchronous=NORMAL, so a COMMIT writes
// its frames to the WAL file without waiting for the disk; a writer then
// calls wait_durable, which returns only once a sync of that WAL file, begun
// after the commit, has finished: the same sync SQLite runs itself under
// synchronous=FULL. An answered write therefore survives a power cut as it
// did with FULL, but one sync covers every writer that committed while the
// previous sync ran, and no writer holds the write lock while it waits.
//
// Unlike FULL, other connections see a commit as soon as it is written, so a
// reply to someone else can name a write that a power cut in the following
// millisecond takes back; the writer itself is answered only once it is safe.
class CommitSync {
public:
    // Flushes a WAL file to the disk through a connection's handle of it; false on failure.
    using SyncWal = std::function<bool(sqlite3_file* wal)>;

    explicit CommitSync(SyncWal sync_wal = sync_with_sqlite);

    // The one instance every WriteTransaction of this process shares.
    static CommitSync& shared();

    // Call after a COMMIT that wrote to the WAL file wal_path has returned;
    // wal is the committing connection's handle of that file, kept open by
    // the caller until this returns. A sync that fails ends the process: the
    // commit is already visible, and only a restart, which reads the WAL back
    // from the disk, shows again what is really stored.
    void wait_durable(const std::string& wal_path, sqlite3_file* wal);

    // SQLite's own sync of the file (fdatasync), with the descriptor SQLite
    // opened with the connection, so a write error reported since then is seen.
    static bool sync_with_sqlite(sqlite3_file* wal);

private:
    // The commits one sync covers: those that joined before it began.
    struct Round {
        std::map<std::string, sqlite3_file*> wals;
        bool done = false;
    };

    SyncWal sync_wal_;
    std::mutex mutex_;
    std::condition_variable round_done_;
    std::shared_ptr<Round> open_;  // gathering commits; not yet syncing
    bool syncing_ = false;
};

}  // namespace kawira::db
