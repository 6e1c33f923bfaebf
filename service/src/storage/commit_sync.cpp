#include "storage/commit_sync.hpp"

#include <cstdlib>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace kawira::db {

CommitSync::CommitSync(SyncWal sync_wal) : sync_wal_(std::move(sync_wal)) {}

CommitSync& CommitSync::shared() {
    static CommitSync sync;
    return sync;
}

void CommitSync::wait_durable(const std::string& wal_path, sqlite3_file* wal) {
    std::unique_lock lock(mutex_);
    if (!open_) open_ = std::make_shared<Round>();
    const std::shared_ptr<Round> mine = open_;
    mine->wals.try_emplace(wal_path, wal);
    while (!mine->done) {
        // One writer of the gathering round leads its sync, and only once the
        // sync before it has finished: the commits that join meanwhile share it.
        // Every writer of the round waits here, so the handles it names stay open.
        if (!syncing_ && open_ == mine) {
            syncing_ = true;
            open_.reset();
            lock.unlock();
            for (const auto& [path, file] : mine->wals) {
                bool synced = false;
                try {
                    synced = sync_wal_(file);
                } catch (const std::exception& error) {
                    spdlog::critical("sinkronisasi {}: {}", path, error.what());
                }
                if (!synced) {
                    spdlog::critical("log WAL {} tidak dapat disimpan ke disk; layanan dihentikan", path);
                    std::abort();
                }
            }
            lock.lock();
            mine->done = true;
            syncing_ = false;
            round_done_.notify_all();
        } else {
            round_done_.wait(lock);
        }
    }
}

bool CommitSync::sync_with_sqlite(sqlite3_file* wal) {
    return wal != nullptr && wal->pMethods != nullptr && wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL) == SQLITE_OK;
}

}  // namespace kawira::db
