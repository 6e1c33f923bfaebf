#include "storage/checkpointer.hpp"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "storage/database.hpp"

namespace kawira::db {

Checkpointer::Checkpointer(const std::string& path, int wal_pages_limit)
    : db_(open_database(path)), backlog_(wal_pages_limit), thread_([this] { run(); }) {}

Checkpointer::~Checkpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Checkpointer::take_over(SQLite::Database& db) {
    // Replaces SQLite's automatic checkpoint, which is a hook of this kind.
    sqlite3_wal_hook(db.getHandle(), &Checkpointer::on_commit, this);
}

int Checkpointer::on_commit(void* self, sqlite3*, const char*, int wal_pages) {
    auto& checkpointer = *static_cast<Checkpointer*>(self);
    bool wake = false;
    {
        std::lock_guard lock(checkpointer.mutex_);
        wake = checkpointer.backlog_.committed(wal_pages);
    }
    if (wake) checkpointer.wake_.notify_one();
    return SQLITE_OK;
}

bool WalBacklog::committed(int wal_pages) {
    // Fewer pages than before: a writer started the WAL over from its beginning.
    if (wal_pages < wal_pages_) copied_pages_ = 0;
    wal_pages_ = wal_pages;
    if (due_ || wal_pages_ - copied_pages_ < limit_) return false;
    due_ = true;
    return true;
}

void WalBacklog::copied(int log_pages, int copied_pages) {
    // Unless the WAL was started over during the copy. Commits made meanwhile
    // are counted by the next commit, not here: when a reader's old snapshot
    // held the copy back, asking again at once would copy nothing new.
    if (wal_pages_ >= log_pages) copied_pages_ = copied_pages;
    due_ = false;
}

void Checkpointer::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return backlog_.due() || stopping_; });
        if (stopping_) return;
        lock.unlock();
        int log_pages = 0;
        int copied_pages = 0;
        const int result =
            sqlite3_wal_checkpoint_v2(db_->getHandle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_pages, &copied_pages);
        // Busy only means another process is checkpointing; the next commit asks again.
        if (result != SQLITE_OK && result != SQLITE_BUSY) {
            spdlog::error("checkpoint WAL gagal: {} ({})", sqlite3_errstr(result), result);
        }
        lock.lock();
        if (result == SQLITE_OK) {
            backlog_.copied(log_pages, copied_pages);
        } else {
            backlog_.gave_up();
        }
    }
}

}  // namespace kawira::db
