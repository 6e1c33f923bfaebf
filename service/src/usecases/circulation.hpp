#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/calendar.hpp"
#include "model/closed_days.hpp"
#include "model/hold.hpp"
#include "model/library_records.hpp"
#include "model/library_settings.hpp"
#include "model/lookups.hpp"
#include "model/page.hpp"

namespace kawira::domain {

struct LendRequest {
    std::int64_t member_id = 0;
    std::int64_t title_id = 0;
    std::optional<std::string> member_type;  // when sent, must be the member's
    std::optional<Date> loan_date;           // the school's day when absent
    std::optional<std::int64_t> loan_days;   // the member type's rule when absent; never more
    std::string copy_barcode;                // this copy of the title; "" for the lowest free one
    std::optional<std::string> request_key;  // the desk's key for this loan, unique in the school
    std::string counter_date;                // the date of the counter's clock, as sent; "" when none
};

struct ReturnRequest {
    std::optional<Date> return_date;  // the school's day when absent
    std::string condition = "good";   // good, minor_damage, major_damage or lost
    std::int64_t extra_fine = 0;
    bool pay_now = false;                    // the fine is paid at the return, recorded as a payment
    std::int64_t operator_id = 0;            // who takes the return (and the payment)
    std::optional<std::string> request_key;  // the desk's key for this return
    std::string counter_date;                // the date of the counter's clock, as sent; "" when none
};

// A loan as a lending or a return left it; `repeat` when an earlier request
// with the same key had already written it and nothing was written now.
struct LoanAnswer {
    Loan loan;
    bool repeat = false;
};

// A return's answer, with the member its copy is now kept for, if anyone.
struct ReturnAnswer : LoanAnswer {
    std::optional<Hold> held_for;
};

// Lends a free copy of the title (or the copy named by its barcode); to a
// member whose hold is ready, the copy kept for them, which nobody else may
// have. Any lending of the title to a member who holds it fulfils the hold. The member, the quota and the free copies
// are checked inside one write transaction, so concurrent loans can neither
// lend more copies than exist nor exceed a quota. Returns the new loan, or
// the loan its key already names when that loan is of the same member and
// title (another one's key is refused).
LoanAnswer lend_book(SQLite::Database& db, std::int64_t school_id, const LendRequest& request);

// Closes a loan, frees its copy (a lost copy leaves the stock) and charges
// the late fine plus the extra fine. A freed copy of a held title is kept for
// the first in its queue (`held_for`). Returns the loan as it now stands; a
// loan already returned under the request's key is answered as a repeat.
ReturnAnswer return_book(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id,
                         const ReturnRequest& request);

// Gives an out loan more time: due the member type's loan days from today
// (closed days respected), up to the rules' number of renewals, and only
// while nobody holds the title. A late loan
// keeps the fine it has run up, charged at its return. A member the lending
// rules refuse is refused, as is a renewal that would not move the due date. A
// renewal already made under the request's key is answered as a repeat.
LoanAnswer renew_loan(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id,
                      const std::optional<std::string>& request_key);

// How long after a lending the counter may still undo it, on the service's clock.
inline constexpr std::chrono::seconds kLendingUndoWindow{120};

// Undoes a lending made by mistake, within kLendingUndoWindow of it: the loan
// stays in the log as cancelled, its copy goes back on the shelf, no fine is
// charged and no figure counts it. Cancelling it again is answered as a repeat.
LoanAnswer cancel_loan(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id);

// Why the loan rules refuse the member a new loan today (see lending_block);
// none when they allow it. The lending and the member's scan both ask it.
std::optional<std::string> lending_blocked_reason(SQLite::Database& db, std::int64_t school_id, const Member& member,
                                                  const LibrarySettings& settings);

// The scanned codes as the desk means them, in the order sent: trimmed,
// without the asterisks a Code 39 label prints around its text; empty codes
// and repeats are dropped. A code with characters or a length no label has
// is refused.
std::vector<std::string> scanned_codes(std::vector<std::string> scanned);

// The member at the counter, as a scan of the card shows them.
struct MemberAtDesk {
    Member member;
    std::vector<Loan> active_loans;  // newest first, at most the asked number
    LibrarySettings settings;
    std::optional<std::string> lending_blocked_reason;
    std::vector<ClosedDays> closures_ahead;  // what a due date given today can fall on, in order
    std::vector<Hold> ready_holds;           // copies kept at the counter for the member
};

// The first member one of the scanned codes names (the codes are tried in order).
MemberAtDesk identify_member(SQLite::Database& db, std::int64_t school_id, std::vector<std::string> scanned,
                             std::int64_t max_loans);

// What the first scanned code that names a book names, with that code.
struct BookAtDesk {
    std::string code;
    BookMatch match;
    // For one title with no copy on the shelf: who has each copy, the nearest due date first.
    std::vector<BookCopy> holders;
    std::int64_t holds_waiting = 0;  // for that title: members queued or with a copy kept
};

BookAtDesk identify_book(SQLite::Database& db, std::int64_t school_id, std::vector<std::string> scanned,
                         std::int64_t max_candidates);

// Newest loans first, each measured against the school's today and its fine rules.
LoanPage find_loans(SQLite::Database& db, std::int64_t school_id, const LoanFilter& filter, std::int64_t offset,
                    std::int64_t limit);

// The same two steps for a caller that already holds a write transaction
// (the demo seed builds its whole library in one). A return answers true
// when the loan was already returned under the request's key.
std::int64_t lend_book_within(SQLite::Database& db, std::int64_t school_id, const LendRequest& request);
bool return_book_within(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id,
                        const ReturnRequest& request);

}  // namespace kawira::domain
