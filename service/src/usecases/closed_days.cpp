/*
 * Keeps the days a school is closed and lets its administrators change them. A write opens its own
 * write transaction, checks the operator's role first and commits last, so a refusal thrown on the
 * way leaves the stored days as they were. Adding and changing share one check, which compares the
 * entry with the closures read in that same transaction, so two requests cannot both pass against
 * an outdated list.
 */
#include "usecases/closed_days.hpp"

#include "storage/write_transaction.hpp"

#include "model/domain_error.hpp"
#include "repositories/account_repository.hpp"
#include "repositories/closed_days_repository.hpp"
#include "text/text.hpp"

namespace kawira::domain {
namespace {

// An operator id the school does not have is refused just like one with another role.
void check_administrator(SQLite::Database& db, std::int64_t school_id, std::int64_t operator_id) {
    const auto author = db::find_operator(db, school_id, operator_id);
    if (!author || author->role != "admin") {
        throw DomainError(DomainErrorKind::forbidden, "Hanya administrator sekolah yang dapat mengubah hari libur.");
    }
}

// Takes a copy of the entry and returns it with the name trimmed, so callers must store the
// returned value and not their own argument. The entry's own faults are reported before any
// overlap.
ClosedDays checked(ClosedDays entry, const std::vector<ClosedDays>& others) {
    entry.name = trim(entry.name);
    if (const auto fault = closed_days_fault(entry)) throw DomainError(DomainErrorKind::invalid_input, *fault);
    if (const auto overlap = closed_days_overlap(entry, others)) {
        throw DomainError(DomainErrorKind::conflict, *overlap);
    }
    return entry;
}

}  // namespace

std::vector<ClosedDays> school_closed_days(SQLite::Database& db, std::int64_t school_id) {
    return db::list_closed_days(db, school_id);
}

ClosedDaysAnswer add_closed_days(SQLite::Database& db, std::int64_t school_id, std::int64_t operator_id,
                                 const ClosedDays& entry) {
    db::WriteTransaction transaction(db);
    check_administrator(db, school_id, operator_id);
    const std::vector<ClosedDays> kept = db::list_closed_days(db, school_id);
    const std::string name = trim(entry.name);
    // Must come before checked(), which would refuse the resent closure as overlapping itself.
    // Stored names were trimmed on the way in, so the sent name is trimmed to compare equal.
    for (const ClosedDays& closure : kept) {
        if (closure.name == name && closure.first == entry.first && closure.last == entry.last) {
            return ClosedDaysAnswer{closure, true};
        }
    }
    ClosedDays closure = checked(ClosedDays{0, entry.name, entry.first, entry.last}, kept);
    closure.id = db::insert_closed_days(db, school_id, closure);
    transaction.commit();
    return ClosedDaysAnswer{std::move(closure), false};
}

ClosedDays change_closed_days(SQLite::Database& db, std::int64_t school_id, std::int64_t operator_id,
                              const ClosedDays& entry) {
    db::WriteTransaction transaction(db);
    check_administrator(db, school_id, operator_id);
    if (!db::find_closed_days(db, school_id, entry.id)) {
        throw DomainError(DomainErrorKind::not_found, "Hari libur tidak ditemukan.");
    }
    const ClosedDays closure = checked(entry, db::list_closed_days(db, school_id));
    db::update_closed_days(db, school_id, closure);
    transaction.commit();
    return closure;
}

void remove_closed_days(SQLite::Database& db, std::int64_t school_id, std::int64_t operator_id, std::int64_t id) {
    db::WriteTransaction transaction(db);
    check_administrator(db, school_id, operator_id);
    db::delete_closed_days(db, school_id, id);
    transaction.commit();
}

}  // namespace kawira::domain
