/*
 * Lists borrow requests and settles pending ones. A decision checks the wanted status, then reads
 * and changes the request inside one write transaction, and an approval may also queue the member
 * through the hold functions. The new status and the hold are committed together, so neither is
 * kept without the other.
 */
#include "usecases/requests.hpp"

#include "storage/write_transaction.hpp"

#include "model/domain_error.hpp"
#include "repositories/book_repository.hpp"
#include "repositories/hold_repository.hpp"
#include "repositories/member_repository.hpp"
#include "repositories/request_repository.hpp"
#include "usecases/holds.hpp"
#include "usecases/school_day.hpp"

namespace kawira::domain {

RequestPage find_requests(SQLite::Database& db, std::int64_t school_id, const std::string& status, std::int64_t offset,
                          std::int64_t limit) {
    // An empty status means no filter; other text outside the four states is refused rather than
    // answered with an empty page.
    if (!status.empty() && status != "pending" && status != "approved" && status != "rejected" &&
        status != "cancelled") {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Status reservasi harus pending, approved, rejected atau cancelled.");
    }
    return db::list_requests(db, school_id, status, offset, limit);
}

RequestDecision decide_request(SQLite::Database& db, std::int64_t school_id, std::int64_t id,
                               const std::string& status) {
    // A decision either way; the other states are the member's own doing.
    if (status != "approved" && status != "rejected") {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Status reservasi hanya dapat diubah menjadi approved atau rejected.");
    }
    db::WriteTransaction transaction(db);
    // Read inside the write transaction, so of two desks deciding the same request the second
    // finds it no longer pending and gets the conflict.
    const auto current = db::request_status(db, school_id, id);
    if (!current) throw DomainError(DomainErrorKind::not_found, "Reservasi tidak ditemukan.");
    if (*current != "pending") {
        throw DomainError(DomainErrorKind::conflict, "Reservasi ini sudah diproses sebelumnya (status: " + *current +
                                                         "); hanya reservasi yang menunggu yang dapat diubah.");
    }
    db::set_request_status(db, id, status);
    // Read again after the update, so the answer carries the new status.
    RequestDecision decision{*db::find_request(db, school_id, id), std::nullopt};  // found above, same transaction
    // A request that names no title is approved without a hold.
    if (status == "approved" && decision.request.title_id) {
        const auto member = db::find_member(db, school_id, decision.request.member_id);
        const auto book = db::find_book(db, school_id, *decision.request.title_id);
        // A refusal to hold, such as a copy being on the shelf, does not undo the approval: the
        // reason is dropped and `decision.hold` stays empty.
        if (member && book && !hold_refusal_within(db, school_id, *member, *book, school_today(db, school_id))) {
            // The hold has no desk key; the request's id is passed along instead to tie the two
            // together.
            const std::int64_t hold_id =
                queue_hold_within(db, school_id, HoldRequest{member->id, book->id, std::nullopt}, id);
            decision.hold = db::find_hold(db, school_id, hold_id);
        }
    }
    transaction.commit();
    return decision;
}

}  // namespace kawira::domain
