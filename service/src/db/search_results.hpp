#pragma once

#include <cstdint>
#include <functional>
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
    SearchResults() = default;
    SearchResults(const SearchResults&) = delete;
    SearchResults& operator=(const SearchResults&) = delete;

    // The kept ids for `key` at `version`, or null.
    MatchingIds find(const std::string& key, std::int64_t version);
    void keep(const std::string& key, std::int64_t version, MatchingIds ids);

    // The results of the connection this thread holds leased, if any.
    static SearchResults* current();
    static void set_current(SearchResults* results);

private:
    struct Kept {
        std::int64_t version = 0;
        MatchingIds ids;
        std::uint64_t used = 0;
    };
    void drop_least_recently_used();

    std::unordered_map<std::string, Kept> kept_;
    std::size_t kept_ids_ = 0;
    std::uint64_t clock_ = 0;
};

// The ids `sql` yields once `bind` has bound its filter, for the search
// table named in search_versions (`table`). `key` must tell apart every
// search that binds differently.
MatchingIds matching_ids(SQLite::Database& db, std::string_view table, const std::string& key, const std::string& sql,
                         const std::function<void(SQLite::Statement&)>& bind);

// The page of `ids` from `offset`. `read_rows` reads the page's rows in one
// statement, given their ids as a JSON array in list order; a row gone since
// the ids were kept is left out.
template <typename ReadRows>
auto page_of(const MatchingIds& ids, std::int64_t offset, std::int64_t limit, const ReadRows& read_rows) {
    Page<typename std::invoke_result_t<const ReadRows&, const std::string&>::value_type> page;
    page.total = static_cast<std::int64_t>(ids->size());
    std::string slice = "[";
    for (std::int64_t i = offset; i < page.total && i < offset + limit; ++i) {
        if (slice.size() > 1) slice += ',';
        slice += std::to_string((*ids)[static_cast<std::size_t>(i)]);
    }
    slice += ']';
    page.rows = read_rows(slice);
    return page;
}

}  // namespace kawira::db
