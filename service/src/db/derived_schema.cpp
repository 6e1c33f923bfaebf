/*
 * Adds two indexes for finding a school's loans by copy barcode or by return date, leaving
 * existing ones untouched.
 */
#include "db/derived_schema.hpp"

namespace kawira::db {
namespace {

constexpr const char* kIndexes = R"sql(
CREATE INDEX IF NOT EXISTS loans_school_copy ON loans(school_id, copy_barcode);
CREATE INDEX IF NOT EXISTS loans_school_return ON loans(school_id, return_date);
)sql";

}  // namespace

void create_derived_schema(SQLite::Database& db) {
    db.exec(kIndexes);
}

}  // namespace kawira::db
