/*
 * Runs shelf counts as sessions kept in the database, holding nothing in memory between calls. A
 * session is started for a scope, copies are scanned into it while its status lets them, and
 * finishing it marks the copies not scanned as missing and stores the final counts. Functions that
 * write open a write transaction before their first check and commit only once the answer has been
 * read back, so a throw or an early return leaves without a commit. Refusals reach the caller as
 * DomainError, with a kind and a message for the operator.
 */
#include "usecases/stocktake.hpp"

#include "storage/write_transaction.hpp"

#include "model/calendar.hpp"
#include "model/domain_error.hpp"
#include "repositories/loan_repository.hpp"
#include "repositories/stocktake_repository.hpp"

namespace kawira::domain {
namespace {

constexpr const char* kNoStocktake = "Sesi stok opname tidak ditemukan.";

// Turns a lookup that finds nothing into not_found, so callers can use the session without testing
// for it.
Stocktake existing(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    auto found = db::find_stocktake(db, school_id, id);
    if (!found) throw DomainError(DomainErrorKind::not_found, kNoStocktake);
    return std::move(*found);
}

// Shared by pause and resume. stocktake_step judges the move from the stored status: a refused one
// becomes a conflict with its reason, and one to the state already held is answered as a repeat
// without a write.
StocktakeChange change_state(SQLite::Database& db, std::int64_t school_id, std::int64_t id, const char* to) {
    db::WriteTransaction transaction(db);
    const Stocktake session = existing(db, school_id, id);
    const StocktakeStep step = stocktake_step(session.status, to);
    if (step.kind == StocktakeStepKind::refused) throw DomainError(DomainErrorKind::conflict, step.reason);
    if (step.kind == StocktakeStepKind::unchanged) return StocktakeChange{session, true};
    db::set_stocktake_status(db, id, to);
    // `session` still holds the old status, so the row is read again for the answer.
    StocktakeChange changed{existing(db, school_id, id), false};
    transaction.commit();
    return changed;
}

StocktakeReport report_of(SQLite::Database& db, std::int64_t school_id, Stocktake session) {
    StocktakeReport report;
    // Once finished, the list is what was marked at the end of the session; until then it is
    // worked out afresh from the scope.
    report.not_seen = session.status == "finished" ? db::copies_marked_missing(db, session.id)
                                                   : db::copies_not_seen(db, school_id, session.id, session.scope);
    // The lists overlap, which is why copies are pushed and not moved: a borrowed copy from
    // another shelf lands in both on_loan and out_of_place. A copy that meets none of the three
    // tests is in no list.
    for (StocktakeCopy& copy : db::scanned_copies(db, session.id)) {
        if (copy.status == "borrowed") report.on_loan.push_back(copy);
        if (copy.out_of_place) report.out_of_place.push_back(copy);
        if (copy.found) report.found.push_back(copy);
    }
    // Moved last, because the queries above still read the session's id, status and scope.
    report.stocktake = std::move(session);
    return report;
}

}  // namespace

StartedStocktake start_stocktake(SQLite::Database& db, std::int64_t school_id, const StocktakeStart& start) {
    db::WriteTransaction transaction(db);
    // Must come before the check for a running session: a request sent twice would otherwise be
    // refused because of the very session it started.
    if (const auto earlier = db::stocktake_under_key(db, school_id, start.request_key)) {
        return StartedStocktake{existing(db, school_id, *earlier), true};
    }
    if (!is_stocktake_scope_kind(start.scope.kind)) {
        throw DomainError(DomainErrorKind::invalid_input, "Cakupan stok opname harus class atau shelf.");
    }
    const std::string label = stocktake_scope_label(start.scope);
    // A second session of the same shelf would split its count over two reports.
    if (db::unfinished_stocktake_of(db, school_id, start.scope)) {
        throw DomainError(DomainErrorKind::conflict,
                          "Stok opname " + label + " sudah berjalan; lanjutkan sesi itu dari daftar sesi.");
    }
    if (db::scope_copy_count(db, school_id, start.scope) == 0) {
        throw DomainError(DomainErrorKind::not_found, "Tidak ada eksemplar di " + label + ".");
    }
    const std::int64_t id = db::insert_stocktake(
        db, school_id, db::NewStocktake{start.scope, start.operator_id, start.request_key, now_iso_timestamp()});
    StartedStocktake started{existing(db, school_id, id), false};
    transaction.commit();
    return started;
}

Stocktake stocktake(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    return existing(db, school_id, id);
}

std::vector<Stocktake> unfinished_stocktakes(SQLite::Database& db, std::int64_t school_id) {
    return db::unfinished_stocktakes(db, school_id);
}

std::vector<StocktakeCopy> stocktake_scans(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    // Called only for its throw: scanned_copies takes no school, so this is where the id is tied
    // to the caller's school.
    existing(db, school_id, id);
    return db::scanned_copies(db, id);
}

StocktakeScan scan_stocktake_copy(SQLite::Database& db, std::int64_t school_id, std::int64_t id,
                                  const std::string& barcode) {
    db::WriteTransaction transaction(db);
    // Its counts are read once, after the scan.
    const auto session = db::find_stocktake_state(db, school_id, id);
    if (!session) throw DomainError(DomainErrorKind::not_found, kNoStocktake);
    if (const auto refusal = scan_refusal(session->status)) throw DomainError(DomainErrorKind::conflict, *refusal);
    const auto place = db::find_copy_place(db, school_id, barcode);
    if (!place) {
        throw DomainError(DomainErrorKind::not_found,
                          "Kode " + barcode + " bukan nomor inventaris eksemplar perpustakaan ini.");
    }
    // A copy outside the scope is not refused; it is recorded with this flag false.
    const bool in_scope = in_stocktake_scope(session->scope, place->ddc_class, place->shelf_location);
    const bool first =
        db::insert_scan(db, db::NewScan{id, place->copy_id, place->status, in_scope, now_iso_timestamp()});
    // A copy marked lost that is in the librarian's hand is back; it has no loan, since
    // a lent copy marked lost has its loan closed.
    if (first && place->status == "lost") db::set_copy_status(db, place->copy_id, "available");
    // insert_scan got the status read before the change above, so a lost copy is recorded as lost
    // although it is now available. The copy's scan row exists by now, from this call or an
    // earlier one, hence the dereference without a test.
    StocktakeScan scan{*db::scanned_copy(db, id, place->copy_id), existing(db, school_id, id), !first};
    transaction.commit();
    return scan;
}

StocktakeChange pause_stocktake(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    return change_state(db, school_id, id, "paused");
}

StocktakeChange resume_stocktake(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    return change_state(db, school_id, id, "open");
}

StocktakeReport stocktake_report(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    return report_of(db, school_id, existing(db, school_id, id));
}

FinishedStocktake finish_stocktake(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    db::WriteTransaction transaction(db);
    const Stocktake session = existing(db, school_id, id);
    // A second finish marks nothing and reports the copies marked the first time.
    if (session.status == "finished") return FinishedStocktake{report_of(db, school_id, session), true};
    std::vector<std::int64_t> missing;
    for (const StocktakeCopy& copy : db::copies_not_seen(db, school_id, id, session.scope)) {
        missing.push_back(copy.copy_id);
    }
    db::mark_copies_missing(db, id, missing);
    // The counts stored come from the session as read before any copy was marked missing.
    db::close_stocktake(db, id, now_iso_timestamp(), session.expected_copies, session.seen_copies);
    // Read again so that report_of sees the finished status and lists the copies just marked.
    FinishedStocktake finished{report_of(db, school_id, existing(db, school_id, id)), false};
    transaction.commit();
    return finished;
}

std::vector<StocktakeScopeChoice> stocktake_scope_choices(SQLite::Database& db, std::int64_t school_id) {
    std::vector<StocktakeScopeChoice> choices = db::class_choices(db, school_id);
    for (StocktakeScopeChoice& shelf : db::shelf_choices(db, school_id)) choices.push_back(std::move(shelf));
    return choices;
}

}  // namespace kawira::domain
