/*
 * Keeps a school's rules as key and value rows in the settings table, together with a version
 * number under a key of its own. Loading starts from the defaults and overwrites those that have a
 * stored row; both kinds of writes go through one upsert.
 */
#include "repositories/settings_repository.hpp"

#include "storage/prepared_statement.hpp"

#include <string>

namespace kawira::db {

domain::LibrarySettings load_settings(SQLite::Database& db, std::int64_t school_id) {
    domain::LibrarySettings settings;
    PreparedStatement query(db, "SELECT key, value FROM settings WHERE school_id = ?");
    query.bind(1, school_id);
    while (query.executeStep()) {
        // A key for which field gives null is skipped, so rows that are no rule do not disturb the
        // load.
        if (std::int64_t* field = settings.field(query.getColumn(0).getString())) {
            *field = query.getColumn(1).getInt64();
        }
    }
    return settings;
}

// The conflict clause relies on (school_id, key) being unique: a second save replaces the value
// instead of adding a row.
void store_setting(SQLite::Database& db, std::int64_t school_id, std::string_view key, std::int64_t value) {
    PreparedStatement upsert(db,
                             "INSERT INTO settings (school_id, key, value) VALUES (?, ?, ?) "
                             "ON CONFLICT (school_id, key) DO UPDATE SET value = excluded.value");
    upsert.bind(1, school_id);
    upsert.bind(2, std::string(key));
    upsert.bind(3, value);
    upsert.exec();
}

namespace {
constexpr std::string_view kVersionKey = "version";
}  // namespace

std::int64_t settings_version(SQLite::Database& db, std::int64_t school_id) {
    PreparedStatement query(db, "SELECT value FROM settings WHERE school_id = ? AND key = ?");
    query.bind(1, school_id);
    query.bind(2, std::string(kVersionKey));
    return query.executeStep() ? query.getColumn(0).getInt64() : 1;
}

void store_settings_version(SQLite::Database& db, std::int64_t school_id, std::int64_t version) {
    store_setting(db, school_id, kVersionKey, version);
}

}  // namespace kawira::db
