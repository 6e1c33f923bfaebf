#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <SQLiteCpp/Database.h>

#include "domain/calendar.hpp"
#include "domain/library_records.hpp"

namespace kawira::domain {

struct LendRequest {
    std::int64_t member_id = 0;
    std::int64_t title_id = 0;
    std::optional<std::string> member_type;  // when sent, must be the member's
    Date loan_date{};
    std::optional<std::int64_t> loan_days;  // the member type's rule when absent
    std::string copy_barcode;               // this copy of the title; "" for the lowest free one
};

struct ReturnRequest {
    std::optional<Date> return_date;  // the library's day when absent
    std::string condition = "good";
    std::int64_t extra_fine = 0;
    bool pay_now = false;
};

// Lends a free copy of the title (or the copy named by its barcode). The member, the quota and the free copies
// are checked inside one write transaction, so concurrent loans can neither
// lend more copies than exist nor exceed a quota. Returns the new loan.
Loan lend_book(SQLite::Database& db, std::int64_t school_id, const LendRequest& request);

// Closes a loan, frees its copy (a lost copy leaves the stock) and charges
// the late fine plus the extra fine. Returns the loan as it now stands.
Loan return_book(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id, const ReturnRequest& request);

// The same two steps for a caller that already holds a write transaction
// (the demo seed builds its whole library in one).
std::int64_t lend_book_within(SQLite::Database& db, std::int64_t school_id, const LendRequest& request);
void return_book_within(SQLite::Database& db, std::int64_t school_id, std::int64_t loan_id,
                        const ReturnRequest& request);

}  // namespace kawira::domain
