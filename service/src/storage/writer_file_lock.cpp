#include "storage/writer_file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace kawira::db {
namespace {

// One descriptor per lock file for the process's life: flock belongs to the
// open file, so every writer of this process must use the same one.
int lock_file_of(const std::string& database_path) {
    static std::mutex mutex;
    static std::map<std::string, int> opened;
    std::lock_guard lock(mutex);
    if (const auto found = opened.find(database_path); found != opened.end()) return found->second;
    const std::string path = database_path + "-writer";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Without it writers still meet at SQLite's lock, only in its busy handler.
    if (fd < 0) spdlog::warn("berkas kunci penulis {} tidak dapat dibuka: {}", path, std::strerror(errno));
    opened.emplace(database_path, fd);
    return fd;
}

}  // namespace

WriterFileLock::WriterFileLock(SQLite::Database& db) {
    const char* path = sqlite3_db_filename(db.getHandle(), "main");
    if (path == nullptr || *path == '\0') return;
    const int fd = lock_file_of(path);
    if (fd < 0) return;
    int taken = 0;
    while ((taken = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (taken == 0) fd_ = fd;
}

WriterFileLock::~WriterFileLock() {
    release();
}

void WriterFileLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    fd_ = -1;
}

}  // namespace kawira::db
