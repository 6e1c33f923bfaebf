#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

namespace kawira::db {

// Opens the library database with the settings every connection needs:
// WAL journal, synchronous=FULL (an answered write survives a power cut),
// foreign keys and a busy timeout; creates or upgrades the schema.
std::unique_ptr<SQLite::Database> open_database(const std::string& path);

// A fixed set of connections shared by the server threads. A lease returns
// its connection to the pool when it goes out of scope.
class ConnectionPool {
public:
    ConnectionPool(const std::string& path, std::size_t size);

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SQLite::Database> connection);
        Lease(Lease&&) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        SQLite::Database& operator*() const { return *connection_; }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<SQLite::Database> connection_;
    };

    Lease acquire();

private:
    void release(std::unique_ptr<SQLite::Database> connection);

    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<SQLite::Database>> idle_;
};

}  // namespace kawira::db
