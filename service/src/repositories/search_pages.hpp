#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "model/page.hpp"
#include "storage/prepared_statement.hpp"
#include "storage/search_results.hpp"

namespace kawira::db {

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
    domain::Page<std::invoke_result_t<const Row&, SQLite::Statement&>> page;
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
