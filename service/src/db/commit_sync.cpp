#include "db/commit_sync.hpp"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace kawira::db {

CommitSync::CommitSync(SyncFile sync_file) : sync_file_(std::move(sync_file)) {}

void CommitSync::wait_durable(const std::string& wal_path) {
    std::unique_lock lock(mutex_);
    if (!open_) open_ = std::make_shared<Round>();
    const std::shared_ptr<Round> mine = open_;
    mine->paths.insert(wal_path);
    while (!mine->done) {
        // One writer of the gathering round leads its sync, and only once the
        // sync before it has finished: the commits that join meanwhile share it.
        if (!syncing_ && open_ == mine) {
            syncing_ = true;
            open_.reset();
            lock.unlock();
            const bool ok = std::ranges::all_of(mine->paths, sync_file_);
            lock.lock();
            mine->ok = ok;
            mine->done = true;
            syncing_ = false;
            round_done_.notify_all();
        } else {
            round_done_.wait(lock);
        }
    }
    if (!mine->ok) throw std::runtime_error("the database's write-ahead log could not be synced to disk");
}

bool CommitSync::fdatasync_file(const std::string& path) {
    // Any descriptor of the file flushes the pages every connection wrote to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int result;
    do result = ::fdatasync(fd);
    while (result != 0 && errno == EINTR);
    ::close(fd);
    return result == 0;
}

}  // namespace kawira::db
