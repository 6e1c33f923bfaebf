#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/calendar.hpp"
#include "model/hold.hpp"
#include "model/library_records.hpp"

// Members queueing for a title none of whose copies is on the shelf: the
// first in the queue gets the next copy that comes back, kept at the counter
// for the rules' number of days. A kept copy whose last day has passed is
// let go at the next write on its title (a lending, a return, a renewal, a
// hold placed or cancelled): it goes to the next in the queue, else back to
// the shelf. Until then the reads report that hold as expired.
namespace kawira::domain {

struct HoldRequest {
    std::int64_t member_id = 0;
    std::int64_t title_id = 0;
    std::optional<std::string> request_key;  // the desk's key for this hold, unique in the school
};

struct HoldAnswer {
    Hold hold;
    bool repeat = false;  // written earlier under the same key, or already so; nothing was written now
};

// Puts the member at the end of the title's queue. Refused for a member who
// left the school, who already holds or has the title, or while a copy of the
// title is on the shelf.
HoldAnswer place_hold(SQLite::Database& db, std::int64_t school_id, const HoldRequest& request);

// Takes the member out of the queue; a copy kept for them goes to the next.
HoldAnswer cancel_hold(SQLite::Database& db, std::int64_t school_id, std::int64_t hold_id);

// The title's open holds (kept copies first, then the queue in order).
std::vector<Hold> title_queue(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id);

// The member's open holds, oldest first.
std::vector<Hold> holds_of_member(SQLite::Database& db, std::int64_t school_id, std::int64_t member_id);

// Why the member may not hold the title now; none when they may. Inside a write transaction.
std::optional<std::string> hold_refusal_within(SQLite::Database& db, std::int64_t school_id, const Member& member,
                                               const Book& book, Date today);

// Queues the member for the title, inside the caller's write transaction
// (`hold_refusal_within` has said yes).
std::int64_t queue_hold_within(SQLite::Database& db, std::int64_t school_id, const HoldRequest& request,
                               std::optional<std::int64_t> borrow_request_id);

// Expires the title's kept copies whose last day lies before `today`, each
// passed to the next in the queue.
void settle_lapsed_holds_within(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id, Date today);

// A copy of the title back on the shelf is kept for the first in the queue,
// if anyone is queued; that hold, now ready.
std::optional<Hold> keep_copy_for_queue_within(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id,
                                               std::int64_t copy_id, Date today);

// Copies new on the shelf (added to the title) are kept for the queue, one for each member queued.
void serve_queue_from_shelf_within(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id, Date today);

// An undone lending that fulfilled a hold: the member's copy is kept for them again.
// Whether there was such a hold.
bool restore_hold_of_loan_within(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id,
                                 std::int64_t copy_id, Date today);

// A kept copy that can no longer be lent (marked damaged, lost or withdrawn):
// its member goes back to the head of the queue.
void release_kept_copy_within(SQLite::Database& db, std::int64_t copy_id);

}  // namespace kawira::domain
