#include "db/search_results.hpp"

#include <sqlite3.h>

#include "db/prepared_statement.hpp"

namespace kawira::db {
namespace {

// What an entry costs beyond its key's text and its ids: the map's node, the
// shared vector's control block and the strings' and vector's own fields.
constexpr std::size_t kEntryOverheadBytes = 160;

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

std::size_t SearchResults::size_of(const std::string& key, const MatchingIds& ids) {
    return kEntryOverheadBytes + key.size() + ids->size() * sizeof(std::int64_t);
}

void SearchResults::keep(const std::string& key, std::int64_t version, MatchingIds ids) {
    auto found = kept_.find(key);
    if (found != kept_.end()) {
        kept_bytes_ -= size_of(found->first, found->second.ids);
        kept_.erase(found);
    }
    const std::size_t size = size_of(key, ids);
    if (size > limits_.bytes || limits_.entries == 0) return;
    while (!kept_.empty() && (kept_bytes_ + size > limits_.bytes || kept_.size() >= limits_.entries)) {
        drop_least_recently_used();
    }
    kept_bytes_ += size;
    kept_.emplace(key, Kept{version, std::move(ids), ++clock_});
}

void SearchResults::drop_least_recently_used() {
    auto oldest = kept_.begin();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->second.used < oldest->second.used) oldest = it;
    }
    kept_bytes_ -= size_of(oldest->first, oldest->second.ids);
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
    // The table is part of the key: titles and members may be searched for the same text while their
    // versions happen to be equal (both 0 after a bulk load).
    const std::string key =
        std::string(table) + '\x1f' + std::to_string(query.school_id) + '\x1f' + query.filter + '\x1f' + query.phrase;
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
