#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <SQLiteCpp/Database.h>

#include "model/calendar.hpp"
#include "model/library_records.hpp"

namespace kawira::domain {

struct FinePaymentRequest {
    std::int64_t member_id = 0;
    std::int64_t amount = 0;
    std::string request_key;  // the desk's key for this payment, unique in the school
    std::int64_t operator_id = 0;
};

// A payment as a request left it, with what the member still owes; `repeat`
// when an earlier request with the same key had already recorded it and
// nothing was written now.
struct FinePaymentAnswer {
    FinePayment payment;
    std::int64_t unpaid_fines_total = 0;
    bool repeat = false;
};

// Records a payment of the member's fines, today, by the operator, and
// settles the unpaid loan fines with it, the oldest first. The amount must lie
// between 1 and what the member owes, so no payment is left unallocated.
FinePaymentAnswer pay_fines(SQLite::Database& db, std::int64_t school_id, const FinePaymentRequest& request);

// Records the fine of a loan paid in full at its return as a payment of that
// amount, in the caller's write transaction.
void record_paid_fine_within(SQLite::Database& db, std::int64_t school_id, std::int64_t member_id, std::int64_t amount,
                             Date paid_on, std::int64_t operator_id);

}  // namespace kawira::domain
