/*
 * Remembers imported spreadsheet rows under school, file key and row number, with the title and
 * number of copies each one wrote.
 */
#include "repositories/book_import_repository.hpp"

#include "model/calendar.hpp"
#include "storage/prepared_statement.hpp"

namespace kawira::db {

bool row_imported(SQLite::Database& db, std::int64_t school_id, const std::string& file_key, std::int64_t row_number) {
    PreparedStatement query(db,
                            "SELECT 1 FROM imported_book_rows WHERE school_id = ? AND file_key = ? AND row_number = ?");
    query.bind(1, school_id);
    query.bind(2, file_key);
    query.bind(3, row_number);
    // The step is true when a row came back, so the answer is whether the record exists; its
    // values are not read.
    return query.executeStep();
}

// OR REPLACE acts through a unique key of the table: a record with the same key is deleted and
// written anew, so its title, copies and time are all those of the latest import.
void record_imported_row(SQLite::Database& db, std::int64_t school_id, const std::string& file_key,
                         std::int64_t row_number, std::int64_t title_id, std::int64_t copies) {
    // A row imported again on purpose now names what it wrote the last time.
    PreparedStatement insert(db,
                             "INSERT OR REPLACE INTO imported_book_rows (school_id, file_key, row_number, title_id, "
                             "copies, imported_at) VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, school_id);
    insert.bind(2, file_key);
    insert.bind(3, row_number);
    insert.bind(4, title_id);
    insert.bind(5, copies);
    insert.bind(6, domain::now_iso_timestamp());
    insert.exec();
}

}  // namespace kawira::db
