#include "db/search_results.hpp"

#include <sqlite3.h>

#include "db/prepared_statement.hpp"

namespace kawira::db {
namespace {

// A connection keeps at most this many ids (8 bytes each) over all its searches.
constexpr std::size_t kMaxKeptIds = 250000;

thread_local SearchResults* current_results = nullptr;

std::int64_t search_version(SQLite::Database& db, std::string_view table) {
    PreparedStatement query(db, "SELECT version FROM search_versions WHERE name = ?");
    query.bind(1, std::string(table));
    return query.executeStep() ? query.getColumn(0).getInt64() : 0;
}

}  // namespace

MatchingIds SearchResults::find(const std::string& key, std::int64_t version) {
    auto found = kept_.find(key);
    if (found == kept_.end() || found->second.version != version) return nullptr;
    found->second.used = ++clock_;
    return found->second.ids;
}

void SearchResults::keep(const std::string& key, std::int64_t version, MatchingIds ids) {
    auto found = kept_.find(key);
    if (found != kept_.end()) {
        kept_ids_ -= found->second.ids->size();
        kept_.erase(found);
    }
    if (ids->size() > kMaxKeptIds) return;
    while (kept_ids_ + ids->size() > kMaxKeptIds) drop_least_recently_used();
    kept_ids_ += ids->size();
    kept_.emplace(key, Kept{version, std::move(ids), ++clock_});
}

void SearchResults::drop_least_recently_used() {
    auto oldest = kept_.begin();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->second.used < oldest->second.used) oldest = it;
    }
    kept_ids_ -= oldest->second.ids->size();
    kept_.erase(oldest);
}

SearchResults* SearchResults::current() {
    return current_results;
}

void SearchResults::set_current(SearchResults* results) {
    current_results = results;
}

MatchingIds matching_ids(SQLite::Database& db, std::string_view table, const SearchQuery& query,
                         const std::string& sql) {
    const std::string key = std::to_string(query.school_id) + '\x1f' + query.filter + '\x1f' + query.phrase;
    // Inside a write transaction a search may see changes that are later rolled back: those ids are not kept.
    SearchResults* results =
        sqlite3_txn_state(db.getHandle(), "main") != SQLITE_TXN_WRITE ? SearchResults::current() : nullptr;
    // The version is read before the ids: a change between the two leaves ids newer than their version, which the
    // next search reads again, never ids older than it.
    const std::int64_t version = results != nullptr ? search_version(db, table) : 0;
    if (results != nullptr) {
        if (MatchingIds kept = results->find(key, version)) return kept;
    }
    auto ids = std::make_shared<std::vector<std::int64_t>>();
    PreparedStatement search(db, sql);
    search.bind(1, query.school_id);
    search.bind(2, query.filter);
    search.bind(3, query.phrase);
    while (search.executeStep()) ids->push_back(search.getColumn(0).getInt64());
    if (results != nullptr) results->keep(key, version, ids);
    return ids;
}

}  // namespace kawira::db
