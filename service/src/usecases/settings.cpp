/*
 * Reads a school's lending rules with their revision and time zone, and lets an admin change them.
 * A change checks the operator, then the revision, stores the given keys and raises the revision,
 * all in one write transaction.
 */
#include "usecases/settings.hpp"

#include "storage/write_transaction.hpp"

#include "model/domain_error.hpp"
#include "repositories/account_repository.hpp"
#include "repositories/settings_repository.hpp"
#include "usecases/school_day.hpp"

namespace kawira::domain {

VersionedSettings current_settings(SQLite::Database& db, std::int64_t school_id) {
    return VersionedSettings{db::load_settings(db, school_id), db::settings_version(db, school_id),
                             school_time_zone(db, school_id).name()};
}

VersionedSettings change_settings(SQLite::Database& db, std::int64_t school_id, const SettingsChange& change) {
    db::WriteTransaction transaction(db);
    const auto author = db::find_operator(db, school_id, change.operator_id);
    if (!author || author->role != "admin") {
        throw DomainError(DomainErrorKind::forbidden,
                          "Hanya administrator sekolah yang dapat mengubah aturan peminjaman.");
    }
    // Checked inside the write transaction, so of two forms loaded at the same
    // revision only the first save lands.
    const std::int64_t version = db::settings_version(db, school_id);
    // With the stored revision at 4, a form loaded at 4 saves and makes it 5; a second form still
    // at 4 is then refused. A change that carries no version skips this check.
    if (change.version && *change.version != version) {
        throw DomainError(DomainErrorKind::conflict,
                          "Aturan peminjaman sudah diubah oleh petugas lain sejak dibuka. "
                          "Muat ulang untuk melihat aturan terbaru.");
    }
    for (const auto& [key, value] : change.changes) db::store_setting(db, school_id, key, value);
    db::store_settings_version(db, school_id, version + 1);
    // Read back before the commit, so the answer shows this save and not a later one.
    VersionedSettings stored = current_settings(db, school_id);
    transaction.commit();
    return stored;
}

}  // namespace kawira::domain
