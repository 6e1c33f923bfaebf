#pragma once

#include <cstdint>
#include <string>

#include <SQLiteCpp/Database.h>

namespace kawira::db {

// Which rows of which spreadsheet a school has imported, so that the same
// file brought in again is recognised row by row.
bool row_imported(SQLite::Database& db, std::int64_t school_id, const std::string& file_key, std::int64_t row_number);
void record_imported_row(SQLite::Database& db, std::int64_t school_id, const std::string& file_key,
                         std::int64_t row_number, std::int64_t title_id, std::int64_t copies);

}  // namespace kawira::db
