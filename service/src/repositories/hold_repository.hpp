#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/hold.hpp"

// The titles' queues: who waits for which title, the copy kept for the first.
namespace kawira::db {

struct NewHold {
    std::int64_t school_id = 0;
    std::int64_t title_id = 0;
    std::int64_t member_id = 0;
    std::optional<std::string> request_key;         // the desk's key, if any
    std::optional<std::int64_t> borrow_request_id;  // the approved request it came from, if any
};

// A ready hold whose last day has passed, with the copy it kept.
struct LapsedHold {
    std::int64_t id = 0;
    std::int64_t copy_id = 0;
};

std::optional<domain::Hold> find_hold(SQLite::Database& db, std::int64_t school_id, std::int64_t id);
std::optional<domain::Hold> find_keyed_hold(SQLite::Database& db, std::int64_t school_id,
                                            const std::string& request_key);
// The member's hold on the title that is still queued or ready.
std::optional<domain::Hold> open_hold(SQLite::Database& db, std::int64_t title_id, std::int64_t member_id);
// The ready hold keeping this copy.
std::optional<domain::Hold> ready_hold_of_copy(SQLite::Database& db, std::int64_t copy_id);

// The title's open holds: the ready ones, then the queue in the order it was joined.
std::vector<domain::Hold> title_holds(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id);
// The member's open holds, oldest first.
std::vector<domain::Hold> member_holds(SQLite::Database& db, std::int64_t school_id, std::int64_t member_id);

std::int64_t count_open_holds(SQLite::Database& db, std::int64_t title_id);
// The hold that has waited longest in the title's queue.
std::optional<std::int64_t> first_queued_hold(SQLite::Database& db, std::int64_t title_id);
// The title's ready holds whose last day lies before `today` (YYYY-MM-DD).
std::vector<LapsedHold> lapsed_holds(SQLite::Database& db, std::int64_t title_id, const std::string& today);
// How many copies the title's lapsed holds keep that nobody is queued for.
std::int64_t lapsed_copies_free(SQLite::Database& db, std::int64_t title_id, const std::string& today);
// Whether the member has a copy of the title out on loan.
bool has_title_on_loan(SQLite::Database& db, std::int64_t member_id, std::int64_t title_id);

std::int64_t insert_hold(SQLite::Database& db, const NewHold& hold);
void make_hold_ready(SQLite::Database& db, std::int64_t id, std::int64_t copy_id, const std::string& ready_until);
// The hold that lending `loan_id` fulfilled, if any.
std::optional<std::int64_t> hold_fulfilled_by(SQLite::Database& db, std::int64_t loan_id);
// The ready hold keeping this copy back to "queued", its place in the queue kept.
void requeue_hold_of_copy(SQLite::Database& db, std::int64_t copy_id);
// Ends a hold as fulfilled (by `loan_id`), cancelled or expired.
void close_hold(SQLite::Database& db, std::int64_t id, const std::string& state, std::optional<std::int64_t> loan_id);

}  // namespace kawira::db
