/*
 * Commit hooks on the writers' connections only raise a flag, and one background thread with its
 * own connection does the checkpointing. The flags due_ and stopping_ are shared under mutex_, and
 * wake_ signals a change to either.
 */
#include "db/checkpointer.hpp"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "db/database.hpp"

namespace kawira::db {

Checkpointer::Checkpointer(const std::string& path, int wal_pages_limit)
    : wal_pages_limit_(wal_pages_limit), db_(open_database(path)), thread_([this] { run(); }) {}

// Stopping takes precedence over a checkpoint still due; one already running is waited for.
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
    if (wal_pages >= checkpointer.wal_pages_limit_) {
        {
            std::lock_guard lock(checkpointer.mutex_);
            checkpointer.due_ = true;
        }
        checkpointer.wake_.notify_one();
    }
    return SQLITE_OK;
}

void Checkpointer::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return due_ || stopping_; });
        if (stopping_) return;
        // Cleared before the checkpoint starts, so a commit that raises it meanwhile causes
        // another round. The mutex is released during the work so that committing threads do not
        // wait on it.
        due_ = false;
        lock.unlock();
        const int result =
            sqlite3_wal_checkpoint_v2(db_->getHandle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // Busy only means another process is checkpointing; the next commit asks again.
        if (result != SQLITE_OK && result != SQLITE_BUSY) {
            spdlog::error("checkpoint WAL gagal: {} ({})", sqlite3_errstr(result), result);
        }
        lock.lock();
    }
}

}  // namespace kawira::db
