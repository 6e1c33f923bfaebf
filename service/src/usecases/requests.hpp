#pragma once

#include <cstdint>
#include <string>

#include <SQLiteCpp/Database.h>

#include <optional>

#include "model/hold.hpp"
#include "model/library_records.hpp"
#include "model/page.hpp"

namespace kawira::domain {

// Newest first; `status` "" for all, else pending, approved, rejected or cancelled.
RequestPage find_requests(SQLite::Database& db, std::int64_t school_id, const std::string& status, std::int64_t offset,
                          std::int64_t limit);

struct RequestDecision {
    BorrowRequest request;     // as it now stands
    std::optional<Hold> hold;  // the member queued for the title, when it was approved with no copy on the shelf
};

// Approves or rejects a borrow request that is still pending (conflict once
// decided; `status` approved or rejected). Approved while no copy of the
// title is on the shelf, it puts the member in the title's queue, unless the
// member holds or has the title already.
RequestDecision decide_request(SQLite::Database& db, std::int64_t school_id, std::int64_t id,
                               const std::string& status);

}  // namespace kawira::domain
