#include "storage/database.hpp"

#include <stdexcept>

#include <sqlite3.h>

#include "storage/schema.hpp"

namespace kawira::db {

bool prepare_sqlite_library() {
    return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
}

std::unique_ptr<SQLite::Database> open_database(const std::string& path) {
    // No mutex per connection: a connection is only ever used by the one
    // thread that holds it (leased from the pool, or the command's own).
    auto db = std::make_unique<SQLite::Database>(
        path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX, 10000);
    // Commits wait for a sync of the WAL file (WriteTransaction), so a database
    // that cannot use one (a share without shared memory) is refused.
    if (db->execAndGet("PRAGMA journal_mode=WAL").getString() != "wal") {
        throw std::runtime_error("basis data " + path + " tidak dapat memakai mode WAL");
    }
    // A commit does not wait for the disk itself: WriteTransaction waits for
    // a sync shared with the writers around it (CommitSync).
    db->exec("PRAGMA synchronous=NORMAL");
    // A large school's database is hundreds of megabytes: each connection
    // keeps the pages it reads often instead of reading them in again. (A
    // memory-mapped file was tried: scans gained nothing measurable, and
    // loans and returns, remapping it, were several times slower.)
    db->exec("PRAGMA cache_size=-32768");
    migrate(*db);
    db->exec("PRAGMA foreign_keys=ON");
    return db;
}

ConnectionPool::ConnectionPool(const std::string& path, std::size_t size)
    : checkpointer_(path), writer_(open_connection(path)) {
    for (std::size_t i = 0; i < size; ++i) idle_.push_back(open_connection(path));
}

ConnectionPool::Connection ConnectionPool::open_connection(const std::string& path) {
    Connection connection{open_database(path), nullptr, std::make_unique<SearchResults>()};
    checkpointer_.take_over(*connection.db);
    connection.statements = std::make_unique<StatementCache>(*connection.db);
    return connection;
}

ConnectionPool::Lease::Lease(ConnectionPool& pool, Connection connection, bool writer)
    : pool_(&pool),
      connection_(std::move(connection)),
      writer_(writer),
      previous_statements_(StatementCache::current()),
      previous_searches_(SearchResults::current()) {
    StatementCache::set_current(connection_.statements.get());
    SearchResults::set_current(connection_.searches.get());
}

ConnectionPool::Lease::~Lease() {
    StatementCache::set_current(previous_statements_);
    SearchResults::set_current(previous_searches_);
    pool_->release(std::move(connection_), writer_);
}

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty(); });
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    lock.unlock();
    return Lease(*this, std::move(connection), false);
}

ConnectionPool::Lease ConnectionPool::acquire_writer() {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = writer_tickets_++;
    writer_turn_.wait(lock, [this, ticket] { return writer_serving_ == ticket; });
    Connection connection = std::move(*writer_);
    writer_.reset();
    lock.unlock();
    return Lease(*this, std::move(connection), true);
}

void ConnectionPool::release(Connection connection, bool writer) {
    {
        std::lock_guard lock(mutex_);
        if (writer) {
            writer_ = std::move(connection);
            ++writer_serving_;
        } else {
            idle_.push_back(std::move(connection));
        }
    }
    if (writer) {
        writer_turn_.notify_all();
    } else {
        available_.notify_one();
    }
}

}  // namespace kawira::db
