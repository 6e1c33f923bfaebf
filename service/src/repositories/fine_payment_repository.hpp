#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/library_records.hpp"

namespace kawira::db {

struct NewFinePayment {
    std::int64_t school_id = 0;
    std::int64_t member_id = 0;
    std::int64_t amount = 0;
    std::string paid_on;
    std::int64_t operator_id = 0;
    std::string operator_name;
    std::optional<std::string> request_key;
};

// A loan's fine not yet paid in full and what is still owed of it.
struct OwedFine {
    std::int64_t loan_id = 0;
    std::int64_t owed = 0;
};

std::int64_t insert_fine_payment(SQLite::Database& db, const NewFinePayment& payment);
std::optional<domain::FinePayment> find_fine_payment(SQLite::Database& db, std::int64_t school_id, std::int64_t id);
std::optional<domain::FinePayment> find_keyed_fine_payment(SQLite::Database& db, std::int64_t school_id,
                                                           const std::string& request_key);

// The member's fines not yet paid in full, the oldest first (by return, then by loan).
std::vector<OwedFine> owed_fines(SQLite::Database& db, std::int64_t member_id);

// Settles `amount` more of the loan's fine; the fine counts as paid once nothing is owed.
void settle_fine(SQLite::Database& db, std::int64_t loan_id, std::int64_t amount);

}  // namespace kawira::db
