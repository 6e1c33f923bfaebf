/*
 * Lends compiled SQLite statements to short-lived handles: each handle looks its SQL text up in
 * the cache set for the calling thread, marks the entry taken, and hands it back reset and unbound
 * when destroyed.
 */
#include "storage/prepared_statement.hpp"

#include <SQLiteCpp/Exception.h>

namespace kawira::db {
namespace {

thread_local StatementCache* current_cache = nullptr;

}  // namespace

// Entries sit behind unique_ptr, so the pointers a live handle holds stay valid when a later
// insertion rehashes the map.
StatementCache::Entry& StatementCache::entry(std::string_view sql) {
    auto found = entries_.find(sql);
    if (found == entries_.end()) {
        std::string text(sql);
        // Compiled before the insertion, so SQL that fails to compile throws and leaves no entry
        // behind.
        auto entry = std::make_unique<Entry>(Entry{SQLite::Statement(db_, text), false});
        found = entries_.emplace(std::move(text), std::move(entry)).first;
    }
    return *found->second;
}

StatementCache* StatementCache::current() {
    return current_cache;
}

void StatementCache::set_current(StatementCache* cache) {
    current_cache = cache;
}

PreparedStatement::PreparedStatement(SQLite::Database& db, std::string_view sql) {
    StatementCache* cache = StatementCache::current();
    if (cache != nullptr && &cache->database() == &db) {
        StatementCache::Entry& entry = cache->entry(sql);
        if (!entry.in_use) {
            entry.in_use = true;
            entry_ = &entry;
            statement_ = &entry.statement;
            return;
        }
    }
    own_.emplace(db, std::string(sql));
    statement_ = &*own_;
}

PreparedStatement::~PreparedStatement() {
    if (entry_ != nullptr) {
        // sqlite3_reset repeats the last step's error; tryReset returns it as a code, where a
        // throw would end the program from this destructor.
        entry_->statement.tryReset();
        try {
            entry_->statement.clearBindings();
        } catch (const SQLite::Exception&) {
            // clearing bindings cannot fail in SQLite; the next user binds anew anyway
        }
        entry_->in_use = false;
    }
}

}  // namespace kawira::db
