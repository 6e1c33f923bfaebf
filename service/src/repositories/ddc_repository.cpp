/*
 * Fills a school's table of DDC classes from a given list and counts what it holds. Filling can be
 * repeated, since entries already present are skipped and keep their stored name and description.
 */
#include "repositories/ddc_repository.hpp"

#include "storage/prepared_statement.hpp"

#include <string>

namespace kawira::db {

std::int64_t insert_missing_ddc_classes(SQLite::Database& db, std::int64_t school_id,
                                        std::span<const domain::DdcEntry> entries) {
    PreparedStatement insert(
        db, "INSERT OR IGNORE INTO ddc_classes (school_id, code, name, description) VALUES (?, ?, ?, ?)");
    std::int64_t added = 0;
    for (const domain::DdcEntry& entry : entries) {
        insert.bind(1, school_id);
        insert.bind(2, std::string(entry.code));
        insert.bind(3, std::string(entry.name));
        insert.bind(4, std::string(entry.description));
        // exec() returns the rows changed: 1 for a new class, 0 for an ignored one. Ten entries of
        // which seven exist therefore add up to 3.
        added += insert.exec();
        insert.reset();
    }
    return added;
}

std::int64_t count_ddc_classes(SQLite::Database& db, std::int64_t school_id) {
    PreparedStatement query(db, "SELECT COUNT(*) FROM ddc_classes WHERE school_id = ?");
    query.bind(1, school_id);
    query.executeStep();
    return query.getColumn(0).getInt64();
}

}  // namespace kawira::db
