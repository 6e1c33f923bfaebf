#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "db/page.hpp"

namespace kawira::db {

using MatchingIds = std::shared_ptr<const std::vector<std::int64_t>>;

// The ids that recent searches of one pooled connection matched, in list
// order, each kept while its table's search version (bumped by triggers on
// every change a search could see) stays the same. Paging through a common
// word, or the next workstation typing the same text, reads a slice instead
// of asking the trigram index and counting every match again.
class SearchResults {
public:
    // What one connection keeps at most; past either bound the least recently
    // used searches are dropped, so a stream of distinct searches (even ones
    // matching nothing) cannot grow the service's memory without end.
    struct Limits {
        std::size_t entries = 2000;
        std::size_t bytes = 4 * 1024 * 1024;  // ids, keys and bookkeeping together
    };

    SearchResults() = default;
    explicit SearchResults(Limits limits) : limits_(limits) {}
    SearchResults(const SearchResults&) = delete;
    SearchResults& operator=(const SearchResults&) = delete;

    // The kept ids for `key` at `version`, or null.
    MatchingIds find(const std::string& key, std::int64_t version);
    void keep(const std::string& key, std::int64_t version, MatchingIds ids);

    std::size_t entries() const { return kept_.size(); }
    std::size_t bytes() const { return kept_bytes_; }

    // The results of the connection this thread holds leased, if any.
    static SearchResults* current();
    static void set_current(SearchResults* results);

private:
    struct Kept {
        std::int64_t version = 0;
        MatchingIds ids;
        std::uint64_t used = 0;
    };
    static std::size_t size_of(const std::string& key, const MatchingIds& ids);
    void drop_least_recently_used();

    Limits limits_;
    std::unordered_map<std::string, Kept> kept_;
    std::size_t kept_bytes_ = 0;
    std::uint64_t clock_ = 0;
};

// A search as it is kept: the school, its one filter ("" for none) and the
// text as its statement reads it (an FTS5 phrase, a title piece or a LIKE
// pattern, each of its own shape, so no two kinds share a key).
struct SearchQuery {
    std::int64_t school_id = 0;
    std::string filter;
    std::string phrase;
};

// The ids `sql` yields for `query`, bound as ?1 (school), ?2 (filter) and ?3
// (phrase), for the table named in search_versions (`table`).
MatchingIds matching_ids(SQLite::Database& db, std::string_view table, const SearchQuery& query,
                         const std::string& sql);

// The page of `ids` from `offset`, its rows read in one statement by
// `rows_sql` (?1 the school, ?2 the page's ids as a JSON array, in list order)
// and `row`; a row gone since the ids were kept is left out.
template <typename Row>
auto page_of(SQLite::Database& db, std::int64_t school_id, const MatchingIds& ids, std::int64_t offset,
             std::int64_t limit, const std::string& rows_sql, const Row& row) {
    Page<std::invoke_result_t<const Row&, SQLite::Statement&>> page;
    page.total = static_cast<std::int64_t>(ids->size());
    std::string slice = "[";
    for (std::int64_t i = offset; i < page.total && i < offset + limit; ++i) {
        if (slice.size() > 1) slice += ',';
        slice += std::to_string((*ids)[static_cast<std::size_t>(i)]);
    }
    slice += ']';
    PreparedStatement query(db, rows_sql);
    query.bind(1, school_id);
    query.bind(2, slice);
    while (query.executeStep()) page.rows.push_back(row(query));
    return page;
}

}  // namespace kawira::db
