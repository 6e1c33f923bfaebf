#include "storage/backup.hpp"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace kawira::db {

std::string backup_database(const std::string& source, const std::string& target) {
    const std::filesystem::path partial = target + ".partial";
    std::filesystem::remove(partial);
    std::string verdict;
    {
        SQLite::Database from(source, SQLite::OPEN_READWRITE, 10000);
        SQLite::Database to(partial.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        {
            SQLite::Backup backup(to, from);
            // Busy only while another process checkpoints; the next step goes on.
            while (backup.executeStep(-1) != SQLITE_DONE) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // A backup is one self-contained file; the service turns WAL back on when it opens it.
        to.exec("PRAGMA journal_mode=DELETE");
        verdict = to.execAndGet("PRAGMA integrity_check").getString();
    }
    std::filesystem::rename(partial, target);
    return verdict;
}

}  // namespace kawira::db
