/*
 * Shows where the copies of a title are, changes the status of one and adds new ones. The status
 * rules come from copy_change; this code carries out its verdict and keeps loans and holds in step
 * with it. Marking a lent copy lost goes through the return of its loan, while a copy that reaches
 * or leaves the shelf is matched with the title's queue of holds. Each write happens in one
 * transaction, so copy, loan and hold change together or not at all.
 */
#include "usecases/copies.hpp"

#include <map>

#include "storage/write_transaction.hpp"

#include "model/copy_status.hpp"
#include "model/domain_error.hpp"
#include "repositories/book_repository.hpp"
#include "repositories/copy_repository.hpp"
#include "repositories/loan_repository.hpp"
#include "repositories/settings_repository.hpp"
#include "usecases/circulation.hpp"
#include "usecases/holds.hpp"
#include "usecases/school_day.hpp"

namespace kawira::domain {
namespace {

constexpr const char* kNoCopy = "Eksemplar buku ini tidak ditemukan.";

}  // namespace

std::vector<CopyWithHistory> title_copies_with_history(SQLite::Database& db, std::int64_t school_id,
                                                       std::int64_t title_id) {
    auto copies = db::title_copies(db, school_id, title_id);
    if (!copies) throw DomainError(DomainErrorKind::not_found, "Buku tidak ditemukan.");
    std::map<std::int64_t, std::vector<CopyLoan>> loans_by_copy;
    // Loans are appended in the order the query gives them, so each copy's list keeps that order.
    for (CopyLoan& loan : db::title_copy_loans(db, title_id)) loans_by_copy[loan.copy_id].push_back(std::move(loan));
    std::map<std::int64_t, Hold> kept;
    // The queue reports a ready hold past its last day as expired, so a copy whose hold has lapsed
    // is shown as kept for nobody.
    for (Hold& hold : title_queue(db, school_id, title_id)) {
        if (hold.state == "ready") kept.emplace(hold.copy_id, std::move(hold));
    }
    std::vector<CopyWithHistory> result;
    result.reserve(copies->size());
    for (BookCopy& copy : *copies) {
        auto loans = loans_by_copy.find(copy.id);
        auto held = kept.find(copy.id);
        // The copy is moved from here, which is why both lookups by its id come first. A copy
        // without loans gets an empty list.
        result.push_back(CopyWithHistory{
            std::move(copy), loans == loans_by_copy.end() ? std::vector<CopyLoan>() : std::move(loans->second),
            held == kept.end() ? std::nullopt : std::optional<Hold>(std::move(held->second))});
    }
    return result;
}

CopyStatusAnswer change_copy_status(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id,
                                    std::int64_t copy_id, const CopyStatusChange& change) {
    db::WriteTransaction transaction(db);
    const auto copy = db::find_title_copy(db, school_id, title_id, copy_id);
    if (!copy) throw DomainError(DomainErrorKind::not_found, kNoCopy);
    const CopyChange step = copy_change(copy->status, change.status, copy->barcode);
    CopyStatusAnswer answer;
    switch (step.kind) {
        case CopyChangeKind::refused:
            // Asking for a known status while the copy is lent is a conflict with its present
            // state; other refusals are the request's own fault.
            throw DomainError(copy->status == "borrowed" && is_copy_status(change.status)
                                  ? DomainErrorKind::conflict
                                  : DomainErrorKind::invalid_input,
                              step.reason);
        case CopyChangeKind::unchanged:
            return CopyStatusAnswer{*copy, 0, true};
        case CopyChangeKind::close_as_lost: {
            const auto loan_id = db::open_loan_of_copy(db, copy_id);
            if (!loan_id) throw DomainError(DomainErrorKind::conflict, "Peminjaman eksemplar ini tidak ditemukan.");
            ReturnRequest lost;
            lost.condition = "lost";
            // The replacement charge travels as the return's extra fine, so the return adds it to
            // any late fine. With a charge of 50000 and a late fine of 2000 the loan costs 52000,
            // while the answer's `charge` reports the 50000.
            lost.extra_fine = db::load_settings(db, school_id).lost_copy_charge;
            lost.operator_id = change.operator_id;
            // Runs inside this transaction, since return_book would be a caller with a transaction
            // of its own.
            return_book_within(db, school_id, *loan_id, lost);  // sets the copy lost
            answer.charge = lost.extra_fine;
            break;
        }
        case CopyChangeKind::set_status:
            // The status is written before the queue is touched, so the hold steps below work on
            // the copy as it now stands.
            db::set_copy_status(db, copy_id, change.status);
            // A copy back on the shelf serves the title's queue first; a kept one that can no longer be lent
            // gives its member back their place.
            if (change.status == "available") {
                keep_copy_for_queue_within(db, school_id, title_id, copy_id, school_today(db, school_id));
            } else {
                release_kept_copy_within(db, copy_id);
            }
            break;
    }
    answer.copy = *db::find_title_copy(db, school_id, title_id, copy_id);  // found above, same transaction
    transaction.commit();
    return answer;
}

AddedCopies add_title_copies(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id, std::int64_t count,
                             const std::string& request_key) {
    db::WriteTransaction transaction(db);
    // Looked up before anything is added: a resent request gets the copies its first sending made,
    // whatever `count` it carries now.
    if (auto earlier = db::copies_added_under(db, school_id, request_key)) {
        if (earlier->title_id != title_id) {
            throw DomainError(DomainErrorKind::conflict, "Kunci permintaan ini sudah dipakai untuk buku lain.");
        }
        return AddedCopies{std::move(earlier->copies), true};
    }
    if (!db::find_book(db, school_id, title_id)) throw DomainError(DomainErrorKind::not_found, "Buku tidak ditemukan.");
    db::add_keyed_copies(db, school_id, title_id, count, request_key);
    // The new copies go to waiting members first; only what the queue leaves over is free for
    // anyone to borrow.
    serve_queue_from_shelf_within(db, school_id, title_id, school_today(db, school_id));
    AddedCopies added{std::move(db::copies_added_under(db, school_id, request_key)->copies), false};
    transaction.commit();
    return added;
}

}  // namespace kawira::domain
