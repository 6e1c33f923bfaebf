#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace kawira::db {

// The prepared statements of one pooled connection, kept for the
// connection's lifetime: compiling a statement costs more than running most
// of ours. Must go before its connection does.
class StatementCache {
public:
    explicit StatementCache(SQLite::Database& db) : db_(db) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    struct Entry {
        SQLite::Statement statement;
        bool in_use = false;
    };

    const SQLite::Database& database() const { return db_; }
    // The entry for `sql`, prepared on first use.
    Entry& entry(std::string_view sql);

    // The cache of the connection this thread holds leased, if any.
    static StatementCache* current();
    static void set_current(StatementCache* cache);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    SQLite::Database& db_;
    std::unordered_map<std::string, std::unique_ptr<Entry>, Hash, std::equal_to<>> entries_;
};

// A statement ready to bind and run, used like SQLite::Statement. On a
// leased connection it comes from the connection's cache; elsewhere (or when
// the same text is already running) it is prepared for this use alone.
// Reset and unbound when it goes out of scope, so no read stays open.
class PreparedStatement {
public:
    PreparedStatement(SQLite::Database& db, std::string_view sql);
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;
    ~PreparedStatement();

    SQLite::Statement& operator*() { return *statement_; }
    SQLite::Statement* operator->() { return statement_; }
    operator SQLite::Statement&() { return *statement_; }

    template <typename... Args>
    void bind(Args&&... args) {
        statement_->bind(std::forward<Args>(args)...);
    }
    bool executeStep() { return statement_->executeStep(); }
    int exec() { return statement_->exec(); }
    SQLite::Column getColumn(int index) const { return statement_->getColumn(index); }
    void reset() { statement_->reset(); }

private:
    std::optional<SQLite::Statement> own_;
    StatementCache::Entry* entry_ = nullptr;
    SQLite::Statement* statement_ = nullptr;
};

}  // namespace kawira::db
