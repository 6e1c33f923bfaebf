#include "repositories/search_pages.hpp"

#include <memory>
#include <vector>

#include <sqlite3.h>

namespace kawira::db {
namespace {

std::int64_t search_version(SQLite::Database& db, std::string_view table) {
    PreparedStatement query(db, "SELECT version FROM search_versions WHERE name = ?");
    query.bind(1, std::string(table));
    return query.executeStep() ? query.getColumn(0).getInt64() : 0;
}

}  // namespace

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
