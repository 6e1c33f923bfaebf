/*
 * Writes a batch of settings and reloads all of them inside one write transaction, so the result
 * already reflects the batch before the commit runs.
 */
#include "domain/settings.hpp"

#include "db/write_transaction.hpp"

#include "db/settings_repository.hpp"

namespace kawira::domain {

LibrarySettings change_settings(SQLite::Database& db, std::int64_t school_id, const SettingChanges& changes) {
    db::WriteTransaction transaction(db);
    for (const auto& [key, value] : changes) db::store_setting(db, school_id, key, value);
    const LibrarySettings stored = db::load_settings(db, school_id);
    transaction.commit();
    return stored;
}

}  // namespace kawira::domain
