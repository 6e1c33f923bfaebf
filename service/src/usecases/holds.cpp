/*
 * Runs the queue of members waiting for a title and the copies kept at the counter for them. A
 * hold waits in the queue, becomes ready when a copy is kept for it, and ends as fulfilled,
 * cancelled or expired. Lapsed holds are closed only when a write touches their title; until then
 * the reads merely report them as expired. Functions ending in `_within` open no transaction and
 * expect the caller's write transaction, so that a copy and its hold never change apart.
 */
#include "usecases/holds.hpp"

#include "storage/write_transaction.hpp"

#include "model/closed_days.hpp"
#include "model/domain_error.hpp"
#include "repositories/book_repository.hpp"
#include "repositories/hold_repository.hpp"
#include "repositories/loan_repository.hpp"
#include "repositories/member_repository.hpp"
#include "repositories/settings_repository.hpp"
#include "usecases/school_day.hpp"

namespace kawira::domain {

namespace {

// The reads leave a lapsed hold as it was written; it is reported as expired.
std::vector<Hold> as_of(std::vector<Hold> holds, Date today) {
    // ISO dates sort as text in calendar order, so strings can be compared. The last day still
    // counts: a hold ready until 2024-05-10 is ready on the 10th and expired on the 11th.
    const std::string day = format_iso_date(today);
    for (Hold& hold : holds) {
        if (hold.state == "ready" && hold.ready_until && *hold.ready_until < day) hold.state = "expired";
    }
    return holds;
}

std::string book_name(const Book& book) {
    return "\"" + book.title + "\"";
}

}  // namespace

// Gives the reason the member may not hold the title, or none. Despite being a question it can
// write, because lapsed holds are settled on the way, so it needs a write transaction.
std::optional<std::string> hold_refusal_within(SQLite::Database& db, std::int64_t school_id, const Member& member,
                                               const Book& book, Date today) {
    if (member.inactive) {
        return member.name + " sudah tidak aktif sebagai anggota (keluar dari sekolah) dan tidak dapat memesan buku.";
    }
    // Settled before the checks below, so the member's own lapsed hold does not count as open and
    // a copy kept for a lapsed hold is either passed on or free again.
    settle_lapsed_holds_within(db, school_id, book.id, today);
    if (const auto held = db::open_hold(db, book.id, member.id)) {
        if (held->state == "ready") {
            return "Buku " + book_name(book) + " sudah disimpan untuk " + member.name + " sampai " +
                   held->ready_until.value_or("-") + "; pinjamkan eksemplar " + held->copy_barcode.value_or("-") + ".";
        }
        return member.name + " sudah memesan buku " + book_name(book) + " (antrean ke-" +
               std::to_string(held->position) + ").";
    }
    if (db::has_title_on_loan(db, member.id, book.id)) {
        return member.name + " sedang meminjam buku " + book_name(book) + "; tidak perlu memesan.";
    }
    const auto current = db::find_book(db, school_id, book.id);  // kept copies let go just now count again
    // A hold is for titles with nothing left to lend; while a free copy stands on the shelf the
    // member is sent to borrow it.
    if (current && current->available_copies > 0) {
        return "Buku " + book_name(book) + " masih tersedia di rak (" + std::to_string(current->available_copies) +
               " eksemplar); pinjamkan langsung tanpa memesan.";
    }
    return std::nullopt;
}

// Checks nothing itself: the caller must have asked hold_refusal_within in the same transaction,
// or a member could be queued twice.
std::int64_t queue_hold_within(SQLite::Database& db, std::int64_t school_id, const HoldRequest& request,
                               std::optional<std::int64_t> borrow_request_id) {
    return db::insert_hold(
        db, db::NewHold{school_id, request.title_id, request.member_id, request.request_key, borrow_request_id});
}

HoldAnswer place_hold(SQLite::Database& db, std::int64_t school_id, const HoldRequest& request) {
    db::WriteTransaction transaction(db);
    if (request.request_key) {
        // Must precede the refusal check, which would turn a resent request away because the
        // member already holds the title. The key has to name the same member and title.
        if (auto earlier = db::find_keyed_hold(db, school_id, *request.request_key)) {
            if (earlier->member_id != request.member_id || earlier->title_id != request.title_id) {
                throw DomainError(DomainErrorKind::conflict, "Kunci permintaan ini sudah dipakai untuk pesanan lain.");
            }
            return HoldAnswer{std::move(*earlier), true};
        }
    }
    const auto member = db::find_member(db, school_id, request.member_id);
    if (!member) throw DomainError(DomainErrorKind::not_found, "Anggota pemesan tidak ditemukan.");
    const auto book = db::find_book(db, school_id, request.title_id);
    if (!book) throw DomainError(DomainErrorKind::not_found, "Buku yang akan dipesan tidak ditemukan.");
    // A refusal leaves before the commit, so lapsed holds settled during the check are not stored
    // either; the next successful write on the title settles them again.
    if (const auto refused = hold_refusal_within(db, school_id, *member, *book, school_today(db, school_id))) {
        throw DomainError(DomainErrorKind::conflict, *refused);
    }
    const std::int64_t id = queue_hold_within(db, school_id, request, std::nullopt);
    Hold hold = *db::find_hold(db, school_id, id);  // written just now, in this transaction
    transaction.commit();
    return HoldAnswer{std::move(hold), false};
}

HoldAnswer cancel_hold(SQLite::Database& db, std::int64_t school_id, std::int64_t hold_id) {
    db::WriteTransaction transaction(db);
    auto hold = db::find_hold(db, school_id, hold_id);
    if (!hold) throw DomainError(DomainErrorKind::not_found, "Pesanan buku tidak ditemukan.");
    if (hold->state == "cancelled") return HoldAnswer{std::move(*hold), true};
    if (hold->state == "fulfilled" || hold->state == "expired") {
        throw DomainError(DomainErrorKind::conflict, hold->state == "fulfilled"
                                                         ? "Pesanan ini sudah selesai: bukunya sudah dipinjamkan."
                                                         : "Pesanan ini sudah kedaluwarsa.");
    }
    const Date today = school_today(db, school_id);
    // Remembered before the hold is closed; 0 stands for no copy to pass on.
    const std::int64_t kept = hold->state == "ready" ? hold->copy_id : 0;
    // Closed before the lapsed holds are settled, so a ready hold past its last day ends as
    // cancelled. Settled first, it would expire and its copy would be handed on there and once
    // more below.
    db::close_hold(db, hold_id, "cancelled", std::nullopt);
    settle_lapsed_holds_within(db, school_id, hold->title_id, today);
    // Lapsed holds have been dealt with by now, so the copy goes to the next member still waiting.
    // With nobody waiting it simply stays on the shelf.
    if (kept != 0) keep_copy_for_queue_within(db, school_id, hold->title_id, kept, today);
    Hold cancelled = *db::find_hold(db, school_id, hold_id);
    transaction.commit();
    return HoldAnswer{std::move(cancelled), false};
}

std::vector<Hold> title_queue(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id) {
    if (!db::find_book(db, school_id, title_id)) throw DomainError(DomainErrorKind::not_found, "Buku tidak ditemukan.");
    return as_of(db::title_holds(db, school_id, title_id), school_today(db, school_id));
}

std::vector<Hold> holds_of_member(SQLite::Database& db, std::int64_t school_id, std::int64_t member_id) {
    if (!db::find_member(db, school_id, member_id)) {
        throw DomainError(DomainErrorKind::not_found, "Anggota tidak ditemukan.");
    }
    return as_of(db::member_holds(db, school_id, member_id), school_today(db, school_id));
}

// Closes the title's ready holds whose time has run out and offers each copy to the next in the
// queue. The new hold's days are counted from `today`, not from the day the old one lapsed, so its
// member gets the full time to collect.
void settle_lapsed_holds_within(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id, Date today) {
    for (const db::LapsedHold& lapsed : db::lapsed_holds(db, title_id, format_iso_date(today))) {
        db::close_hold(db, lapsed.id, "expired", std::nullopt);
        if (lapsed.copy_id != 0) keep_copy_for_queue_within(db, school_id, title_id, lapsed.copy_id, today);
    }
}

// Makes the first queued hold ready with this copy and returns it, or returns none and changes
// nothing when nobody waits. It does not check the copy, so the caller must pass one that is on
// the shelf and not kept for another member.
std::optional<Hold> keep_copy_for_queue_within(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id,
                                               std::int64_t copy_id, Date today) {
    const auto next = db::first_queued_hold(db, title_id);
    if (!next) return std::nullopt;
    const std::int64_t days = db::load_settings(db, school_id).hold_ready_days;
    // Counted like a loan's days, so the last day is never one the library is closed.
    const Date last_day = due_date_for(today, days, school_calendar(db, school_id));
    db::make_hold_ready(db, *next, copy_id, format_iso_date(last_day));
    return db::find_hold(db, school_id, *next);
}

void serve_queue_from_shelf_within(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id, Date today) {
    // Each round uses up one waiting hold and one free copy, which is what ends the loop. With
    // three members waiting and two free copies, the first two get a copy and the third stays
    // queued.
    while (db::first_queued_hold(db, title_id)) {
        const auto copy = db::find_free_copy(db, title_id);
        if (!copy) return;
        keep_copy_for_queue_within(db, school_id, title_id, copy->id, today);
    }
}

// For a lending that is undone: the hold the loan had fulfilled becomes ready again with the same
// copy, ahead of anyone in the queue, and with its days counted anew from `today`. False means the
// loan fulfilled no hold, so nothing was written and the copy is still the caller's to place.
bool restore_hold_of_loan_within(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id,
                                 std::int64_t copy_id, Date today) {
    const auto hold_id = db::hold_fulfilled_by(db, loan_id);
    if (!hold_id) return false;
    const std::int64_t days = db::load_settings(db, school_id).hold_ready_days;
    db::make_hold_ready(db, *hold_id, copy_id,
                        format_iso_date(due_date_for(today, days, school_calendar(db, school_id))));
    return true;
}

// Only puts the hold back in the queue; the copy is offered to nobody, since it is called for a
// copy that can no longer be lent.
void release_kept_copy_within(SQLite::Database& db, std::int64_t copy_id) {
    db::requeue_hold_of_copy(db, copy_id);
}

}  // namespace kawira::domain
