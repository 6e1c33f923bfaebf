#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/library_records.hpp"
#include "model/library_settings.hpp"
#include "model/loan_clock.hpp"
#include "model/lookups.hpp"
#include "model/page.hpp"

namespace kawira::db {

struct NewLoan {
    std::int64_t school_id = 0;
    std::int64_t member_id = 0;
    std::int64_t title_id = 0;
    std::int64_t copy_id = 0;
    std::string book_title;
    std::string call_number;
    std::string copy_barcode;
    std::string loan_date;
    std::string due_date;
};

// The loan a request key was used for, to tell a repeat from a key used again.
struct KeyedLoan {
    std::int64_t id = 0;
    std::int64_t member_id = 0;
    std::int64_t title_id = 0;  // 0 once the title was deleted
};

struct FreeCopy {
    std::int64_t id = 0;
    std::string barcode;
};

struct CopyState {
    std::int64_t id = 0;
    std::int64_t title_id = 0;
    std::string barcode;
    std::string status;  // "available", "borrowed", "lost", "damaged" or "withdrawn"
};

struct LoanState {
    std::int64_t id = 0;
    std::int64_t copy_id = 0;  // 0 when the copy no longer exists
    std::string status;
    std::string loan_date;
    std::string due_date;
    std::optional<std::string> return_request_key;
    std::int64_t member_id = 0;
    std::int64_t renewals = 0;
    std::optional<std::string> renewal_request_key;
    std::string created_at;              // YYYY-MM-DDTHH:MM:SSZ on the service's clock
    bool cancelled = false;              // an undone lending, closed with its copy back on the shelf
    std::int64_t carried_late_fine = 0;  // run up before its renewals, charged at the return
    std::int64_t title_id = 0;           // 0 once the title was deleted
};

struct LoanRenewal {
    std::string due_date;
    std::int64_t late_fine = 0;              // run up until the renewal, carried to the return
    std::optional<std::string> request_key;  // the desk's key for this renewal, if any
};

struct LoanClosing {
    std::string return_date;
    std::string condition;
    std::int64_t late_fine = 0;
    std::int64_t extra_fine = 0;
    bool paid = false;                       // paid at the return: the fine is settled in full
    std::optional<std::string> request_key;  // the desk's key for this return, if any
};

std::optional<domain::Loan> find_loan(SQLite::Database& db, std::int64_t school_id, std::int64_t id,
                                      const domain::LoanClock& clock);
std::optional<KeyedLoan> find_keyed_loan(SQLite::Database& db, std::int64_t school_id, const std::string& request_key);

// Newest loans first (by loan date, then by creation); overdue loans the
// longest overdue first. Each is measured against today and the fine rules.
domain::LoanPage list_loans(SQLite::Database& db, std::int64_t school_id, const domain::LoanFilter& filter,
                            std::int64_t offset, std::int64_t limit, const domain::LoanClock& clock);

// The member's loans still out, newest first, at most `limit` (no count).
std::vector<domain::Loan> active_loans(SQLite::Database& db, std::int64_t school_id, std::int64_t member_id,
                                       const domain::LoanClock& clock, std::int64_t limit);

std::int64_t count_active_loans(SQLite::Database& db, std::int64_t member_id);
// Whether the member has a loan out whose due date lies before `today` (YYYY-MM-DD).
bool has_overdue_loan(SQLite::Database& db, std::int64_t member_id, const std::string& today);
// The title's lowest copy on the shelf that no ready hold keeps.
std::optional<FreeCopy> find_free_copy(SQLite::Database& db, std::int64_t title_id);
std::optional<CopyState> find_copy(SQLite::Database& db, std::int64_t school_id, const std::string& barcode);
// A new loan out, under the desk's request key when one was sent.
std::int64_t insert_loan(SQLite::Database& db, const NewLoan& loan, const std::optional<std::string>& request_key);
// A loan as it stands, out (`closing` empty) or already returned, for filling a library at once.
void insert_loan_record(SQLite::Database& db, const NewLoan& loan, const std::optional<LoanClosing>& closing);
// Every copy of the school with its title, in id order.
std::vector<std::pair<std::int64_t, FreeCopy>> school_copies(SQLite::Database& db, std::int64_t school_id);
void set_copy_status(SQLite::Database& db, std::int64_t copy_id, const std::string& status);

std::optional<LoanState> find_loan_state(SQLite::Database& db, std::int64_t school_id, std::int64_t id);
void close_loan(SQLite::Database& db, std::int64_t id, const LoanClosing& closing);
// One more renewal: the new due date, the late fine carried, the desk's key.
void renew_loan(SQLite::Database& db, std::int64_t id, const LoanRenewal& renewal);
// Closes an undone lending without a return or a fine; it stays in the log, marked cancelled.
void cancel_loan(SQLite::Database& db, std::int64_t id, const std::string& cancelled_at);

}  // namespace kawira::db
