#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include <SQLiteCpp/Database.h>

namespace kawira::db {
class ConnectionPool;
}

namespace kawira::domain {

// What a piece of work does to the library's data.
enum class DataEffect {
    reads,             // inside one read transaction
    writes,            // its own write transactions, on the writer connection
    own_transactions,  // its own transactions, on an ordinary connection
};

// A failure of the database itself rather than a refusal of the library:
// `busy` when another writer held it past the wait.
class StorageFailure : public std::runtime_error {
public:
    StorageFailure(int code, bool busy, const std::string& what) : std::runtime_error(what), code_(code), busy_(busy) {}
    int code() const { return code_; }
    bool busy() const { return busy_; }

private:
    int code_;
    bool busy_;
};

// A reference to work on one connection, kept without copying or allocating
// (the scan routes run through it on every request).
class ConnectionWork {
public:
    template <typename Work>
    requires(!std::is_same_v<std::remove_cvref_t<Work>, ConnectionWork>)
        ConnectionWork(Work& work)  // NOLINT(google-explicit-constructor): a lambda at the call
        : work_(&work), call_([](void* target, SQLite::Database& db) { (*static_cast<Work*>(target))(db); }) {}

    void operator()(SQLite::Database& db) const { call_(work_, db); }

private:
    void* work_;
    void (*call_)(void*, SQLite::Database&);
};

// The library's database as the routes and the commands work on it.
class DatabaseAccess {
public:
    explicit DatabaseAccess(db::ConnectionPool& pool) : pool_(pool) {}

    // Runs `work` on a connection of the pool: work that reads inside one read
    // transaction (one consistent answer, the WAL's read lock taken once; a
    // write there is a fault); work that writes on the writer connection. The
    // commits wait for the disk only once the connection is handed back.
    // A failure of the database leaves as StorageFailure.
    void run(DataEffect effect, ConnectionWork work) const;

private:
    db::ConnectionPool& pool_;
};

}  // namespace kawira::domain
