#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "model/page.hpp"
#include "storage/prepared_statement.hpp"

namespace kawira::db {

// Runs `count_sql` and `page_sql` with the same filter parameters (`bind`);
// `page_sql` ends with LIMIT ?N OFFSET ?N+1, N being `limit_index`.
template <typename Bind, typename Row>
auto read_page(SQLite::Database& db, const std::string& count_sql, const std::string& page_sql, int limit_index,
               std::int64_t limit, std::int64_t offset, const Bind& bind, const Row& row) {
    domain::Page<std::invoke_result_t<const Row&, SQLite::Statement&>> page;
    PreparedStatement count(db, count_sql);
    bind(count);
    count.executeStep();
    page.total = count.getColumn(0).getInt64();

    PreparedStatement query(db, page_sql);
    bind(query);
    query.bind(limit_index, limit);
    query.bind(limit_index + 1, offset);
    while (query.executeStep()) page.rows.push_back(row(query));
    return page;
}

}  // namespace kawira::db
