#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "storage/checkpointer.hpp"
#include "storage/prepared_statement.hpp"
#include "storage/search_results.hpp"

namespace kawira::db {

// Readies the SQLite library for many short requests on several threads: it
// keeps no memory statistics, whose one lock every allocation would take.
// Must run before the first connection is opened; false when too late.
bool prepare_sqlite_library();

// Opens the library database with the settings every connection needs:
// WAL journal, synchronous=NORMAL (WriteTransaction makes an answered write
// survive a power cut),
// foreign keys, a busy timeout and a page cache of 32 MiB;
// creates or upgrades the schema.
std::unique_ptr<SQLite::Database> open_database(const std::string& path);

// A fixed set of connections shared by the server threads, each with its
// prepared statements, and one more kept for the counter's writes. A lease
// returns its connection to the pool when it goes out of scope; while it
// lives, its thread's statements and kept search results are the
// connection's (see PreparedStatement, SearchResults).
//
// SQLite empties a connection's page cache whenever another connection has
// written, so writes spread over the pool read every page again from the
// file, inside the write lock. The writer connection keeps its pages, and is
// handed out in the order it was asked for, so no loan waits behind many.
class ConnectionPool {
public:
    ConnectionPool(const std::string& path, std::size_t size);

    struct Connection {
        std::unique_ptr<SQLite::Database> db;
        std::unique_ptr<StatementCache> statements;  // destroyed before db
        std::unique_ptr<SearchResults> searches;
    };

    class Lease {
    public:
        Lease(ConnectionPool& pool, Connection connection, bool writer);
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();
        SQLite::Database& operator*() const { return *connection_.db; }

    private:
        ConnectionPool* pool_;
        Connection connection_;
        bool writer_;
        StatementCache* previous_statements_;
        SearchResults* previous_searches_;
    };

    Lease acquire();
    Lease acquire_writer();

private:
    Connection open_connection(const std::string& path);
    void release(Connection connection, bool writer);

    Checkpointer checkpointer_;  // outlives the connections
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<Connection> idle_;
    std::condition_variable writer_turn_;
    std::optional<Connection> writer_;  // empty while leased
    std::uint64_t writer_tickets_ = 0;
    std::uint64_t writer_serving_ = 0;
};

}  // namespace kawira::db
